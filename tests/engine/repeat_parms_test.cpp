// The repeat record: validation, the three rules and the end conditions, on a frozen clock.
#include "engine/repeat_parms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"

namespace {

using testing_support::FrozenClock;

constexpr std::uint64_t kDay = platform::kTicksPerDay;

// Builds a local calendar time as a tick count, to the minute. The zero in third place is the
// weekday field, which SystemTimeToFileTime ignores, so callers need not supply a matching
// weekday. Seconds and milliseconds are zero too; a case that needs them adds ticks to the result.
std::uint64_t Ticks(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0) {
  const SYSTEMTIME st{year, month, 0, day, hour, minute, 0, 0};
  FILETIME ft{};
  // Used in static tables, before any test runs: a bad date yields a value no case expects.
  if (SystemTimeToFileTime(&st, &ft) == FALSE) {
    // The largest tick count lies far beyond the calendar, so a mistyped date in a table makes its
    // case fail instead of passing by chance.
    return std::numeric_limits<std::uint64_t>::max();
  }
  return platform::ToTicks(ft);
}

// Formats a time for failure messages only. Seconds and milliseconds are dropped, so two times
// within the same minute print alike even when the comparison failed. A count that has no calendar
// date is printed as raw ticks.
std::string Show(std::uint64_t ticks) {
  const FILETIME ft = platform::FromTicks(ticks);
  SYSTEMTIME st{};
  if (FileTimeToSystemTime(&ft, &st) == FALSE) {
    return "ticks " + std::to_string(ticks);
  }
  return std::to_string(st.wYear) + "-" + std::to_string(st.wMonth) + "-" +
         std::to_string(st.wDay) + " " + std::to_string(st.wHour) + ":" +
         std::to_string(st.wMinute);
}

// Stores the fields unchecked, so that cases can pass negative and oversized values. The count is
// set to 1 because a bounded interval needs one to be valid; cases about the count overwrite it
// through `With`.
REPEAT_PARMS Interval(std::int32_t days, std::int32_t hours, std::int32_t minutes,
                      std::int32_t seconds, std::int32_t milliseconds) {
  REPEAT_PARMS p{};
  p.nRepeatType = REPEAT_INTERVAL;
  p.nDays = days;
  p.nHours = hours;
  p.nMinutes = minutes;
  p.nSeconds = seconds;
  p.nMilliseconds = milliseconds;
  p.nRepeatCount = 1;
  return p;
}

// Takes out-of-range days such as 0, 32 or -3 as they are, since the refusal of those is itself
// under test.
REPEAT_PARMS DayOfMonth(std::int32_t day) {
  REPEAT_PARMS p{};
  p.nRepeatType = REPEAT_DAY_OF_MONTH;
  p.nDayOfMonth = day;
  p.nRepeatCount = 1;
  return p;
}

// Flags as a string, Sunday first: "0100010" enables Monday and Friday.
REPEAT_PARMS Weekdays(const char* flags) {
  REPEAT_PARMS p{};
  p.nRepeatType = REPEAT_WEEKDAY;
  // Exactly seven characters are read, so a shorter string would be read past its end. The digit's
  // value is stored as it stands: '2' gives the flag 2, which the WeekdayFlag2 case relies on. A
  // negative flag cannot be written this way and is set through `With`.
  for (int d = 0; d < 7; ++d) {
    p.bWeekDays[d] = flags[d] - '0';
  }
  p.nRepeatCount = 1;
  return p;
}

// Edits a copy and returns it, which lets a table entry start from a valid record and change just
// the fields its case is about, within a single expression.
template <typename F>
REPEAT_PARMS With(REPEAT_PARMS p, F change) {
  change(p);
  return p;
}

struct ValidationCase {
  const char* name;
  REPEAT_PARMS parms;
  BOOL valid;
};

class ValidationTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidationTest, AcceptsOrRefuses) {
  // The untouched copy shows that validation leaves its argument as it was. Comparing the bytes of
  // the whole record also catches a change to a field that the chosen rule does not use.
  const REPEAT_PARMS before = GetParam().parms;
  REPEAT_PARMS parms = before;
  EXPECT_EQ(ValidateRepeatParms(parms), GetParam().valid);
  EXPECT_EQ(std::memcmp(&parms, &before, sizeof parms), 0);
}

// The interval limits are inclusive and apply to each field alone: 365 days, 24 hours, 60 minutes,
// 60 seconds and 999 milliseconds pass together, while one more in a single field is refused. A
// negative field is refused even when the total is positive: 1 hour with -1 minute would be 59
// minutes, and 1 second with -1 millisecond would be 999 milliseconds.
const ValidationCase kValidation[] = {
    {"LargestInterval", Interval(365, 24, 60, 60, 999), TRUE},
    {"Days366", Interval(366, 0, 0, 0, 0), FALSE},
    {"Hours25", Interval(0, 25, 0, 0, 0), FALSE},
    {"Minutes61", Interval(0, 0, 61, 0, 0), FALSE},
    {"Seconds61", Interval(0, 0, 0, 61, 0), FALSE},
    {"Milliseconds1000", Interval(0, 0, 0, 0, 1000), FALSE},
    {"ZeroInterval", Interval(0, 0, 0, 0, 0), FALSE},
    {"IntervalWithoutCount", With(Interval(1, 0, 0, 0, 0), [](auto& p) { p.nRepeatCount = 0; }),
     FALSE},
    {"IntervalForeverWithoutCount",
     With(Interval(1, 0, 0, 0, 0),
          [](auto& p) {
            p.nRepeatCount = 0;
            // Repeating forever lifts the need for a count, so zero is accepted here. It does not
            // excuse a negative count, which the NegativeCountForever case expects to be refused.
            p.bForever = 1;
          }),
     TRUE},
    {"IntervalWithEndDateStillNeedsCount",
     With(Interval(1, 0, 0, 0, 0),
          [](auto& p) {
            p.nRepeatCount = 0;
            // A low part of 1 is the smallest time that is not zero, which is enough to count as
            // an end date. An end date does not stand in for the count as the forever flag does.
            p.ftUntil = {1, 0};
          }),
     FALSE},
    {"NegativeDays", Interval(-1, 0, 0, 0, 0), FALSE},
    {"NegativeHoursCancellingDays", Interval(1, -24, 0, 0, 0), FALSE},
    {"NegativeMinutes", Interval(0, 1, -1, 0, 0), FALSE},
    {"NegativeSeconds", Interval(0, 0, 0, -60, 61), FALSE},
    {"NegativeMilliseconds", Interval(0, 0, 0, 1, -1), FALSE},
    {"MinIntMilliseconds", Interval(0, 0, 0, 1, std::numeric_limits<std::int32_t>::min()), FALSE},
    {"NegativeCount", With(Interval(1, 0, 0, 0, 0), [](auto& p) { p.nRepeatCount = -1; }), FALSE},
    {"NegativeCountForever",
     With(Interval(1, 0, 0, 0, 0),
          [](auto& p) {
            p.nRepeatCount = -1;
            p.bForever = 1;
          }),
     FALSE},
    {"IntervalIgnoresOtherRulesFields",
     With(Interval(0, 1, 0, 0, 0),
          [](auto& p) {
            // A day of -5 and a weekday flag of 9 would each be refused under their own rule.
            // Under the interval rule they are not looked at, so stale values from another rule do
            // no harm.
            p.nDayOfMonth = -5;
            p.bWeekDays[3] = 9;
          }),
     TRUE},
    {"DayOfMonth0", DayOfMonth(0), FALSE},
    {"DayOfMonth1", DayOfMonth(1), TRUE},
    {"DayOfMonth31", DayOfMonth(31), TRUE},
    {"DayOfMonth32", DayOfMonth(32), FALSE},
    {"DayOfMonthNegative", DayOfMonth(-3), FALSE},
    {"DayOfMonthWithoutCount", With(DayOfMonth(5), [](auto& p) { p.nRepeatCount = 0; }), FALSE},
    {"DayOfMonthNegativeCount", With(DayOfMonth(5), [](auto& p) { p.nRepeatCount = -2; }), FALSE},
    {"DayOfMonthIgnoresInterval", With(DayOfMonth(5), [](auto& p) { p.nDays = -400; }), TRUE},
    {"NoWeekday", Weekdays("0000000"), FALSE},
    {"OneWeekday", Weekdays("0001000"), TRUE},
    {"AllWeekdays", Weekdays("1111111"), TRUE},
    {"WeekdayFlag2", Weekdays("0102000"), FALSE},
    {"WeekdayFlagMinus1", With(Weekdays("1000000"), [](auto& p) { p.bWeekDays[6] = -1; }), FALSE},
    {"WeekdayWithoutCount", With(Weekdays("1000000"), [](auto& p) { p.nRepeatCount = 0; }), FALSE},
    {"WeekdayNegativeCount", With(Weekdays("1000000"), [](auto& p) { p.nRepeatCount = -1; }),
     FALSE},
    {"OffAllZeros", REPEAT_PARMS{}, TRUE},
    {"OffWithGarbage",
     With(Interval(-1, 99, 99, 99, 5000),
          [](auto& p) {
            // With repeating off nothing else is checked, so bad interval fields and a count of -7
            // still pass. Rule numbers outside the known ones, 4 and -1 below, are accepted in the
            // same way; AdvanceStopsTest shows that such an alarm does not repeat.
            p.nRepeatType = REPEAT_OFF;
            p.nRepeatCount = -7;
          }),
     TRUE},
    {"UnknownRule", With(REPEAT_PARMS{}, [](auto& p) { p.nRepeatType = 4; }), TRUE},
    {"NegativeRule", With(Interval(0, 0, 0, 0, 0), [](auto& p) { p.nRepeatType = -1; }), TRUE},
};

INSTANTIATE_TEST_SUITE_P(Records, ValidationTest, testing::ValuesIn(kValidation),
                         testing_support::CaseName{});

// One step from a start time to an expected time, both in ticks. The interval and day-of-month
// tests share it.
struct StepCase {
  const char* name;
  REPEAT_PARMS parms;
  std::uint64_t from;
  std::uint64_t to;  // equal to `from` when the step is impossible
};

class AddIntervalTest : public testing::TestWithParam<StepCase> {};

TEST_P(AddIntervalTest, MovesByTheInterval) {
  FILETIME alarm = platform::FromTicks(GetParam().from);
  // The step changes the time in place. An impossible step therefore shows as an unchanged time,
  // which is why those cases carry the same value in `from` and `to`.
  AddInterval(GetParam().parms, alarm);
  EXPECT_EQ(platform::ToTicks(alarm), GetParam().to) << Show(platform::ToTicks(alarm));
}

using platform::kEndTicks;  // 30828-01-01 00:00
// Saturday 1 June 2024, 08:00, which is also the moment at which AdvanceTest and AdvanceStopsTest
// freeze the clock.
const std::uint64_t kJune1 = Ticks(2024, 6, 1, 8);

// One millisecond is 10'000 ticks. UnnormalisedLargest carries through every field: 365 days from
// 1 June 2024 08:00 give 1 June 2025 08:00, 24 hours make it 2 June, 60 minutes 09:00, 60 seconds
// 09:01, then 999 milliseconds. The calendar's end is exclusive: a step may land on kEndTicks -
// 10'000 but not on kEndTicks. WrapIsImpossible would come out as the tiny value 9'999 in plain
// 64-bit addition, and HugeFieldIsImpossible exceeds 64 bits once its days are turned into ticks,
// so both must be caught rather than computed.
INSTANTIATE_TEST_SUITE_P(
    Intervals, AddIntervalTest,
    testing::Values(StepCase{"OneDay", Interval(1, 0, 0, 0, 0), kJune1, kJune1 + kDay},
                    StepCase{"OneMillisecond", Interval(0, 0, 0, 0, 1), kJune1, kJune1 + 10'000},
                    StepCase{"UnnormalisedLargest", Interval(365, 24, 60, 60, 999), kJune1,
                             Ticks(2025, 6, 2, 9, 1) + 999 * 10'000},
                    StepCase{"ToTheLastMillisecond", Interval(0, 0, 0, 0, 1), kEndTicks - 20'000,
                             kEndTicks - 10'000},
                    StepCase{"PastTheCalendarIsImpossible", Interval(0, 0, 0, 0, 1),
                             kEndTicks - 10'000, kEndTicks - 10'000},
                    StepCase{"WrapIsImpossible", Interval(0, 0, 0, 0, 1),
                             std::numeric_limits<std::uint64_t>::max(),
                             std::numeric_limits<std::uint64_t>::max()},
                    StepCase{"NegativeFieldIsImpossible", Interval(1, 0, 0, 0, -1), kJune1, kJune1},
                    StepCase{"HugeFieldIsImpossible",
                             Interval(std::numeric_limits<std::int32_t>::max(), 0, 0, 0, 0), kJune1,
                             kJune1},
                    StepCase{"ZeroIsImpossible", Interval(0, 0, 0, 0, 0), kJune1, kJune1}),
    testing_support::CaseName{});

class NextDayOfMonthTest : public testing::TestWithParam<StepCase> {};

// The time of day must survive the step along with the date being right, so whole tick counts are
// compared.
TEST_P(NextDayOfMonthTest, FindsTheNextDayWithThatNumber) {
  FILETIME alarm = platform::FromTicks(GetParam().from);
  NextDayOfMonth(GetParam().parms, alarm);
  EXPECT_EQ(platform::ToTicks(alarm), GetParam().to)
      << Show(platform::ToTicks(alarm)) << " expected " << Show(GetParam().to);
}

// A month without the wanted day is skipped, not shortened to its last day: day 31 goes from 31
// May over June to 31 July. Day 29 finds February in 2024 but not in 2023, nor in 2100, which is
// divisible by 100 but not by 400. From 2 December 30827 the next day 1 would fall in January
// 30828, past the calendar, so the time stays put. A start that is itself beyond the calendar has
// no month to count from and stays put as well.
INSTANTIATE_TEST_SUITE_P(
    Days, NextDayOfMonthTest,
    testing::Values(
        StepCase{"Day31SkipsFebruary", DayOfMonth(31), Ticks(2024, 1, 31, 8),
                 Ticks(2024, 3, 31, 8)},
        StepCase{"Day31SkipsApril", DayOfMonth(31), Ticks(2024, 3, 31, 8), Ticks(2024, 5, 31, 8)},
        StepCase{"Day31LongestGap", DayOfMonth(31), Ticks(2024, 5, 31, 8), Ticks(2024, 7, 31, 8)},
        StepCase{"Day29LeapYear", DayOfMonth(29), Ticks(2024, 1, 29, 8), Ticks(2024, 2, 29, 8)},
        StepCase{"Day29CommonYear", DayOfMonth(29), Ticks(2023, 1, 29, 8), Ticks(2023, 3, 29, 8)},
        StepCase{"Day29Of2100", DayOfMonth(29), Ticks(2100, 1, 29, 8), Ticks(2100, 3, 29, 8)},
        StepCase{"Day5FromThe10th", DayOfMonth(5), Ticks(2024, 3, 10, 21, 30),
                 Ticks(2024, 4, 5, 21, 30)},
        StepCase{"NextMonthSameDay", DayOfMonth(15), Ticks(2024, 12, 15, 0), Ticks(2025, 1, 15, 0)},
        StepCase{"LastDayOfTheCalendar", DayOfMonth(31), Ticks(30827, 11, 30, 23, 59),
                 Ticks(30827, 12, 31, 23, 59)},
        StepCase{"PastTheCalendarIsImpossible", DayOfMonth(1), Ticks(30827, 12, 2, 12),
                 Ticks(30827, 12, 2, 12)},
        StepCase{"BeyondTheCalendarIsImpossible", DayOfMonth(1), kEndTicks + kDay,
                 kEndTicks + kDay},
        StepCase{"MaxTicksIsImpossible", DayOfMonth(1), std::numeric_limits<std::uint64_t>::max(),
                 std::numeric_limits<std::uint64_t>::max()},
        StepCase{"Day0IsImpossible", DayOfMonth(0), kJune1, kJune1},
        StepCase{"Day32IsImpossible", DayOfMonth(32), kJune1, kJune1}),
    testing_support::CaseName{});

struct WeekdayCase {
  const char* name;
  const char* flags;   // Sunday first
  std::uint64_t days;  // added; 0 when the step is impossible
};

class NextWeekdayTest : public testing::TestWithParam<WeekdayCase> {};

// The alarm lies on Wednesday 5 June 2024 and today is the Saturday after it, to show that the
// days are counted from the alarm's weekday and not from today's.
TEST_P(NextWeekdayTest, CountsDaysFromTheAlarmsWeekday) {
  // Saturday is chosen so that counting from today would give other results: the next Tuesday is 6
  // days after the alarm's Wednesday but only 3 days after this Saturday.
  FrozenClock clock(Ticks(2024, 6, 8, 12));
  const std::uint64_t wednesday = Ticks(2024, 6, 5, 8);
  FILETIME alarm = platform::FromTicks(wednesday);
  NextWeekday(Weekdays(GetParam().flags), alarm);
  EXPECT_EQ(platform::ToTicks(alarm), wednesday + GetParam().days * kDay)
      << Show(platform::ToTicks(alarm));
}

// The distance runs from 1 to 7 days and is never 0 for a possible step. OnlyWednesday starts on a
// Wednesday and must move a full week, or the same alarm would fire again; AllSeven moves just one
// day. With no flag set there is no day to find and the time stays as it was.
INSTANTIATE_TEST_SUITE_P(Flags, NextWeekdayTest,
                         testing::Values(WeekdayCase{"MondayAndFriday", "0100010", 2},
                                         WeekdayCase{"OnlyWednesday", "0001000", 7},
                                         WeekdayCase{"AllSeven", "1111111", 1},
                                         WeekdayCase{"OnlyTuesday", "0010000", 6},
                                         WeekdayCase{"OnlySaturday", "0000001", 3},
                                         WeekdayCase{"NoneIsImpossible", "0000000", 0}),
                         testing_support::CaseName{});

TEST(NextWeekday, PastTheCalendarIsImpossible) {
  FrozenClock clock(Ticks(2024, 6, 5, 12));
  // This is midnight at the start of the calendar's last day. A weekday step moves at least one
  // day, which already reaches kEndTicks, so the outcome does not depend on which flags are set.
  FILETIME alarm = platform::FromTicks(kEndTicks - kDay);
  NextWeekday(Weekdays("0100010"), alarm);
  EXPECT_EQ(platform::ToTicks(alarm), kEndTicks - kDay);
}

// A weekday series whose alarms fire late or were armed for a time already past: each step runs
// at `now` (the moment its alarm fired) and must land on an enabled weekday after the alarm it
// follows, whatever weekday `now` is on.
struct WeekdayStep {
  std::uint64_t now;   // when the alarm fired and the step runs
  BOOL rearm;          // AdvanceAlarm's result
  std::uint64_t next;  // the alarm time after the step
};

struct WeekdaySeriesCase {
  const char* name;
  const char* flags;    // Sunday first
  std::uint64_t until;  // end date, 0 for none
  std::uint64_t first;  // the armed alarm time
  // The steps run in order on one record and one alarm time, so the `next` of a step is the time
  // the following step starts from.
  std::vector<WeekdayStep> steps;
};

class WeekdaySeriesTest : public testing::TestWithParam<WeekdaySeriesCase> {};

TEST_P(WeekdaySeriesTest, LandsOnEnabledDaysOnly) {
  const WeekdaySeriesCase& c = GetParam();
  FrozenClock clock(c.first);
  // The series repeats forever, so the count plays no part and only the end date can stop it. An
  // `until` of 0 becomes an all-zero file time, which means that there is no end date.
  REPEAT_PARMS p = With(Weekdays(c.flags), [&](auto& r) {
    r.bForever = 1;
    r.ftUntil = platform::FromTicks(c.until);
  });
  FILETIME alarm = platform::FromTicks(c.first);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const WeekdayStep& step = c.steps[i];
    // The clock must be set before the advance, because the advance compares the current time with
    // the end date.
    clock.Set(step.now);
    // Kept for the messages, since the advance overwrites the alarm time. A wrong result does not
    // stop the loop: later steps go on from the wrong time, so the first reported step is the one
    // to look at.
    const std::uint64_t from = platform::ToTicks(alarm);
    EXPECT_EQ(AdvanceAlarm(p, alarm), step.rearm)
        << "step " << i << " from " << Show(from) << " at " << Show(step.now);
    EXPECT_EQ(platform::ToTicks(alarm), step.next)
        << "step " << i << " from " << Show(from) << " at " << Show(step.now) << ": got "
        << Show(platform::ToTicks(alarm)) << ", expected " << Show(step.next);
  }
}

constexpr std::uint64_t kMs = platform::kTicksPerMillisecond;
// 23:59:59.999 on a day of June 2024.
std::uint64_t JuneLastMs(WORD day) {
  // 23:59 plus 59'999 milliseconds is 23:59:59.999, so adding a single kMs crosses into the next
  // day.
  return Ticks(2024, 6, day, 23, 59) + 59'999 * kMs;
}

// 3, 10, 17 June 2024 are Mondays; 5 and 12 Wednesdays; 7 and 14 Fridays; 8 a Saturday.
INSTANTIATE_TEST_SUITE_P(
    LateAndPastArmed, WeekdaySeriesTest,
    testing::Values(
        WeekdaySeriesCase{"OnTimeSameAsTodaysWeekday",
                          "0101000",
                          0,
                          Ticks(2024, 6, 3, 8),
                          {{Ticks(2024, 6, 3, 8), TRUE, Ticks(2024, 6, 5, 8)},
                           {Ticks(2024, 6, 5, 8), TRUE, Ticks(2024, 6, 10, 8)}}},
        // Armed on Wednesday 5 June 10:00 for Monday 3 June 08:00: fires at once, then Mondays.
        WeekdaySeriesCase{"MondaysArmedTwoDaysPast",
                          "0100000",
                          0,
                          Ticks(2024, 6, 3, 8),
                          {{Ticks(2024, 6, 5, 10), TRUE, Ticks(2024, 6, 10, 8)},
                           {Ticks(2024, 6, 10, 8), TRUE, Ticks(2024, 6, 17, 8)}}},
        // Each alarm fires one millisecond late, on the next day.
        WeekdaySeriesCase{"MondaysWednesdaysOneMsLateAcrossMidnight",
                          "0101000",
                          0,
                          JuneLastMs(3),
                          {{JuneLastMs(3) + kMs, TRUE, JuneLastMs(5)},
                           {JuneLastMs(5) + kMs, TRUE, JuneLastMs(10)},
                           {JuneLastMs(10) + kMs, TRUE, JuneLastMs(12)}}},
        // Armed ten days past: the past alarms fire at once, one enabled day at a time, until the
        // series has caught up with the clock.
        WeekdaySeriesCase{"MondaysFridaysArmedTenDaysPastCatchUp",
                          "0100010",
                          0,
                          Ticks(2024, 6, 3, 8),
                          {{Ticks(2024, 6, 13, 12), TRUE, Ticks(2024, 6, 7, 8)},
                           {Ticks(2024, 6, 13, 12), TRUE, Ticks(2024, 6, 10, 8)},
                           {Ticks(2024, 6, 13, 12), TRUE, Ticks(2024, 6, 14, 8)},
                           {Ticks(2024, 6, 14, 8), TRUE, Ticks(2024, 6, 17, 8)}}},
        // A suspend holds the Friday 23:30 alarm until Saturday 01:30.
        WeekdaySeriesCase{"FridaysSaturdaysLateAfterSuspend",
                          "0000011",
                          0,
                          Ticks(2024, 6, 7, 23, 30),
                          {{Ticks(2024, 6, 8, 1, 30), TRUE, Ticks(2024, 6, 8, 23, 30)},
                           {Ticks(2024, 6, 8, 23, 30), TRUE, Ticks(2024, 6, 14, 23, 30)}}},
        // The clock set three days forward just before the Wednesday alarm.
        WeekdaySeriesCase{"WednesdaysClockSetForward",
                          "0001000",
                          0,
                          Ticks(2024, 6, 5, 9),
                          {{Ticks(2024, 6, 8, 9), TRUE, Ticks(2024, 6, 12, 9)},
                           {Ticks(2024, 6, 12, 9), TRUE, Ticks(2024, 6, 19, 9)}}},
        // A date-only end on Monday 10 June: the step compares its own moment with the end, so
        // the last alarm is the one on that date.
        WeekdaySeriesCase{"MondaysArmedPastUntilADate",
                          "0100000",
                          Ticks(2024, 6, 10),
                          Ticks(2024, 6, 3, 8),
                          {{Ticks(2024, 6, 5, 10), TRUE, Ticks(2024, 6, 10, 8)},
                           {Ticks(2024, 6, 10, 8), FALSE, Ticks(2024, 6, 17, 8)}}}),
    testing_support::CaseName{});

// Runs the advances of one arming on a frozen clock.
class AdvanceTest : public testing::Test {
 protected:
  // Frozen at the same moment as kJune1. Tests in which the current time matters move it with
  // `Set` before they advance.
  FrozenClock m_clock{Ticks(2024, 6, 1, 8)};
};

// The count is the number of repeats after the first alarm: 3 gives alarms at 08:00, 09:00, 10:00
// and 11:00.
TEST_F(AdvanceTest, CountThreeGivesFourAlarms) {
  REPEAT_PARMS p = With(Interval(0, 1, 0, 0, 0), [](auto& r) { r.nRepeatCount = 3; });
  FILETIME alarm = platform::FromTicks(kJune1);
  for (std::int32_t left = 2; left >= 0; --left) {
    ASSERT_EQ(AdvanceAlarm(p, alarm), TRUE);
    EXPECT_EQ(p.nRepeatCount, left);
  }
  EXPECT_EQ(platform::ToTicks(alarm), kJune1 + 3 * 3'600 * platform::kTicksPerSecond);
  // With the count used up the advance refuses. It must leave the time at 11:00 and the count at
  // 0; a count that went on to -1 would turn the record into an invalid one.
  EXPECT_EQ(AdvanceAlarm(p, alarm), FALSE);
  EXPECT_EQ(platform::ToTicks(alarm), kJune1 + 3 * 3'600 * platform::kTicksPerSecond);
  EXPECT_EQ(p.nRepeatCount, 0);
}

TEST_F(AdvanceTest, ForeverKeepsTheCountForEveryRule) {
  const REPEAT_PARMS rules[] = {Interval(1, 0, 0, 0, 0), DayOfMonth(1), Weekdays("0100000")};
  // Each rule is copied out of the array, so changes made by the advances stay within its own
  // pass.
  for (REPEAT_PARMS p : rules) {
    p.bForever = 1;
    p.nRepeatCount = 5;
    FILETIME alarm = platform::FromTicks(kJune1);
    // Twenty advances are well past the count of 5, so a rule that used up its count despite the
    // forever flag would stop within the loop. The clock stays on 1 June while the alarm runs
    // ahead of it, which is harmless as no end date is set.
    for (int i = 0; i < 20; ++i) {
      const std::uint64_t before = platform::ToTicks(alarm);
      ASSERT_EQ(AdvanceAlarm(p, alarm), TRUE) << "rule " << p.nRepeatType << " advance " << i;
      EXPECT_GT(platform::ToTicks(alarm), before) << "rule " << p.nRepeatType;
    }
    EXPECT_EQ(p.nRepeatCount, 5) << "rule " << p.nRepeatType;
  }
}

TEST_F(AdvanceTest, EndDateDecidesByNowAndLeavesTheNextTime) {
  REPEAT_PARMS p = Interval(1, 0, 0, 0, 0);
  // The end is midnight at the start of 3 June. The advance on 2 June at 08:00 is still before it
  // and sets up the alarm of 3 June at 08:00, which thus lies after the end. The advance on 3 June
  // finds the end reached and returns FALSE, yet the time has already moved to 4 June.
  p.ftUntil = platform::FromTicks(Ticks(2024, 6, 3, 0));
  FILETIME alarm = platform::FromTicks(kJune1);
  for (WORD day = 1; day <= 3; ++day) {
    m_clock.Set(Ticks(2024, 6, day, 8));  // each advance runs right after its alarm
    EXPECT_EQ(AdvanceAlarm(p, alarm), day < 3 ? TRUE : FALSE) << "after the alarm of June " << day;
    EXPECT_EQ(platform::ToTicks(alarm), Ticks(2024, 6, day + 1, 8));
    // While an end date is set, an advance does not use up the count. The count must still be
    // above zero, as the EndDateWithoutCount case shows.
    EXPECT_EQ(p.nRepeatCount, 1);
  }
}

TEST_F(AdvanceTest, EndDateOutweighsForever) {
  REPEAT_PARMS p = With(Interval(1, 0, 0, 0, 0), [](auto& r) { r.bForever = 1; });
  p.ftUntil = platform::FromTicks(Ticks(2024, 6, 1, 8));  // now is not earlier: the end
  FILETIME alarm = platform::FromTicks(kJune1);
  // A current time equal to the end counts as reached, and the forever flag does not override
  // that. The alarm time still moves on by a day, unlike in the AdvanceStopsTest cases, where a
  // refusal changes nothing.
  EXPECT_EQ(AdvanceAlarm(p, alarm), FALSE);
  EXPECT_EQ(platform::ToTicks(alarm), kJune1 + kDay);
}

struct StopCase {
  const char* name;
  REPEAT_PARMS parms;
  std::uint64_t from;
};

// Covers the refusals that come without a step: the record does not ask for a repeat, or the next
// time cannot be represented. Both the alarm time and the record must come back unchanged.
class AdvanceStopsTest : public testing::TestWithParam<StopCase> {};

TEST_P(AdvanceStopsTest, GivesZeroAndChangesNothing) {
  FrozenClock clock(Ticks(2024, 6, 1, 8));
  REPEAT_PARMS p = GetParam().parms;
  const REPEAT_PARMS before = p;
  FILETIME alarm = platform::FromTicks(GetParam().from);
  EXPECT_EQ(AdvanceAlarm(p, alarm), FALSE);
  EXPECT_EQ(platform::ToTicks(alarm), GetParam().from);
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AdvanceStopsTest,
    testing::Values(
        StopCase{"Off", With(REPEAT_PARMS{}, [](auto& p) { p.nRepeatCount = 3; }), kJune1},
        StopCase{"OffAllZeros", REPEAT_PARMS{}, kJune1},
        StopCase{"UnknownRuleFiresOnce",
                 With(Interval(1, 0, 0, 0, 0),
                      [](auto& p) {
                        p.nRepeatType = 9;
                        // The record also holds a valid one-day interval and the forever flag, to
                        // show that neither makes an unknown rule repeat.
                        p.bForever = 1;
                      }),
                 kJune1},
        StopCase{"EndDateWithoutCount",
                 With(Interval(1, 0, 0, 0, 0),
                      [](auto& p) {
                        p.nRepeatCount = 0;
                        // The end lies years after the frozen clock, so it is not what stops the
                        // series; the zero count is.
                        p.ftUntil = platform::FromTicks(Ticks(2030, 1, 1));
                      }),
                 kJune1},
        StopCase{"IntervalPastTheCalendar",
                 With(Interval(1, 0, 0, 0, 0), [](auto& p) { p.bForever = 1; }),
                 kEndTicks - 10'000},
        StopCase{"DayOfMonthFromBeyondTheCalendar",
                 With(DayOfMonth(1), [](auto& p) { p.bForever = 1; }), kEndTicks + 5},
        StopCase{"DayOfMonthPastTheCalendar", With(DayOfMonth(1), [](auto& p) { p.bForever = 1; }),
                 Ticks(30827, 12, 2, 12)},
        StopCase{"WeekdayPastTheCalendar",
                 With(Weekdays("1000000"), [](auto& p) { p.bForever = 1; }),
                 std::numeric_limits<std::uint64_t>::max() - kDay}),
    testing_support::CaseName{});

// An alarm long past is not moved straight to the first date after now. From 31 January the first
// advance gives 31 March and the second 31 May, both still before the clock's 1 June, and each
// uses one of the two repeats.
TEST_F(AdvanceTest, PastAlarmMovesOneStepPerAdvance) {
  REPEAT_PARMS p = With(DayOfMonth(31), [](auto& r) { r.nRepeatCount = 2; });
  FILETIME alarm = platform::FromTicks(Ticks(2024, 1, 31, 8));  // months before now
  ASSERT_EQ(AdvanceAlarm(p, alarm), TRUE);
  EXPECT_EQ(platform::ToTicks(alarm), Ticks(2024, 3, 31, 8));
  ASSERT_EQ(AdvanceAlarm(p, alarm), TRUE);
  EXPECT_EQ(platform::ToTicks(alarm), Ticks(2024, 5, 31, 8));
  EXPECT_EQ(p.nRepeatCount, 0);
}

// Starting on a Wednesday that is not itself enabled, the series joins the enabled days at Friday
// 7 June and then crosses the week's end to Monday 10 June, keeping 09:00 throughout.
TEST_F(AdvanceTest, WeekdayRuleOnTimeGoesToTheNextEnabledDay) {
  REPEAT_PARMS p = With(Weekdays("0100010"), [](auto& r) { r.bForever = 1; });
  m_clock.Set(Ticks(2024, 6, 5, 9));  // Wednesday: Friday is 2 days on
  FILETIME alarm = platform::FromTicks(Ticks(2024, 6, 5, 9));
  ASSERT_EQ(AdvanceAlarm(p, alarm), TRUE);
  EXPECT_EQ(platform::ToTicks(alarm), Ticks(2024, 6, 7, 9));
  m_clock.Set(Ticks(2024, 6, 7, 9));  // Friday: Monday is 3 days on
  ASSERT_EQ(AdvanceAlarm(p, alarm), TRUE);
  EXPECT_EQ(platform::ToTicks(alarm), Ticks(2024, 6, 10, 9));
}

}  // namespace
