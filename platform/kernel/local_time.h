// Local wall-clock time as tick times and calendar records.
//
// Every time in the system is a local wall-clock time; nothing here converts between time zones.
// A tick time (`FILETIME`) counts 100-nanosecond ticks since 1 January 1601 00:00 as two 32-bit
// halves, low half first. A calendar record (`SYSTEMTIME`) holds the same instant as year, month,
// weekday, day, hour, minute, second and millisecond. The conversions are exact proleptic
// Gregorian arithmetic over the range 1601-01-01 00:00:00.000 to 30827-12-31 23:59:59.999.
//
//   SYSTEMTIME st{2024, 5, 0, 7, 14, 5, 9, 0};   // Tuesday 7 May 2024 14:05:09.000
//   FILETIME ft;
//   SystemTimeToFileTime(&st, &ft);              // 133'595'643'090'000'000 ticks
//   FileTimeToSystemTime(&ft, &st);              // st.wDayOfWeek == 2 (Tuesday)
//
// The local clock is read only by `GetLocalTime`, through a clock source that tests may replace
// for the whole process (`platform::SetLocalClock`), to freeze time or to act as a user who sets
// the clock forward or back.
//
// The system clock's offset from UTC is asked of the system once per second and shared by all
// threads, so a change of time zone shows within about a second, like any change of the clock.
// On Linux the C library decides what counts as a change: a replaced /etc/localtime (as
// `timedatectl set-timezone` does) is seen; a zone file named by the TZ variable is read once, and
// replacing that file while TZ stays the same is not seen until the program restarts. On Windows
// the zone is the system's current one.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/kernel/ticks.h"  // kTicksPerMillisecond, kTicksPerSecond, kTicksPerDay, ...
#include "platform/kernel/win_types.h"

#ifdef _WIN32
// The platform's own records, so that <windows.h> may come before or after this header.
#include <minwinbase.h>
#else
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 to 12
  WORD wDayOfWeek;  // 0 = Sunday to 6 = Saturday
  WORD wDay;        // 1 to 31
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
#endif

// The four services carry the platform's names; see window_message.h for their namespace.
inline namespace wakeminder_kernel {

// Fills `st` with the current local date and time, `wDayOfWeek` included, at millisecond
// resolution. Safe to call from any thread; cheap enough to call every millisecond (the system
// clock's path takes no lock). A replaced clock that reports a tick time past the end of 30827
// reads as 30827-12-31 23:59:59.999, so the record is always filled.
void GetLocalTime(SYSTEMTIME* st);

// Converts a calendar record to a tick time. `wDayOfWeek` is ignored. Returns 1 on success; returns
// 0 and leaves `ft` untouched when a field is out of range (month 13, 30 February, hour 24,
// millisecond 1000, year before 1601 or after 30827).
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);

// Converts a tick time to a calendar record, `wDayOfWeek` filled. Returns 1 on success; returns 0
// and leaves `st` untouched for a tick time after 30827-12-31 23:59:59.999.
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);

// Compares two tick times as unsigned 64-bit counts: -1 if `a` is earlier, 0 if equal, 1 if later.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

}  // namespace wakeminder_kernel

namespace platform {

// The first tick past the calendar's last millisecond, 30827-12-31 23:59:59.999: every tick time
// that converts is below it (9'223'149'888'000'000'000, just under 2^63).
inline constexpr std::uint64_t kEndTicks = 9'223'149'888'000'000'000;

// The two halves as one unsigned 64-bit count, and back.
constexpr std::uint64_t ToTicks(const FILETIME& ft) {
  return (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}
constexpr FILETIME FromTicks(std::uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The local time now as a tick time, at millisecond resolution: `GetLocalTime` converted.
FILETIME LocalNow();

// LocalNow for a thread that acts on the reading at once (an alarm's worker about to fire): it
// never stops for the zone's once-a-second look while the offset kept still holds for this second
// (it holds for the whole of it, so the reading is as exact as LocalNow's), and asks the system
// only when nothing kept covers it, as at a process's first reading. Such a thread calls
// `LookAtZoneIfDue` when it is idle, so that a change of zone still shows within about a second.
FILETIME LocalNowWithoutZoneLook();

// Takes the zone's look now if it is due, or if what is kept would not cover the thread's next
// reading, `next_reading_ms` from now; returns at once when neither holds or another thread is
// taking the look. For an idle moment of a thread that reads `LocalNowWithoutZoneLook`, such as
// just before it waits for its next reading:
//
//   platform::LookAtZoneIfDue(1000);   // a reading a second from now finds its offset kept
void LookAtZoneIfDue(DWORD next_reading_ms);

// Replaces the local clock of the whole process: `GetLocalTime` then reports `clock()` (a local
// tick time). An empty function restores the system clock. Meant for tests; thread-safe.
void SetLocalClock(std::function<FILETIME()> clock);

// The system clock as a local tick time, truncated to the millisecond, ignoring any replacement.
FILETIME SystemLocalClock();

}  // namespace platform
