// Proleptic Gregorian calendar arithmetic over day numbers, with no time zone and no clock.
//
// A day number counts whole days since Monday 1 January 1601, the first day of tick time; earlier
// days are negative. The functions hold for the years 1 to 30827 (day numbers -584'388 to
// 10'674'941) and are exact there: tick time needs 1601 onwards, automation dates (100 to 9999)
// the centuries before. Every quotient they take is of a non-negative number, and every
// intermediate value stays far inside 32 bits, so 64-bit arithmetic leaves ample room.
// They work on the March-based year (March first, February last), so the leap day ends a year
// and the months March to January follow the 153-days-per-5-months pattern.
//
//   DaysFromCivil(1970, 1, 1);      // 134'774
//   CivilFromDays(134'774);         // {1970, 1, 1}
//   WeekdayFromDays(134'774);       // 4 (Thursday)
//   DaysFromCivil(1899, 12, 30);    // 109'205 (the epoch of automation dates, a Saturday)
#pragma once

#include <cstdint>

namespace platform {

// The years of tick time.
inline constexpr std::int64_t kFirstYear = 1601;
inline constexpr std::int64_t kLastYear = 30827;
// The first year the day-number functions hold for.
inline constexpr std::int64_t kFirstCalendarYear = 1;

// A calendar date: year, month 1 to 12, day 1 to 31.
struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

// True for years divisible by 4, except centuries not divisible by 400.
//   IsLeapYear(2024) -> true, IsLeapYear(1900) -> false, IsLeapYear(2000) -> true
constexpr bool IsLeapYear(std::int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Length of `month` (1 to 12) in `year`; 0 for a month outside 1 to 12.
//   DaysInMonth(2024, 2) -> 29, DaysInMonth(2023, 2) -> 28, DaysInMonth(2023, 13) -> 0
constexpr unsigned DaysInMonth(std::int64_t year, unsigned month) {
  constexpr unsigned kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return 0;
  }
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Days between 1 March of year 0 and 1 January 1601: 4 eras of 400 years (584'388 days) plus
// March 1600 to December 1600 (306 days).
inline constexpr std::int64_t kDaysFromEpochZeroTo1601 = 4 * 146'097 + 306;

// Day number of a valid date in the years 1 to 30828 (30828 only for its first day, the end
// of the range). The date is not checked: pass one that `DaysInMonth` admits.
//   DaysFromCivil(1601, 1, 1) -> 0, DaysFromCivil(2024, 5, 7) -> 154'624,
//   DaysFromCivil(100, 1, 1) -> -548'229
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  const std::int64_t y = month <= 2 ? year - 1 : year;        // March-based year, 0 to 30828
  const std::int64_t era = y / 400;                           // 0 to 77
  const std::int64_t yoe = y - era * 400;                     // year of era, 0 to 399
  const std::int64_t mp = month > 2 ? month - 3 : month + 9;  // March = 0 ... February = 11
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;      // day of March-based year, 0 to 365
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // day of era, 0 to 146'096
  return era * 146'097 + doe - kDaysFromEpochZeroTo1601;
}

// Date of a day number from -584'388 (0001-01-01) to 10'674'942 (30828-01-01).
//   CivilFromDays(0) -> {1601, 1, 1}, CivilFromDays(154'624) -> {2024, 5, 7}
constexpr CivilDate CivilFromDays(std::int64_t days) {
  const std::int64_t z = days + kDaysFromEpochZeroTo1601;  // days since 0000-03-01, >= 306
  const std::int64_t era = z / 146'097;                    // 0 to 77
  const std::int64_t doe = z - era * 146'097;              // day of era, 0 to 146'096
  // Year of era, 0 to 399: remove the leap days the era has had up to `doe`.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);  // 0 to 365
  const std::int64_t mp = (5 * doy + 2) / 153;                       // March = 0 ... February = 11
  const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);  // 1 to 31
  const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);   // 1 to 12
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{year, month, day};
}

// Weekday of a day number, 0 = Sunday to 6 = Saturday; day 0 is a Monday, day -1 a Sunday.
//   WeekdayFromDays(0) -> 1, WeekdayFromDays(134'774) -> 4, WeekdayFromDays(-1) -> 0
constexpr unsigned WeekdayFromDays(std::int64_t days) {
  return static_cast<unsigned>(((days + 1) % 7 + 7) % 7);
}

// Day number of 30828-01-01, the first day past the range.
inline constexpr std::int64_t kDaysInRange = DaysFromCivil(kLastYear + 1, 1, 1);

static_assert(DaysFromCivil(1601, 1, 1) == 0);
static_assert(WeekdayFromDays(0) == 1, "1601-01-01 is a Monday");
static_assert(DaysFromCivil(1970, 1, 1) == 134'774);
static_assert(WeekdayFromDays(134'774) == 4, "1970-01-01 is a Thursday");
static_assert(CivilFromDays(134'774) == CivilDate{1970, 1, 1});
static_assert(DaysFromCivil(2000, 2, 29) + 1 == DaysFromCivil(2000, 3, 1));
static_assert(DaysFromCivil(30827, 12, 31) == 10'674'941);
static_assert(CivilFromDays(10'674'941) == CivilDate{30827, 12, 31});
static_assert(WeekdayFromDays(10'674'941) == 5, "30827-12-31 is a Friday");
static_assert(kDaysInRange == 10'674'942);
static_assert(DaysFromCivil(1600, 12, 31) == -1);
static_assert(WeekdayFromDays(-1) == 0, "1600-12-31 is a Sunday");
static_assert(DaysFromCivil(1899, 12, 30) == 109'205);
static_assert(WeekdayFromDays(DaysFromCivil(1899, 12, 30)) == 6, "1899-12-30 is a Saturday");
static_assert(DaysFromCivil(100, 1, 1) == -548'229);
static_assert(CivilFromDays(-548'229) == CivilDate{100, 1, 1});
static_assert(WeekdayFromDays(-548'229) == 5, "100-01-01 is a Friday");
static_assert(DaysFromCivil(kFirstCalendarYear, 1, 1) == -584'388);
static_assert(CivilFromDays(-584'388) == CivilDate{1, 1, 1});
static_assert(WeekdayFromDays(-584'388) == 1, "0001-01-01 is a Monday");

}  // namespace platform
