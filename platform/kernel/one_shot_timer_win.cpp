#include "platform/kernel/one_shot_timer.h"

namespace platform {

// The events' high-resolution waitable timers expire on time without raising the system's timer
// frequency, so there is nothing to tighten.
void UseFineTimerSlack() {}

}  // namespace platform
