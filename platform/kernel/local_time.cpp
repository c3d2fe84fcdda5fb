#include "platform/kernel/local_time.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include "platform/kernel/civil_calendar.h"
#include "platform/kernel/critical_section.h"
#include "platform/kernel/local_clock_native.h"
#include "platform/kernel/utc_offset_cache.h"

namespace {

using platform::kEndTicks;
using platform::kTicksPerHour;
using platform::kTicksPerMinute;
static_assert(kEndTicks ==
              static_cast<std::uint64_t>(platform::kDaysInRange) * platform::kTicksPerDay);

// The replacement clock. `g_bReplaced` is checked first so that the system clock's path never
// takes the lock; the clock is called outside the lock, so a clock may itself read
// `SystemLocalClock` or be replaced while another thread runs it.
std::atomic<bool> g_bReplaced{false};
platform::CriticalSection g_csClock;
std::shared_ptr<const std::function<FILETIME()>> g_pClock WAKEMINDER_GUARDED_BY(g_csClock);

// Whether a reading may stop to look at the time zone again when the second's look is due.
enum class ZoneLook { kWhenDue, kOnlyWhenUncovered };

// The zone's offset as last asked, shared by every thread; lock-free.
platform::UtcOffsetCache g_offsets;

// The offset of local time from UTC at `utc` (system time in ticks since 1601 UTC), asked of the
// system only when the cache says so, or with kOnlyWhenUncovered only when it holds nothing for
// that second.
std::int64_t UtcOffsetAt(std::uint64_t utc, ZoneLook look) {
  const std::optional<std::int64_t> kept =
      look == ZoneLook::kWhenDue ? g_offsets.Find(utc) : g_offsets.Covering(utc);
  if (kept) {
    return *kept;
  }
  const platform::native::UtcOffsets offsets =
      platform::native::UtcOffsetsAt(static_cast<std::int64_t>(utc / platform::kTicksPerSecond));
  g_offsets.Keep(utc, offsets.at, offsets.next);
  return offsets.at;
}

// The system clock at `utc` as a local tick time, truncated to the millisecond.
FILETIME SystemClockAt(std::uint64_t utc, ZoneLook look) {
  const auto second = static_cast<std::int64_t>(utc / platform::kTicksPerSecond);
  const std::int64_t local_second = second + UtcOffsetAt(utc, look);
  if (local_second < 0) {
    return platform::FromTicks(0);
  }
  const std::uint64_t in_second = utc % platform::kTicksPerSecond;
  return platform::FromTicks(static_cast<std::uint64_t>(local_second) * platform::kTicksPerSecond +
                             in_second / platform::kTicksPerMillisecond *
                                 platform::kTicksPerMillisecond);
}

FILETIME CurrentClock(ZoneLook look) {
  if (g_bReplaced.load(std::memory_order_acquire)) {
    std::shared_ptr<const std::function<FILETIME()>> clock;
    {
      platform::CriticalSectionGuard lock(g_csClock);
      clock = g_pClock;
    }
    if (clock) {
      return (*clock)();
    }
  }
  return SystemClockAt(platform::native::UtcTicksNow(), look);
}

// The clock as a calendar record would show it, clamped to the calendar's last millisecond.
FILETIME ShownClock(ZoneLook look) {
  FILETIME now = CurrentClock(look);
  // A replaced clock may report a time past the calendar's end; show the last representable
  // millisecond rather than leave the record unfilled.
  if (platform::ToTicks(now) >= kEndTicks) {
    now = platform::FromTicks(kEndTicks - platform::kTicksPerMillisecond);
  }
  return now;
}

}  // namespace

void wakeminder_kernel::GetLocalTime(SYSTEMTIME* st) {
  const FILETIME now = ShownClock(ZoneLook::kWhenDue);
  FileTimeToSystemTime(&now, st);
}

BOOL wakeminder_kernel::SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  if (st->wYear < platform::kFirstYear || st->wYear > platform::kLastYear || st->wMonth < 1 ||
      st->wMonth > 12 || st->wDay < 1 || st->wDay > platform::DaysInMonth(st->wYear, st->wMonth) ||
      st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    return FALSE;
  }
  const auto days =
      static_cast<std::uint64_t>(platform::DaysFromCivil(st->wYear, st->wMonth, st->wDay));
  const std::uint64_t ticks =
      days * platform::kTicksPerDay + st->wHour * kTicksPerHour + st->wMinute * kTicksPerMinute +
      st->wSecond * platform::kTicksPerSecond + st->wMilliseconds * platform::kTicksPerMillisecond;
  *ft = platform::FromTicks(ticks);
  return TRUE;
}

BOOL wakeminder_kernel::FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  const std::uint64_t ticks = platform::ToTicks(*ft);
  if (ticks >= kEndTicks) {
    return FALSE;
  }
  const auto days = static_cast<std::int64_t>(ticks / platform::kTicksPerDay);
  const std::uint64_t in_day = ticks % platform::kTicksPerDay;
  const platform::CivilDate date = platform::CivilFromDays(days);
  st->wYear = static_cast<WORD>(date.year);
  st->wMonth = static_cast<WORD>(date.month);
  st->wDayOfWeek = static_cast<WORD>(platform::WeekdayFromDays(days));
  st->wDay = static_cast<WORD>(date.day);
  st->wHour = static_cast<WORD>(in_day / kTicksPerHour);
  st->wMinute = static_cast<WORD>(in_day / kTicksPerMinute % 60);
  st->wSecond = static_cast<WORD>(in_day / platform::kTicksPerSecond % 60);
  st->wMilliseconds = static_cast<WORD>(in_day / platform::kTicksPerMillisecond % 1000);
  return TRUE;
}

LONG wakeminder_kernel::CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const std::uint64_t ta = platform::ToTicks(*a);
  const std::uint64_t tb = platform::ToTicks(*b);
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

namespace platform {

// What GetLocalTime and SystemTimeToFileTime would give: the clamped clock to the millisecond.
FILETIME LocalNow() {
  const FILETIME now = ShownClock(ZoneLook::kWhenDue);
  return FromTicks(ToTicks(now) / kTicksPerMillisecond * kTicksPerMillisecond);
}

FILETIME LocalNowWithoutZoneLook() {
  const FILETIME now = ShownClock(ZoneLook::kOnlyWhenUncovered);
  return FromTicks(ToTicks(now) / kTicksPerMillisecond * kTicksPerMillisecond);
}

void LookAtZoneIfDue(DWORD next_reading_ms) {
  const std::uint64_t utc = native::UtcTicksNow();
  // The timer that brings the next reading may end up to a millisecond late.
  const std::uint64_t next = utc + (std::uint64_t{next_reading_ms} + 1) * kTicksPerMillisecond;
  const auto due = [utc, next] { return !g_offsets.Find(utc) || !g_offsets.Covering(next); };
  // Read-only until a look is due, so that a thousand workers polling every millisecond share the
  // cache's word without writing to anything. One look then serves every thread: while another
  // thread takes it, there is nothing to do here.
  static std::atomic<bool> looking{false};
  if (!due() || looking.exchange(true, std::memory_order_acquire)) {
    return;
  }
  if (due()) {
    const native::UtcOffsets offsets =
        native::UtcOffsetsAt(static_cast<std::int64_t>(utc / kTicksPerSecond));
    g_offsets.Keep(utc, offsets.at, offsets.next);
  }
  looking.store(false, std::memory_order_release);
}

void SetLocalClock(std::function<FILETIME()> clock) {
  std::shared_ptr<const std::function<FILETIME()>> replacement;
  if (clock) {
    replacement = std::make_shared<const std::function<FILETIME()>>(std::move(clock));
  }
  std::shared_ptr<const std::function<FILETIME()>> previous;
  {
    platform::CriticalSectionGuard lock(g_csClock);
    previous = std::exchange(g_pClock, replacement);
    g_bReplaced.store(replacement != nullptr, std::memory_order_release);
  }
  // `previous` dies here, outside the lock, or later in a thread still running it.
}

FILETIME SystemLocalClock() {
  return SystemClockAt(native::UtcTicksNow(), ZoneLook::kWhenDue);
}

}  // namespace platform
