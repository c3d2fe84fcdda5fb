// A calendar that knows nothing but month lengths and counts one day at a time: the reference the
// day-number functions and the tick conversions are walked against. Proleptic Gregorian from
// Monday 1 January of year 1.
//
//   testing_support::NaiveDay day;          // 0001-01-01, a Monday (weekday 1)
//   day.Next();                             // 0001-01-02, weekday 2
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

struct NaiveDay {
  std::int64_t year = 1;
  unsigned month = 1;    // 1 to 12
  unsigned day = 1;      // 1 to the month's length
  unsigned weekday = 1;  // 0 = Sunday to 6 = Saturday

  // Every fourth year has 366 days, but not a century year, unless the century divides by 400.
  bool LeapYear() const {
    if (year % 400 == 0) {
      return true;
    }
    return year % 100 != 0 && year % 4 == 0;
  }
  unsigned MonthLength() const {
    constexpr unsigned kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear() ? 29 : kLengths[month - 1];
  }
  void Next() {
    weekday = (weekday + 1) % 7;
    if (++day > MonthLength()) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  bool Is(std::int64_t y, unsigned m, unsigned d) const {
    return year == y && month == m && day == d;
  }
  std::string Show() const {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
           " (wd " + std::to_string(weekday) + ")";
  }
};

}  // namespace testing_support
