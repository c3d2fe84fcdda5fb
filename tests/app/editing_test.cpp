// Editing the repeat settings as a person does, on the controls of either backend: the rule and
// end-condition buttons, the count rule, the end date, the edits read back on losing the focus,
// the up-down controls, and whole repeating series set from the dialog.
#include <cstring>
#include <string>

#include "app_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"

namespace {

using app_test::DemoDialogTest;
using app_test::Key;
using app_test::LogLines;
using app_test::RunUntil;
using app_test::Ticks;
using app_test::Time;
using namespace std::chrono_literals;

// The day of `st` at midnight.
SYSTEMTIME Midnight(const SYSTEMTIME& st) {
  return Time(st.wYear, st.wMonth, st.wDay);
}

class EditingTest : public DemoDialogTest {
 protected:
  void SetUp() override {
    DemoDialogTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    // The end conditions are editable under any rule but "Repeat Off".
    Click(IDC_REPEAT_INTERVAL);
  }

  // The value the end-date picker holds, as its own call reports it.
  SYSTEMTIME Picker() const {
    SYSTEMTIME held{};
    m_dlg.m_ctlUntilDate.GetTime(&held);
    return held;
  }

  // Sets the end-date picker to `held` (which tells the dialog nothing), then changes it as the
  // user does: a click into its first field and Down. Returns what the picker holds then, the
  // date the user chose with the time of day `held` had. Every field of `held` is two digits or
  // more wide, so that the click lands on the first one whatever the order of the fields.
  SYSTEMTIME ChangeUntilDate(const SYSTEMTIME& held) {
    EXPECT_TRUE(m_dlg.m_ctlUntilDate.SetTime(&held));
    ClickAt(IDC_UNTIL_DATE, 0.08);
    EXPECT_TRUE(RunUntil([&] { return FocusedId() == IDC_UNTIL_DATE; }));
    Press(Key::kDown);
    const SYSTEMTIME chosen = Picker();
    EXPECT_NE(Ticks(Midnight(chosen)), Ticks(Midnight(held))) << "Down changed no field";
    EXPECT_EQ(Ticks(chosen) - Ticks(Midnight(chosen)), Ticks(held) - Ticks(Midnight(held)))
        << "the picker lost its time of day";
    return chosen;
  }
  std::uint64_t Until() const { return platform::ToTicks(m_dlg.m_Repeat.ftUntil); }
};

// "Repeat N Times" reads the count edit by the count rule; the edit keeps its text.
struct CountCase {
  const char* name;
  const char* text;
  int count;
};

// Names the case in test listings and failure messages.
const CountCase kCountCases[] = {
    {"Zero", "0", 1}, {"One", "1", 1}, {"Empty", "", 1}, {"Seven", "7", 7}, {"Large", "999", 999}};

class CountRuleTest : public EditingTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountRuleTest, RepeatNTimesAppliesTheCountRule) {
  m_dlg.SetDlgItemText(IDC_COUNT, GetParam().text);
  Click(IDC_REPEAT_N_TIMES);
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, GetParam().count);
  EXPECT_EQ(m_dlg.m_Repeat.bForever, 0);
  EXPECT_EQ(Until(), 0U);
  EXPECT_EQ(m_dlg.m_nEndRadio, 1);
  EXPECT_EQ(Text(IDC_COUNT), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountRuleTest, ::testing::ValuesIn(kCountCases),
                         testing_support::CaseName{});

TEST_F(EditingTest, NegativeCountPassesTheCountRuleUnchanged) {
  m_dlg.SetDlgItemText(IDC_COUNT, "-3");
  Click(IDC_REPEAT_FOREVER);
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, -3);
  EXPECT_EQ(m_dlg.m_Repeat.bForever, 1);
}

TEST_F(EditingTest, ZeroCountTypedReachesTheRecordAndSetAlarmRefusesIt) {
  Enter(IDC_SECONDS, "1");
  Click(IDC_REPEAT_N_TIMES);
  Enter(IDC_COUNT, "0");
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 0);

  PickAlarm(Time(2099, 3, 2, 7, 30, 15));
  platform::ui::test::MessageBoxCloser boxes;
  Click(IDC_SET_ALARM);
  ASSERT_EQ(boxes.Shown().size(), 1U);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
}

TEST_F(EditingTest, EndDateChangeUnderForeverStoresMidnight) {
  const SYSTEMTIME chosen = ChangeUntilDate(Time(2030, 11, 15, 13, 45, 10));
  EXPECT_EQ(Until(), Ticks(Midnight(chosen)));
  EXPECT_EQ(m_dlg.m_Repeat.bForever, 1);
  EXPECT_EQ(m_dlg.m_nEndRadio, 0);
  EXPECT_TRUE(Checked(IDC_REPEAT_FOREVER));
}

TEST_F(EditingTest, ForeverAndNTimesClearTheEndDate) {
  WORD day = 15;
  for (int id : {IDC_REPEAT_FOREVER, IDC_REPEAT_N_TIMES}) {
    ChangeUntilDate(Time(2030, 11, day++, 13, 45, 10));
    ASSERT_NE(Until(), 0U);
    Click(id);
    EXPECT_EQ(Until(), 0U) << "button " << id;
  }
}

TEST_F(EditingTest, RepeatUntilAfterARefreshYieldsTheMidnightOfTheChosenDay) {
  const SYSTEMTIME chosen = ChangeUntilDate(Time(2030, 11, 15, 13, 45, 10));
  // Any refresh sets the picker from the record.
  Click(IDC_REPEAT_INTERVAL);
  Click(IDC_REPEAT_UNTIL);
  EXPECT_EQ(Until(), Ticks(Midnight(chosen)));
  EXPECT_EQ(m_dlg.m_Repeat.bForever, 0);
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 1);
  EXPECT_EQ(m_dlg.m_nEndRadio, 2);
}

TEST_F(EditingTest, RepeatUntilBeforeARefreshYieldsThePickersTimeOfDay) {
  // The picker shows a date only and still holds the time of day it had before the change.
  const SYSTEMTIME held = ChangeUntilDate(Time(2030, 11, 15, 13, 45, 10));
  ASSERT_EQ(held.wHour, 13);
  ASSERT_EQ(held.wMinute, 45);
  ASSERT_EQ(held.wSecond, 10);
  Click(IDC_REPEAT_UNTIL);
  EXPECT_EQ(Until(), Ticks(held));
  EXPECT_NE(Until(), Ticks(Midnight(held)));
  EXPECT_EQ(m_dlg.m_nEndRadio, 2);
}

TEST_F(EditingTest, HoursAboveTheUpDownRangeAreKeptAndRefusedOnlyBySetAlarm) {
  Enter(IDC_HOURS, "25");
  EXPECT_EQ(m_dlg.m_Repeat.nHours, 25);
  Click(IDC_REPEAT_WEEKDAY);
  Click(IDC_REPEAT_INTERVAL);
  EXPECT_EQ(Text(IDC_HOURS), "25");
  EXPECT_EQ(m_dlg.m_Repeat.nHours, 25);

  PickAlarm(Time(2099, 3, 2, 7, 30, 15));
  platform::ui::test::MessageBoxCloser boxes;
  Click(IDC_SET_ALARM);
  EXPECT_EQ(boxes.Shown().size(), 1U);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
}

TEST_F(EditingTest, SwitchingRulesKeepsTheOtherRulesValues) {
  Enter(IDC_DAYS, "2");
  Enter(IDC_HOURS, "3");
  Enter(IDC_MINUTES, "4");
  Enter(IDC_SECONDS, "5");
  Enter(IDC_MILLISECONDS, "6");
  Click(IDC_REPEAT_DAY_OF_MONTH);
  Enter(IDC_DAY_OF_MONTH, "17");
  Click(IDC_REPEAT_WEEKDAY);
  Click(IDC_TUE);
  Click(IDC_SAT);
  Click(IDC_REPEAT_INTERVAL);

  const struct {
    int id;
    const char* text;
  } shown[] = {{IDC_DAYS, "2"},    {IDC_HOURS, "3"},        {IDC_MINUTES, "4"},
               {IDC_SECONDS, "5"}, {IDC_MILLISECONDS, "6"}, {IDC_DAY_OF_MONTH, "17"}};
  for (const auto& edit : shown) {
    EXPECT_EQ(Text(edit.id), edit.text) << "edit " << edit.id;
  }
  const int weekdays[7] = {0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(m_dlg.m_Repeat.bWeekDays, weekdays, sizeof weekdays), 0);
  EXPECT_TRUE(Checked(IDC_TUE));
  EXPECT_TRUE(Checked(IDC_SAT));
  EXPECT_EQ(m_dlg.m_Repeat.nDayOfMonth, 17);
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, REPEAT_INTERVAL);
}

TEST_F(EditingTest, WeekdayBoxesSetAndClearTheirFlags) {
  Click(IDC_REPEAT_WEEKDAY);
  for (int day = 0; day < 7; ++day) {
    Click(IDC_SUN + day);
    EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[day], 1) << "day " << day;
  }
  Click(IDC_WED);
  EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[3], 0);
  EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[2], 1);
}

// Each up-down stops at its bounds, and every step reaches the record through the scroll
// handler, which reads all seven edits.
struct SpinCase {
  const char* name;
  int rule;  // the rule that enables the up-down
  int edit;
  int lower, upper;
  int REPEAT_PARMS::*field;
};

// Names the case in test listings and failure messages.
const SpinCase kSpinCases[] = {
    {"Count", IDC_REPEAT_INTERVAL, IDC_COUNT, 1, 999, &REPEAT_PARMS::nRepeatCount},
    {"Days", IDC_REPEAT_INTERVAL, IDC_DAYS, 0, 365, &REPEAT_PARMS::nDays},
    {"Hours", IDC_REPEAT_INTERVAL, IDC_HOURS, 0, 24, &REPEAT_PARMS::nHours},
    {"Minutes", IDC_REPEAT_INTERVAL, IDC_MINUTES, 0, 60, &REPEAT_PARMS::nMinutes},
    {"Seconds", IDC_REPEAT_INTERVAL, IDC_SECONDS, 0, 60, &REPEAT_PARMS::nSeconds},
    {"Milliseconds", IDC_REPEAT_INTERVAL, IDC_MILLISECONDS, 0, 999, &REPEAT_PARMS::nMilliseconds},
    {"DayOfMonth", IDC_REPEAT_DAY_OF_MONTH, IDC_DAY_OF_MONTH, 1, 31, &REPEAT_PARMS::nDayOfMonth},
};

class SpinTest : public EditingTest, public ::testing::WithParamInterface<SpinCase> {
 protected:
  // Presses an arrow key in the buddy edit, which has the focus; the up-down turns it into a step.
  void Step(Key key) {
    ASSERT_EQ(FocusedId(), GetParam().edit);
    Press(key);
  }
  int Field() const { return m_dlg.m_Repeat.*(GetParam().field); }
};

TEST_P(SpinTest, StopsAtItsBoundsAndEveryStepReachesTheRecord) {
  const SpinCase& spin = GetParam();
  Click(spin.rule);

  Type(spin.edit, std::to_string(spin.upper - 1));
  // A value typed elsewhere and not read back yet: the scroll handler reads it too.
  const int other = spin.edit == IDC_SECONDS ? IDC_MINUTES : IDC_SECONDS;
  m_dlg.SetDlgItemText(other, "9");
  Step(Key::kUp);
  EXPECT_EQ(Text(spin.edit), std::to_string(spin.upper));
  EXPECT_EQ(Field(), spin.upper);
  EXPECT_EQ(other == IDC_SECONDS ? m_dlg.m_Repeat.nSeconds : m_dlg.m_Repeat.nMinutes, 9);
  Step(Key::kUp);
  EXPECT_EQ(Text(spin.edit), std::to_string(spin.upper));
  EXPECT_EQ(Field(), spin.upper);

  Type(spin.edit, std::to_string(spin.lower + 1));
  Step(Key::kDown);
  EXPECT_EQ(Text(spin.edit), std::to_string(spin.lower));
  EXPECT_EQ(Field(), spin.lower);
  Step(Key::kDown);
  EXPECT_EQ(Text(spin.edit), std::to_string(spin.lower));
  EXPECT_EQ(Field(), spin.lower);
}

INSTANTIATE_TEST_SUITE_P(UpDowns, SpinTest, ::testing::ValuesIn(kSpinCases),
                         testing_support::CaseName{});

TEST_F(EditingTest, UpDownArrowsStepTheirBuddy) {
  // The upper arrow is the upper half of the up-down, the lower arrow the lower half.
  ClickAt(IDC_HOURS_SPIN, 0.5, 0.25);
  ClickAt(IDC_HOURS_SPIN, 0.5, 0.25);
  EXPECT_EQ(Text(IDC_HOURS), "2");
  EXPECT_EQ(m_dlg.m_Repeat.nHours, 2);
  ClickAt(IDC_HOURS_SPIN, 0.5, 0.75);
  EXPECT_EQ(Text(IDC_HOURS), "1");
  EXPECT_EQ(m_dlg.m_Repeat.nHours, 1);
}

TEST_F(EditingTest, EditsTakeDigitsOnly) {
  Enter(IDC_DAYS, "1a2-");
  EXPECT_EQ(Text(IDC_DAYS), "12");
  EXPECT_EQ(m_dlg.m_Repeat.nDays, 12);
}

// --- Whole series set from the dialog ------------------------------------------------------

TEST_F(EditingTest, IntervalSeriesWritesThreeLinesASecondApartThenReenables) {
  Enter(IDC_SECONDS, "1");
  Enter(IDC_COUNT, "2");
  Click(IDC_REPEAT_N_TIMES);
  ASSERT_EQ(m_dlg.m_Repeat.nRepeatCount, 2);

  // A whole second just ahead, so that the three alarms fall on whole seconds.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  SYSTEMTIME first{};
  const FILETIME ahead = platform::FromTicks(Ticks(now) + 2 * platform::kTicksPerSecond);
  FileTimeToSystemTime(&ahead, &first);
  PickAlarm(first);
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());

  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 3; }, 15s));
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_SET_ALARM) && Enabled(IDC_SECONDS); }, 5s));
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(LogLines().size(), 3U);
  const auto calls = m_beeps.Calls();
  for (std::size_t i = 1; i < calls.size(); ++i) {
    const auto gap = calls[i].when - calls[i - 1].when;
    EXPECT_GT(gap, 500ms) << "alarm " << i;
    EXPECT_LT(gap, 1500ms) << "alarm " << i;
  }
  // The dialog's record is ready for the next "Set Alarm".
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 2);
  EXPECT_EQ(Text(IDC_COUNT), "2");
}

// A series armed in the past fires once at once and moves on to its next time by its rule.
class SeriesTest : public EditingTest {};

TEST_F(SeriesTest, WeekdaySeriesShowsTheNextMatchingDay) {
  // Now is Tuesday 7 May 2024 12:00; the alarm was this morning at 08:00, every Monday.
  testing_support::FrozenClock clock(Time(2024, 5, 7, 12, 0, 0));
  Click(IDC_REPEAT_WEEKDAY);
  Click(IDC_MON);
  PickAlarm(Time(2024, 5, 7, 8, 0, 0));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_NEXT_ALARM) == "05/13/2024 08:00:00"; }))
      << Text(IDC_NEXT_ALARM);
  EXPECT_EQ(Text(IDC_STATUS), "Armed");
  EXPECT_EQ(LogLines().size(), 1U);
}

TEST_F(SeriesTest, DayOfMonthSeriesShowsTheNextMatchingDay) {
  testing_support::FrozenClock clock(Time(2024, 5, 7, 12, 0, 0));
  Click(IDC_REPEAT_DAY_OF_MONTH);
  Enter(IDC_DAY_OF_MONTH, "20");
  PickAlarm(Time(2024, 5, 6, 8, 0, 0));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_NEXT_ALARM) == "05/20/2024 08:00:00"; }));
  EXPECT_EQ(Text(IDC_STATUS), "Armed");
}

}  // namespace
