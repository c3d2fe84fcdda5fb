#include "platform/kernel/one_shot_timer.h"

#include <sys/prctl.h>
#include <time.h>

#include <chrono>
#include <cstdint>

namespace platform {
namespace {

// Nanoseconds from now to the system clock's whole millisecond nearest to now + delay.
std::int64_t NanosecondsToNearestMillisecond(DWORD delay_ms) {
  constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t into_millisecond = now.tv_nsec % kNanosecondsPerMillisecond;
  std::int64_t wait = std::int64_t{delay_ms} * kNanosecondsPerMillisecond - into_millisecond;
  if (into_millisecond >= kNanosecondsPerMillisecond / 2) {
    wait += kNanosecondsPerMillisecond;
  }
  return wait < 0 ? 0 : wait;
}

}  // namespace

BOOL StartOneShotTimer(DWORD delay_ms, std::shared_ptr<Event> event) {
  if (!event) {
    return 0;
  }
  // The deadline is absolute on the steady clock, so a change of the wall clock cannot move it.
  event->SetAt(Event::Clock::now() +
               std::chrono::nanoseconds(NanosecondsToNearestMillisecond(delay_ms)));
  return 1;
}

void UseFineTimerSlack() {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace platform
