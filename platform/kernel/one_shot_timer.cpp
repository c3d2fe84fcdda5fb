#include "platform/kernel/one_shot_timer.h"

#include <chrono>
#include <cstdint>

namespace platform {
namespace {

// Nanoseconds from now to the start of the system clock's millisecond `delay_ms` after the
// current one. Counted from the current millisecond, not from now, so that a thread woken late
// in a millisecond (by most of one, as under Wine) still wakes in the next one rather than
// skipping it.
std::int64_t NanosecondsToMillisecondStart(DWORD delay_ms) {
  constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
  const auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::int64_t into_millisecond = since_epoch.count() % kNanosecondsPerMillisecond;
  if (into_millisecond < 0) {
    into_millisecond += kNanosecondsPerMillisecond;
  }
  const std::int64_t wait = std::int64_t{delay_ms} * kNanosecondsPerMillisecond - into_millisecond;
  return wait < 0 ? 0 : wait;
}

}  // namespace

void StartOneShotTimer(DWORD delay_ms, Event& event) {
  // The deadline is absolute on the steady clock, so a change of the wall clock cannot move it.
  event.SetAt(Event::Clock::now() +
              std::chrono::nanoseconds(NanosecondsToMillisecondStart(delay_ms)));
}

}  // namespace platform
