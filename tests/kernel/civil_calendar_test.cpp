// The day-number calendar before tick time: every day from 1 January of year 1 to the first day of
// 1601 against the naive day counter (the whole range from 1601 on is walked through the tick
// conversions in local_time_test.cpp), and the leap years against years known to be or not be.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kernel/civil_calendar.h"
#include "tests/support/naive_calendar.h"

namespace {

TEST(CalendarWalk, EveryDayBefore1601MatchesANaiveCounter) {
  testing_support::NaiveDay day;  // 1 January of year 1, a Monday
  for (std::int64_t n = platform::DaysFromCivil(day.year, day.month, day.day);; ++n) {
    const platform::CivilDate date{day.year, day.month, day.day};
    ASSERT_EQ(platform::DaysFromCivil(day.year, day.month, day.day), n) << day.Show();
    ASSERT_EQ(platform::CivilFromDays(n), date) << n;
    ASSERT_EQ(platform::WeekdayFromDays(n), day.weekday) << day.Show();
    ASSERT_EQ(platform::DaysInMonth(day.year, day.month), day.MonthLength()) << day.Show();
    if (day.Is(platform::kFirstYear, 1, 1)) {
      EXPECT_EQ(n, 0);
      break;
    }
    day.Next();
  }
}

TEST(IsLeapYear, KnownYears) {
  struct Year {
    std::int64_t year;
    bool leap;
  };
  constexpr Year kYears[] = {
      {1, false},    {4, true},     {100, false},  {400, true},   {1600, true},   {1601, false},
      {1700, false}, {1800, false}, {1900, false}, {1996, true},  {2000, true},   {2023, false},
      {2024, true},  {2100, false}, {2400, true},  {30800, true}, {30827, false},
  };
  for (const Year& y : kYears) {
    EXPECT_EQ(platform::IsLeapYear(y.year), y.leap) << y.year;
  }
}

}  // namespace
