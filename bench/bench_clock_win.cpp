/*
 * Reads the real-time clock and the process's CPU time, and measures a waitable timer against that
 * same clock, so its lateness refers directly to a target in Unix nanoseconds.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cmath>

#include "bench_clock.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace bench {
namespace {

constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;  // 1970 since 1601

std::int64_t TicksOf(const FILETIME& ft) {
  return static_cast<std::int64_t>((std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
}

}  // namespace

std::int64_t RealNowNs() {
  FILETIME now;
  ::GetSystemTimePreciseAsFileTime(&now);
  return (TicksOf(now) - kUnixEpochTicks) * 100;
}

double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    return 0;
  }
  // Both are durations in 100 ns ticks summed over the process's threads: 10'000'000 ticks give 1
  // s.
  return static_cast<double>(TicksOf(kernel) + TicksOf(user)) * 1e-7;
}

const char* const kBaselineName = "waitable timer";

double BaselineLatenessUs(std::int64_t target_ns) {
  HANDLE timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
  if (timer == nullptr) {
    return NAN;
  }
  // An absolute due time is in system time (UTC ticks since 1601), like the target.
  LARGE_INTEGER due;
  // Must stay positive: a negative due time would mean a relative wait.
  due.QuadPart = target_ns / 100 + kUnixEpochTicks;
  // Stays NAN if setting the timer or waiting fails, so failure differs from zero lateness.
  double lateness = NAN;
  if (::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) &&
      ::WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0) {
    lateness = static_cast<double>(RealNowNs() - target_ns) / 1e3;
  }
  ::CloseHandle(timer);
  return lateness;
}

}  // namespace bench
