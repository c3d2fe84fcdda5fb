/*
 * Converts between calendar records and automation dates through whole day numbers: the calendar's
 * count, shifted by the epoch, is the integer part and the time of day the fraction. The fraction
 * takes the sign of the day count on the way in, and its magnitude is read back on the way out.
 * The COleDateTime constructor turns a failed conversion into a status.
 */
#include "platform/ui/ole_date_time.h"

#include <cmath>
#include <cstdint>

#include "platform/kernel/civil_calendar.h"

namespace {

// Day 0 of automation dates, 30 December 1899, as a day number of the calendar.
constexpr std::int64_t kEpochDays = platform::DaysFromCivil(1899, 12, 30);
constexpr int kSecondsPerDay = 86400;

}  // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date) {
  if (st == nullptr || date == nullptr) {
    return FALSE;
  }
  // The month is tested before DaysInMonth sees it, so that call gets only 1 to 12.
  if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > platform::DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59) {
    return FALSE;
  }
  const auto days =
      static_cast<double>(platform::DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kEpochDays);
  const double fraction = (st->wHour * 3600.0 + st->wMinute * 60.0 + st->wSecond) / kSecondsPerDay;
  // Before the epoch the fraction still counts forward from the day's midnight.
  *date = days >= 0 ? days + fraction : days - fraction;
  return TRUE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* st) {
  // This range also keeps the cast to an integer below within bounds. Its outermost values still
  // pass and fall to the year check.
  if (st == nullptr || !std::isfinite(date) || date < -657435.0 || date > 2958466.0) {
    return FALSE;
  }
  const double whole = std::trunc(date);
  auto days = static_cast<std::int64_t>(whole);
  // For -1.25 the whole part is -1 and the remainder 0.25, giving 21600 seconds, 06:00 on day -1.
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(date - whole) * kSecondsPerDay));
  // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes midnight of day 2.
  // This may also step into year 10000, so the year is checked afterwards.
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    ++days;
  }
  const platform::CivilDate civil = platform::CivilFromDays(days + kEpochDays);
  if (civil.year < 100 || civil.year > 9999) {
    return FALSE;
  }
  const unsigned weekday = platform::WeekdayFromDays(days + kEpochDays);
  *st = SYSTEMTIME{static_cast<WORD>(civil.year),     static_cast<WORD>(civil.month),
                   static_cast<WORD>(weekday),        static_cast<WORD>(civil.day),
                   static_cast<WORD>(seconds / 3600), static_cast<WORD>(seconds / 60 % 60),
                   static_cast<WORD>(seconds % 60),   0};
  return TRUE;
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) {
  if (!SystemTimeToVariantTime(&st, &m_dt)) {
    m_dt = 0.0;
    m_status = invalid;
  }
}
