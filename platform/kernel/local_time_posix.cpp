// The clock and time zone from POSIX: clock_gettime and the C library's zone.
#include <time.h>

#include "platform/kernel/civil_calendar.h"
#include "platform/kernel/local_clock_native.h"
#include "platform/kernel/critical_section.h"
#include "platform/kernel/ticks.h"

namespace platform::native {
namespace {

// Seconds from 1601-01-01 to the Unix epoch 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = DaysFromCivil(1970, 1, 1) * 86'400;

// The C library guards its zone with a lock of its own, which race detectors cannot see; ours
// around tzset and localtime_r makes their frees and reloads visibly ordered. Taken once a second
// at most by the thread that refreshes the offset cache, so it costs nothing on the fast path.
CriticalSection g_csZone;

}  // namespace

std::uint64_t UtcTicksNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t seconds = static_cast<std::int64_t>(now.tv_sec) + kUnixEpochSeconds;
  if (seconds < 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(seconds) * kTicksPerSecond +
         static_cast<std::uint64_t>(now.tv_nsec / 100);
}

UtcOffsets UtcOffsetsAt(std::int64_t second) {
  // localtime_r reads the zone once per process; tzset looks again, and reloads /etc/localtime
  // when that file has been replaced (the zone changed under a running program).
  const auto offset_at = [](std::int64_t s) {
    const time_t unix_second = static_cast<time_t>(s - kUnixEpochSeconds);
    tm local{};
    return localtime_r(&unix_second, &local) != nullptr ? std::int64_t{local.tm_gmtoff} : 0;
  };
  CriticalSectionGuard lock(g_csZone);
  tzset();
  return UtcOffsets{offset_at(second), offset_at(second + 1)};
}

}  // namespace platform::native
