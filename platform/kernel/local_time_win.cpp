// The clock and time zone from Win32: the precise system time and the current zone's rules.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/kernel/local_clock_native.h"
#include "platform/kernel/ticks.h"

namespace platform::native {
namespace {

std::uint64_t TicksOf(const FILETIME& ft) {
  return (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

// The zone's rules for that instant, daylight saving included, as the system has them now.
std::int64_t OffsetAt(std::int64_t second) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(second) * kTicksPerSecond;
  const FILETIME utc_ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc;
  SYSTEMTIME local;
  FILETIME local_ft;
  if (!::FileTimeToSystemTime(&utc_ft, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
      !::SystemTimeToFileTime(&local, &local_ft)) {
    return 0;
  }
  return (static_cast<std::int64_t>(TicksOf(local_ft)) - static_cast<std::int64_t>(ticks)) /
         static_cast<std::int64_t>(kTicksPerSecond);
}

}  // namespace

std::uint64_t UtcTicksNow() {
  FILETIME now;
  ::GetSystemTimePreciseAsFileTime(&now);
  return TicksOf(now);
}

UtcOffsets UtcOffsetsAt(std::int64_t second) {
  return UtcOffsets{OffsetAt(second), OffsetAt(second + 1)};
}

}  // namespace platform::native
