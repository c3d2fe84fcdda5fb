/*
 * Cuts the calling thread's timer slack to a single nanosecond.
 */
#include <sys/prctl.h>

#include "platform/kernel/one_shot_timer.h"

namespace platform {

void UseFineTimerSlack() {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace platform
