// The units of tick time, 100-nanosecond ticks, as plain integers.
//
// They live apart from local_time.h, which declares the time records, so that each system's own
// clock source (local_time_posix.cpp, local_time_win.cpp) can count in them beside its system's
// headers. Since tick times hold wall-clock time, adding whole days keeps the time of day.
//
//   3 * platform::kTicksPerDay + 2 * platform::kTicksPerHour   // 2'664'000'000'000: 3 days 2 hours
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint64_t kTicksPerMillisecond = 10'000;
inline constexpr std::uint64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
inline constexpr std::uint64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::uint64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::uint64_t kTicksPerDay = 24 * kTicksPerHour;

static_assert(kTicksPerSecond == 10'000'000);
static_assert(kTicksPerDay == 864'000'000'000);

}  // namespace platform
