// The time-out of a Windows wait, which counts whole milliseconds, for a deadline on the steady
// clock; for the Windows sources. Not installed.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::native {

// The milliseconds a wait takes for `left` until its deadline: rounded up, so that the wait never
// ends before the deadline; 0 once it has passed; at most 0xFFFFFFFE, since 0xFFFFFFFF (INFINITE)
// would mean no time-out at all. TimeoutMilliseconds(1ns) == 1, (1ms) == 1, (1ms + 1ns) == 2.
constexpr std::uint32_t TimeoutMilliseconds(std::chrono::nanoseconds left) {
  constexpr std::int64_t kLongest = 0xFFFFFFFE;
  if (left <= std::chrono::nanoseconds::zero()) {
    return 0;
  }
  const std::int64_t ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<std::uint32_t>(ms < kLongest ? ms : kLongest);
}

static_assert(TimeoutMilliseconds(std::chrono::nanoseconds(-1)) == 0);
static_assert(TimeoutMilliseconds(std::chrono::nanoseconds(0)) == 0);
static_assert(TimeoutMilliseconds(std::chrono::nanoseconds(1)) == 1);
static_assert(TimeoutMilliseconds(std::chrono::milliseconds(1)) == 1);
static_assert(TimeoutMilliseconds(std::chrono::milliseconds(1) + std::chrono::nanoseconds(1)) == 2);
static_assert(TimeoutMilliseconds(std::chrono::hours(24 * 50)) == 0xFFFFFFFE);

}  // namespace platform::native
