// The day-number calendar before tick time: every day from 1 January of year 1 to the first day of
// 1601 against a naive day counter (the whole range from 1601 on is walked through the tick
// conversions in local_time_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/kernel/civil_calendar.h"

namespace {

std::string Show(const platform::CivilDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

TEST(CalendarWalk, EveryDayBefore1601MatchesANaiveCounter) {
  constexpr unsigned kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  platform::CivilDate day{platform::kFirstCalendarYear, 1, 1};
  unsigned weekday = 1;  // 1 January of year 1, proleptic Gregorian, is a Monday
  for (std::int64_t n = platform::DaysFromCivil(day.year, day.month, day.day);; ++n) {
    ASSERT_EQ(platform::DaysFromCivil(day.year, day.month, day.day), n) << Show(day);
    ASSERT_EQ(platform::CivilFromDays(n), day) << n;
    ASSERT_EQ(platform::WeekdayFromDays(n), weekday) << Show(day);
    if (day == platform::CivilDate{platform::kFirstYear, 1, 1}) {
      EXPECT_EQ(n, 0);
      break;
    }
    const bool leap = day.year % 4 == 0 && (day.year % 100 != 0 || day.year % 400 == 0);
    ASSERT_EQ(platform::IsLeapYear(day.year), leap) << day.year;
    const unsigned length = day.month == 2 && leap ? 29 : kLengths[day.month - 1];
    ASSERT_EQ(platform::DaysInMonth(day.year, day.month), length) << Show(day);
    weekday = (weekday + 1) % 7;
    if (++day.day > length) {
      day.day = 1;
      if (++day.month > 12) {
        day.month = 1;
        ++day.year;
      }
    }
  }
}

}  // namespace
