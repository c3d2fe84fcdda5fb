/*
 * Reads kernel clocks as plain integers and measures how late a blocking timerfd wait wakes, using
 * CLOCK_REALTIME for both the timer and the reading afterwards.
 */
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cmath>

#include "bench_clock.h"

namespace bench {
namespace {

std::int64_t ReadClock(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

std::int64_t RealNowNs() {
  return ReadClock(CLOCK_REALTIME);
}

double ProcessCpuSeconds() {
  return static_cast<double>(ReadClock(CLOCK_PROCESS_CPUTIME_ID)) * 1e-9;
}

const char* const kBaselineName = "timerfd";

double BaselineLatenessUs(std::int64_t target_ns) {
  const int fd = timerfd_create(CLOCK_REALTIME, 0);
  itimerspec expiry{};
  // A target of 1'500'000'000 ns splits into 1 s and 500'000'000 ns.
  expiry.it_value.tv_sec = target_ns / 1'000'000'000;
  expiry.it_value.tv_nsec = target_ns % 1'000'000'000;
  // With an absolute expiry, a moment already past fires at once.
  timerfd_settime(fd, TFD_TIMER_ABSTIME, &expiry, nullptr);
  std::uint64_t expirations = 0;
  const ssize_t got = read(fd, &expirations, sizeof expirations);
  // Taken before close, whose cost would otherwise count as lateness.
  const std::int64_t now = RealNowNs();
  close(fd);
  return got == sizeof expirations ? static_cast<double>(now - target_ns) / 1e3 : NAN;
}

}  // namespace bench
