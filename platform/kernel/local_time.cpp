#include "platform/kernel/local_time.h"

#include <time.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/kernel/civil_calendar.h"

namespace {

constexpr std::uint64_t kTicksPerMinute = 60 * platform::kTicksPerSecond;
constexpr std::uint64_t kTicksPerHour = 60 * kTicksPerMinute;

using platform::kEndTicks;
static_assert(kEndTicks ==
              static_cast<std::uint64_t>(platform::kDaysInRange) * platform::kTicksPerDay);

// Seconds from 1601-01-01 to the Unix epoch 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = platform::DaysFromCivil(1970, 1, 1) * 86'400;

// The replacement clock. `g_replaced` is checked first so that the system clock's path never
// takes the mutex; `g_clock` is guarded by `g_clock_mutex` and called outside it, so a clock may
// itself read `SystemLocalClock` or be replaced while another thread runs it.
std::atomic<bool> g_replaced{false};
std::mutex g_clock_mutex;
std::shared_ptr<const std::function<FILETIME()>> g_clock;  // guarded by g_clock_mutex

FILETIME CurrentClock() {
  if (g_replaced.load(std::memory_order_acquire)) {
    std::shared_ptr<const std::function<FILETIME()>> clock;
    {
      std::lock_guard lock(g_clock_mutex);
      clock = g_clock;
    }
    if (clock) {
      return (*clock)();
    }
  }
  return platform::SystemLocalClock();
}

// The offset of local time from UTC at a second of system time. It changes only on whole seconds,
// so one `localtime_r` per second serves every thread exactly. The second and its offset share one
// atomic word, (second << 20) | (offset + 2^19), so that the many alarm workers that wake in the
// same second read it without a lock instead of queueing on the C library's time-zone lock.
long UtcOffsetAt(time_t second) {
  constexpr int kOffsetBits = 20;
  constexpr long kOffsetBias = 1L << (kOffsetBits - 1);  // ±145 hours; real offsets are under 26
  constexpr time_t kLastCachedSecond = (time_t{1} << (63 - kOffsetBits)) - 1;
  static std::atomic<std::uint64_t> cache{0};  // 0: nothing cached yet (second 0 is never asked)

  const bool cacheable = second > 0 && second <= kLastCachedSecond;
  if (cacheable) {
    const std::uint64_t entry = cache.load(std::memory_order_relaxed);
    if (static_cast<time_t>(entry >> kOffsetBits) == second) {
      return static_cast<long>(entry & ((1U << kOffsetBits) - 1)) - kOffsetBias;
    }
  }
  tm local{};
  const long offset = localtime_r(&second, &local) != nullptr ? local.tm_gmtoff : 0;
  if (cacheable && offset > -kOffsetBias && offset < kOffsetBias) {
    cache.store((static_cast<std::uint64_t>(second) << kOffsetBits) |
                    static_cast<std::uint64_t>(offset + kOffsetBias),
                std::memory_order_relaxed);
  }
  return offset;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* st) {
  FILETIME now = CurrentClock();
  // A replaced clock may report a time past the calendar's end; show the last representable
  // millisecond rather than leave the record unfilled.
  if (platform::ToTicks(now) >= kEndTicks) {
    now = platform::FromTicks(kEndTicks - platform::kTicksPerMillisecond);
  }
  FileTimeToSystemTime(&now, st);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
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

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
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

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const std::uint64_t ta = platform::ToTicks(*a);
  const std::uint64_t tb = platform::ToTicks(*b);
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

namespace platform {

FILETIME LocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  FILETIME now{};
  SystemTimeToFileTime(&st, &now);
  return now;
}

void SetLocalClock(std::function<FILETIME()> clock) {
  std::shared_ptr<const std::function<FILETIME()>> replacement;
  if (clock) {
    replacement = std::make_shared<const std::function<FILETIME()>>(std::move(clock));
  }
  std::shared_ptr<const std::function<FILETIME()>> previous;
  {
    std::lock_guard lock(g_clock_mutex);
    previous = std::exchange(g_clock, replacement);
    g_replaced.store(replacement != nullptr, std::memory_order_release);
  }
  // `previous` dies here, outside the lock, or later in a thread still running it.
}

FILETIME SystemLocalClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t seconds =
      static_cast<std::int64_t>(now.tv_sec) + UtcOffsetAt(now.tv_sec) + kUnixEpochSeconds;
  if (seconds < 0) {
    return FromTicks(0);
  }
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(seconds) * kTicksPerSecond +
      static_cast<std::uint64_t>(now.tv_nsec / 1'000'000) * kTicksPerMillisecond;
  return FromTicks(ticks);
}

}  // namespace platform
