// Automation dates and formatted strings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/cstring.h"
#include "platform/ui/ole_date_time.h"

namespace {

TEST(AutomationDate, ConvertsCalendarRecordsBothWays) {
  struct Case {
    const char* name;
    SYSTEMTIME st;
    DATE date;
  };
  // The third field is the weekday and the fourth the day. The whole part of a DATE counts days
  // from 30 December 1899 and the fraction is the time of day, added by magnitude even before the
  // epoch: 29 December at 06:00 is day -1 and a quarter, so -1.25 and not -0.75.
  const Case cases[] = {
      {"the epoch", {1899, 12, 6, 30, 0, 0, 0, 0}, 0.0},
      {"1 January 1900", {1900, 1, 1, 1, 0, 0, 0, 0}, 2.0},
      {"the epoch's day at 06:00", {1899, 12, 6, 30, 6, 0, 0, 0}, 0.25},
      {"the day before at 06:00", {1899, 12, 5, 29, 6, 0, 0, 0}, -1.25},
      {"tick time 0", {1601, 1, 1, 1, 0, 0, 0, 0}, -109205.0},
      {"the first of year 100", {100, 1, 5, 1, 0, 0, 0, 0}, -657434.0},
      {"the last second of 9999", {9999, 12, 5, 31, 23, 59, 59, 0}, 2958465.0 + 86399.0 / 86400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Differs from every expected date, so a call that returned TRUE without writing would be
    // noticed.
    DATE date = 12345.0;
    ASSERT_EQ(SystemTimeToVariantTime(&c.st, &date), TRUE);
    // 1e-9 of a day is about 0.09 milliseconds, far below the one second that the records resolve.
    EXPECT_NEAR(date, c.date, 1e-9);
    SYSTEMTIME back{};
    // Converts the computed date, not the table's, so a fraction such as 86399/86400 must come
    // back as 23:59:59 in spite of rounding.
    ASSERT_EQ(VariantTimeToSystemTime(date, &back), TRUE);
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wDayOfWeek, c.st.wDayOfWeek);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMinute, c.st.wMinute);
    EXPECT_EQ(back.wSecond, c.st.wSecond);
    EXPECT_EQ(COleDateTime(c.st).GetStatus(), COleDateTime::valid);
  }
}

TEST(AutomationDate, RefusesRecordsItCannotHoldAndLeavesTheOutputAlone) {
  // Each record breaks one limit: a year on either side of 100 to 9999, 29 February in a common
  // year, month 13, day 0, hour 24, minute 60, second 60.
  const SYSTEMTIME refused[] = {
      {99, 12, 0, 31, 0, 0, 0, 0},  {10000, 1, 0, 1, 0, 0, 0, 0}, {2023, 2, 0, 29, 0, 0, 0, 0},
      {2024, 13, 0, 1, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0, 0},  {2024, 1, 0, 1, 24, 0, 0, 0},
      {2024, 1, 0, 1, 0, 60, 0, 0}, {2024, 1, 0, 1, 0, 0, 60, 0},
  };
  for (const SYSTEMTIME& st : refused) {
    SCOPED_TRACE(std::to_string(st.wYear) + "-" + std::to_string(st.wMonth) + "-" +
                 std::to_string(st.wDay));
    DATE date = 42.0;
    EXPECT_EQ(SystemTimeToVariantTime(&st, &date), FALSE);
    EXPECT_EQ(date, 42.0);
    EXPECT_EQ(COleDateTime(st).GetStatus(), COleDateTime::invalid);
  }
  SYSTEMTIME untouched{1, 2, 3, 4, 5, 6, 7, 8};
  // NaN fails every comparison, so a check for "too small or too large" alone would let it
  // through. The other two lie outside -657434 to 2958465, the days of the first and last year.
  for (const DATE date : {std::nan(""), -700000.0, 3000000.0}) {
    EXPECT_EQ(VariantTimeToSystemTime(date, &untouched), FALSE);
  }
  EXPECT_EQ(untouched.wYear, 1);
  // Milliseconds are not held: 12:00:00.999 is 12:00:00.
  const SYSTEMTIME withMs{2024, 5, 0, 7, 12, 0, 0, 999};
  DATE date = 0;
  ASSERT_EQ(SystemTimeToVariantTime(&withMs, &date), TRUE);
  SYSTEMTIME back{};
  ASSERT_EQ(VariantTimeToSystemTime(date, &back), TRUE);
  EXPECT_EQ(back.wSecond, 0);
  EXPECT_EQ(back.wMilliseconds, 0);
}

TEST(CStringFormat, PrintsWhateverLengthTheValuesNeed) {
  CString s;
  s.Format("%02d/%02d/%04d %02d:%02d:%02d", 5, 7, 2024, 14, 5, 9);
  EXPECT_EQ(s, "05/07/2024 14:05:09");
  s.Format("%04d", 12345);
  EXPECT_EQ(s, "12345");
  const std::string longText(5000, 'x');
  s.Format("%s!", longText.c_str());
  EXPECT_EQ(s.GetLength(), 5001);
  // The string still holds 5001 characters here, so an empty result has to replace the old text.
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
