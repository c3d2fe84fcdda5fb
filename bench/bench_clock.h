// The benchmarks' own readings of the operating system, in plain integers, with one source file
// per system (bench_clock_posix.cpp, bench_clock_win.cpp) so that no benchmark that includes the
// kernel's headers needs the system's headers too.
#pragma once

#include <cstdint>

namespace bench {

// The system clock: nanoseconds since 1970-01-01 00:00 UTC.
std::int64_t RealNowNs();

// CPU time of the whole process so far, user and system, in seconds.
double ProcessCpuSeconds();

// The system's own timer for an absolute moment of the system clock, waited for on this thread:
// a timerfd on Linux, a high-resolution waitable timer on Windows.
extern const char* const kBaselineName;
// Waits with that timer for `target_ns` (as RealNowNs counts) and returns how late it woke, in µs.
double BaselineLatenessUs(std::int64_t target_ns);

}  // namespace bench
