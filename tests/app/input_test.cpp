// The dialog driven only by input events, as a person drives it: every click goes to the control
// really under the point and every key to the control that has the focus, on either backend. The
// clock stands still at Tuesday 7 May 2024 14:05:09, so that the calendar, the pickers and the
// armed times are known.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/wait_until.h"

namespace app_test {
namespace {

const SYSTEMTIME kNow = Time(2024, 5, 7, 14, 5, 9);

// The date and time fields of a tick time, for comparing armed times.
std::string Format(FILETIME ft) {
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay,
                st.wHour, st.wMinute, st.wSecond);
  return text;
}

// The same to the millisecond.
std::string FormatExactly(FILETIME ft) {
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  char milliseconds[8];
  std::snprintf(milliseconds, sizeof milliseconds, ".%03d", st.wMilliseconds);
  return Format(ft) + milliseconds;
}

class InputTest : public DemoDialogTest {
 protected:
  // Clicks a picker at its first field, which gets the focus.
  void ClickFirstField(int id) {
    ASSERT_TRUE(ClickAt(id, 0.05, 0.5));
    ASSERT_TRUE(RunUntil([&] { return FocusedId() == id; }, 5s)) << "control " << id;
  }

  // Tabs on until control `id` has the focus, as a person reaches a control by the keyboard.
  void TabTo(int id) {
    for (int presses = 0; presses < 60 && FocusedId() != id; ++presses) {
      const int from = FocusedId();
      Press(Key::kTab);
      ASSERT_TRUE(RunUntil([&] { return FocusedId() != from; }))
          << "Tab left the focus on " << from;
    }
    ASSERT_EQ(FocusedId(), id) << "Tab never reached control " << id;
  }

  // The date the calendar has selected, as text.
  std::string AlarmDate() const {
    SYSTEMTIME st{};
    m_dlg.m_ctlAlarmDate.GetCurSel(&st);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
  }

  // The text the picker `id` shows for `st`, read back from the picker itself; the picker is
  // left showing what it showed before.
  std::string ShownFor(CDateTimeCtrl& picker, int id, const SYSTEMTIME& st) {
    SYSTEMTIME before{};
    picker.GetTime(&before);
    EXPECT_TRUE(picker.SetTime(&st));
    const std::string shown = Text(id);
    EXPECT_TRUE(picker.SetTime(&before));
    return shown;
  }

  // Types `text` over edit `id`'s content after a click left of its middle. The edit was just
  // entered with a click at its middle: a second press there so soon would be a double click,
  // and an edit takes the focus from a single press only.
  void TypeAgain(int id, std::string_view text) { Type(id, text, 0.2); }

  const CWnd& Item(int id) const { return *m_dlg.GetDlgItem(id); }

  testing_support::FrozenClock m_clock{kNow};
};

TEST_F(InputTest, ClickedDayOfTheNextMonthIsTheDateSetAlarmArms) {
  ASSERT_TRUE(platform::ui::test::ClickMonthArrow(Item(IDC_ALARM_DATE),
                                                  platform::ui::test::MonthArrow::kNext));
  ASSERT_TRUE(platform::ui::test::ClickCalendarDay(Item(IDC_ALARM_DATE), 15));
  EXPECT_EQ(AlarmDate(), "2024-06-15");
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(Format(m_dlg.m_Alarm.GetAlarmTime()), "2024-06-15 14:05:09");
}

// Each arrow turns the page by a month: the 15th clicked then is the 15th of that month.
TEST_F(InputTest, CalendarMonthArrowsTurnThePage) {
  using platform::ui::test::MonthArrow;
  const struct {
    MonthArrow arrow;
    const char* date;
  } steps[] = {{MonthArrow::kPrevious, "2024-04-15"},
               {MonthArrow::kPrevious, "2024-03-15"},
               {MonthArrow::kNext, "2024-04-15"},
               {MonthArrow::kNext, "2024-05-15"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(platform::ui::test::ClickMonthArrow(Item(IDC_ALARM_DATE), step.arrow))
        << "to " << step.date;
    ASSERT_TRUE(platform::ui::test::ClickCalendarDay(Item(IDC_ALARM_DATE), 15))
        << "to " << step.date;
    EXPECT_EQ(AlarmDate(), step.date);
  }
}

// A click on each rule enables its own group; a click on each end condition selects it.
TEST_F(InputTest, RadioClicksSelectAndEnable) {
  const struct {
    int radio;
    int index;
    int enabledControl;   // enabled under this rule only
    int disabledControl;  // disabled under this rule
  } rules[] = {
      {IDC_REPEAT_INTERVAL, 1, IDC_SECONDS, IDC_DAY_OF_MONTH},
      {IDC_REPEAT_DAY_OF_MONTH, 2, IDC_DAY_OF_MONTH, IDC_SUN},
      {IDC_REPEAT_WEEKDAY, 3, IDC_SAT, IDC_HOURS},
      {IDC_REPEAT_OFF, 0, IDC_SET_ALARM, IDC_COUNT},
  };
  for (const auto& rule : rules) {
    ClickAt(rule.radio);
    EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, rule.index) << "radio " << rule.radio;
    EXPECT_TRUE(Checked(rule.radio)) << "radio " << rule.radio;
    EXPECT_TRUE(Enabled(rule.enabledControl)) << "radio " << rule.radio;
    EXPECT_FALSE(Enabled(rule.disabledControl)) << "radio " << rule.radio;
  }
  ClickAt(IDC_REPEAT_INTERVAL);
  const struct {
    int radio;
    int index;
  } ends[] = {{IDC_REPEAT_N_TIMES, 1}, {IDC_REPEAT_UNTIL, 2}, {IDC_REPEAT_FOREVER, 0}};
  for (const auto& end : ends) {
    ClickAt(end.radio);
    EXPECT_EQ(m_dlg.m_nEndRadio, end.index) << "radio " << end.radio;
    EXPECT_TRUE(Checked(end.radio)) << "radio " << end.radio;
  }
}

// Each weekday box takes a click anywhere in its box: its last column of pixels, the top row
// near its right end, its last row.
TEST_F(InputTest, CheckBoxesTakeAClickOverTheirWholeBox) {
  ClickAt(IDC_REPEAT_WEEKDAY);
  const struct { double fx, fy; } points[] = {{0.99, 0.5}, {0.96, 0.0}, {0.5, 0.99}};
  for (int day = 0; day < 7; ++day) {
    int expected = 0;
    for (const auto& point : points) {
      EXPECT_TRUE(ClickAt(IDC_SUN + day, point.fx, point.fy)) << "day " << day;
      expected = 1 - expected;
      EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[day], expected)
          << "day " << day << " at " << point.fx << "," << point.fy;
    }
  }
}

TEST_F(InputTest, WeekdayClicksSetAndClearTheRecord) {
  ClickAt(IDC_REPEAT_WEEKDAY);
  for (int day = 0; day < 7; ++day) {
    ClickAt(IDC_SUN + day);
    EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[day], 1) << "day " << day;
  }
  for (int day = 0; day < 7; ++day) {
    ClickAt(IDC_SUN + day);
    EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[day], 0) << "day " << day;
  }
}

// One case of an up-down's arrows clicked under the mouse: the buddy is entered first, then the
// arrows are clicked in order; the buddy shows the value and the record holds it.
struct UpDownCase {
  const char* name;
  int rule;  // the radio that enables the up-down
  int spin;
  int buddy;
  const char* start;   // entered into the buddy first
  const char* arrows;  // 'u' the upper arrow, 'd' the lower
  std::int32_t REPEAT_PARMS::*field;
  int expected;  // shown by the buddy and held by the record
};

class UpDownClickTest : public InputTest, public ::testing::WithParamInterface<UpDownCase> {};

// Each bound case clicks once more than the range allows, then back: a step past the bound would
// end one further off, a wrap at the other end.
const UpDownCase kUpDownCases[] = {
    {"Count_down_stops_at_1", IDC_REPEAT_INTERVAL, IDC_COUNT_SPIN, IDC_COUNT, "3", "dddu",
     &REPEAT_PARMS::nRepeatCount, 2},
    {"Count_up_stops_at_999", IDC_REPEAT_INTERVAL, IDC_COUNT_SPIN, IDC_COUNT, "997", "uuud",
     &REPEAT_PARMS::nRepeatCount, 998},
    {"Days_down_stops_at_0", IDC_REPEAT_INTERVAL, IDC_DAYS_SPIN, IDC_DAYS, "2", "dddu",
     &REPEAT_PARMS::nDays, 1},
    {"Days_up_stops_at_365", IDC_REPEAT_INTERVAL, IDC_DAYS_SPIN, IDC_DAYS, "363", "uuud",
     &REPEAT_PARMS::nDays, 364},
    {"Hours_down_stops_at_0", IDC_REPEAT_INTERVAL, IDC_HOURS_SPIN, IDC_HOURS, "2", "dddu",
     &REPEAT_PARMS::nHours, 1},
    {"Hours_up_stops_at_24", IDC_REPEAT_INTERVAL, IDC_HOURS_SPIN, IDC_HOURS, "22", "uuud",
     &REPEAT_PARMS::nHours, 23},
    {"Minutes_from_0_up_three_down_one", IDC_REPEAT_INTERVAL, IDC_MINUTES_SPIN, IDC_MINUTES, "0",
     "uuud", &REPEAT_PARMS::nMinutes, 2},
    {"Minutes_down_stops_at_0", IDC_REPEAT_INTERVAL, IDC_MINUTES_SPIN, IDC_MINUTES, "2", "dddu",
     &REPEAT_PARMS::nMinutes, 1},
    {"Minutes_up_stops_at_60", IDC_REPEAT_INTERVAL, IDC_MINUTES_SPIN, IDC_MINUTES, "58", "uuud",
     &REPEAT_PARMS::nMinutes, 59},
    {"Seconds_down_stops_at_0", IDC_REPEAT_INTERVAL, IDC_SECONDS_SPIN, IDC_SECONDS, "2", "dddu",
     &REPEAT_PARMS::nSeconds, 1},
    {"Seconds_up_stops_at_60", IDC_REPEAT_INTERVAL, IDC_SECONDS_SPIN, IDC_SECONDS, "58", "uuud",
     &REPEAT_PARMS::nSeconds, 59},
    {"Milliseconds_down_stops_at_0", IDC_REPEAT_INTERVAL, IDC_MILLISECONDS_SPIN, IDC_MILLISECONDS,
     "2", "dddu", &REPEAT_PARMS::nMilliseconds, 1},
    {"Milliseconds_up_stops_at_999", IDC_REPEAT_INTERVAL, IDC_MILLISECONDS_SPIN, IDC_MILLISECONDS,
     "997", "uuud", &REPEAT_PARMS::nMilliseconds, 998},
    {"Day_of_month_down_stops_at_1", IDC_REPEAT_DAY_OF_MONTH, IDC_DAY_OF_MONTH_SPIN,
     IDC_DAY_OF_MONTH, "3", "dddu", &REPEAT_PARMS::nDayOfMonth, 2},
    {"Day_of_month_up_stops_at_31", IDC_REPEAT_DAY_OF_MONTH, IDC_DAY_OF_MONTH_SPIN,
     IDC_DAY_OF_MONTH, "29", "uuud", &REPEAT_PARMS::nDayOfMonth, 30},
};

TEST_P(UpDownClickTest, ArrowsStepTheBuddyAndTheRecordWithinTheRange) {
  const UpDownCase& c = GetParam();
  ClickAt(c.rule);
  ASSERT_TRUE(Enabled(c.spin));
  Enter(c.buddy, c.start);
  for (const char* arrow = c.arrows; *arrow != '\0'; ++arrow) {
    // The middle of the upper or the lower half.
    ClickAt(c.spin, 0.5, *arrow == 'u' ? 0.25 : 0.75);
  }
  EXPECT_EQ(Text(c.buddy), std::to_string(c.expected));
  EXPECT_EQ(m_dlg.m_Repeat.*c.field, c.expected);
}

INSTANTIATE_TEST_SUITE_P(EveryUpDown, UpDownClickTest, ::testing::ValuesIn(kUpDownCases),
                         testing_support::CaseName{});

TEST_F(InputTest, UntilDateDropDownTakesAClickedDay) {
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_UNTIL);
  // The drop-down opens on the picker's month: with the clock stood still, the library's today.
  SYSTEMTIME before{};
  m_dlg.m_ctlUntilDate.GetTime(&before);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%04d-%02d-15", before.wYear % 10000,
                before.wMonth % 100);
  // The drop-down arrow is at the picker's right end.
  ClickAt(IDC_UNTIL_DATE, 0.95, 0.5);
  ASSERT_TRUE(RunUntil([&] { return platform::ui::test::DropDownOpen(Item(IDC_UNTIL_DATE)); }, 5s));
  ASSERT_TRUE(platform::ui::test::ClickCalendarDay(Item(IDC_UNTIL_DATE), 15));
  ASSERT_TRUE(
      RunUntil([&] { return !platform::ui::test::DropDownOpen(Item(IDC_UNTIL_DATE)); }, 5s));
  EXPECT_EQ(Format(m_dlg.m_Repeat.ftUntil).substr(0, 10), expected);
}

TEST_F(InputTest, AWholeTypedTimeIsTheTimeSetAlarmArms) {
  if (platform::ui::test::UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker does not move to the next field when one is typed "
                    "full or a separator is typed";
  }
  // What the user types is what the picker shows for that time.
  const std::string typed =
      ShownFor(m_dlg.m_ctlAlarmTime, IDC_ALARM_TIME, Time(2024, 5, 7, 16, 45, 15));
  ClickFirstField(IDC_ALARM_TIME);
  TypeText(typed);
  EXPECT_EQ(FocusedId(), IDC_ALARM_TIME) << "keys left the picker";
  SYSTEMTIME shown{};
  m_dlg.m_ctlAlarmTime.GetTime(&shown);
  EXPECT_EQ(shown.wHour * 10000 + shown.wMinute * 100 + shown.wSecond, 164515) << "typed " << typed;
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(Format(m_dlg.m_Alarm.GetAlarmTime()), "2024-05-07 16:45:15");
}

TEST_F(InputTest, AWholeTypedDateIsTheEndDate) {
  if (platform::ui::test::UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker does not move to the next field when one is typed "
                    "full or a separator is typed";
  }
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_UNTIL);
  const std::string days = Text(IDC_DAYS);
  // What the user types is what the picker shows for that date.
  const std::string typed = ShownFor(m_dlg.m_ctlUntilDate, IDC_UNTIL_DATE, Time(2030, 1, 5));
  ClickFirstField(IDC_UNTIL_DATE);
  TypeText(typed);
  EXPECT_EQ(FocusedId(), IDC_UNTIL_DATE) << "keys left the picker";
  SYSTEMTIME shown{};
  m_dlg.m_ctlUntilDate.GetTime(&shown);
  EXPECT_EQ(shown.wYear * 10000 + shown.wMonth * 100 + shown.wDay, 20300105) << "typed " << typed;
  EXPECT_EQ(Format(m_dlg.m_Repeat.ftUntil).substr(0, 10), "2030-01-05");
  EXPECT_EQ(Text(IDC_DAYS), days) << "keys reached the Days edit";
}

TEST_F(InputTest, TabAndShiftTabLeaveAPickerForTheNeighbouringTabStops) {
  ClickFirstField(IDC_ALARM_TIME);
  Press(Key::kTab);
  EXPECT_TRUE(RunUntil([&] { return FocusedId() == IDC_ABORT; }, 5s)) << FocusedId();
  ClickFirstField(IDC_ALARM_TIME);
  Press(Key::kTab, platform::ui::test::kShift);
  EXPECT_TRUE(RunUntil([&] { return FocusedId() == IDC_SET_ALARM; }, 5s)) << FocusedId();
}

// Up and Down on a field of the time picker wrap within the field and leave the others alone;
// Left and Right move between the fields.
TEST_F(InputTest, TimeFieldsWrapWithoutCarrying) {
  // The hour's own field and the last field are those of a 24-hour clock; a 12-hour clock (the
  // platform's time format under en-US) steps its hour with the half of the day and ends with AM
  // or PM.
  const std::string shown = Text(IDC_ALARM_TIME);
  const bool twelveHour = shown.find_first_of("AaPp") != std::string::npos;
  const struct {
    const char* name;
    int start[3];  // hour, minute, second
    int rights;    // Right presses from the first field
    Key key;
    int expected[3];
    bool dependsOnTheClock;  // of 24 hours
  } cases[] = {
      {"minute 59 up", {10, 59, 30}, 1, Key::kUp, {10, 0, 30}, false},
      {"minute 00 down", {10, 0, 30}, 1, Key::kDown, {10, 59, 30}, false},
      {"hour 23 up", {23, 15, 0}, 0, Key::kUp, {0, 15, 0}, true},
      {"hour 00 down", {0, 15, 0}, 0, Key::kDown, {23, 15, 0}, true},
      {"second 59 up", {10, 20, 59}, 2, Key::kUp, {10, 20, 0}, false},
      {"second past the last field stays", {10, 20, 59}, 5, Key::kUp, {10, 20, 0}, true},
  };
  for (const auto& c : cases) {
    if (c.dependsOnTheClock && twelveHour) {
      continue;  // on a 12-hour clock these are other fields (see above)
    }
    SYSTEMTIME st = kNow;
    st.wHour = static_cast<WORD>(c.start[0]);
    st.wMinute = static_cast<WORD>(c.start[1]);
    st.wSecond = static_cast<WORD>(c.start[2]);
    ASSERT_TRUE(m_dlg.m_ctlAlarmTime.SetTime(&st)) << c.name;
    ClickFirstField(IDC_ALARM_TIME);
    for (int i = 0; i < c.rights; ++i) {
      Press(Key::kRight);
    }
    Press(c.key);
    SYSTEMTIME after{};
    m_dlg.m_ctlAlarmTime.GetTime(&after);
    EXPECT_EQ(after.wHour, c.expected[0]) << c.name;
    EXPECT_EQ(after.wMinute, c.expected[1]) << c.name;
    EXPECT_EQ(after.wSecond, c.expected[2]) << c.name;
    EXPECT_EQ(after.wDay, kNow.wDay) << c.name << ": the date moved";
  }
}

// Each weekday box and each push button is a group of its own: the arrow keys keep the focus
// where it is, so a Space after them presses the same control.
TEST_F(InputTest, ArrowKeysDoNotLeaveAControlThatIsAGroupOfItsOwn) {
  ClickAt(IDC_REPEAT_WEEKDAY);
  for (const int id : {IDC_SUN, IDC_WED, IDC_SAT, IDC_SET_ALARM, IDC_ABORT, IDC_SET_TODAY}) {
    for (const Key key : {Key::kRight, Key::kDown, Key::kLeft, Key::kUp}) {
      TabTo(id);
      Press(key);
      ASSERT_TRUE(LetTheLoopTurn(3));
      EXPECT_EQ(FocusedId(), id) << "control " << id << ", key " << static_cast<int>(key);
    }
  }
  TabTo(IDC_SUN);
  Press(Key::kRight);
  Press(Key::kSpace);
  EXPECT_TRUE(RunUntil([&] { return m_dlg.m_Repeat.bWeekDays[0] == 1; }, 5s));
  EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[1], 0);
}

TEST_F(InputTest, CountTypedThenTabbedAwayIsStored) {
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_N_TIMES);
  Type(IDC_COUNT, "12");
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 1) << "stored before the focus left";
  Press(Key::kTab);
  EXPECT_TRUE(RunUntil([&] { return FocusedId() == IDC_UNTIL_DATE; }, 5s)) << FocusedId();
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 12);
}

// One case of Return pressed in an edit: values are entered first (and stored), then a new value
// is typed into `edit` and Return pressed. The alarm starts in the past, so the time it has moved
// on to tells which value it was armed with.
struct ReturnCase {
  const char* name;
  std::vector<int> radios;                           // clicked first
  std::vector<std::pair<int, const char*>> entered;  // typed, then the focus moved away
  int edit;
  const char* typed;  // typed into `edit`, then Return
  int secondsBefore;  // the alarm's start, before now
  const char* next;   // the alarm time after its catching up, to the millisecond
};

class ReturnInAnEditTest : public InputTest, public ::testing::WithParamInterface<ReturnCase> {};

// In each case the stored value would have moved the alarm to another time.
const ReturnCase kReturnCases[] = {
    // Fired at -1 day; next at +2 days (with the stored 1: +1 day).
    {"Days",
     {IDC_REPEAT_INTERVAL},
     {{IDC_DAYS, "1"}},
     IDC_DAYS,
     "3",
     86400,
     "2024-05-09 14:05:09.000"},
    // Fired at -1 hour; next at +4 hours (stored 2: +1 hour).
    {"Hours",
     {IDC_REPEAT_INTERVAL},
     {{IDC_HOURS, "2"}},
     IDC_HOURS,
     "5",
     3600,
     "2024-05-07 18:05:09.000"},
    // Fired at -1 minute; next at +44 minutes (stored 7: +6 minutes).
    {"Minutes",
     {IDC_REPEAT_INTERVAL},
     {{IDC_MINUTES, "7"}},
     IDC_MINUTES,
     "45",
     60,
     "2024-05-07 14:49:09.000"},
    // Fired at -65, -35 and -5 seconds; next at +25 (stored 7: +5).
    {"Seconds",
     {IDC_REPEAT_INTERVAL},
     {{IDC_SECONDS, "7"}},
     IDC_SECONDS,
     "30",
     65,
     "2024-05-07 14:05:34.000"},
    // Fired at -1 and -0.4 seconds; next at +0.2 (stored 250: +0.25).
    {"Milliseconds",
     {IDC_REPEAT_INTERVAL},
     {{IDC_MILLISECONDS, "250"}},
     IDC_MILLISECONDS,
     "600",
     1,
     "2024-05-07 14:05:09.200"},
    // Fired a second ago on the 7th; next on the 20th (stored 10: the 10th).
    {"DayOfMonth",
     {IDC_REPEAT_DAY_OF_MONTH},
     {{IDC_DAY_OF_MONTH, "10"}},
     IDC_DAY_OF_MONTH,
     "20",
     1,
     "2024-05-20 14:05:08.000"},
    // Every 10 seconds, 5 more times: fired at -35, -25, -15 and -5; next at +5 (stored 2: ended
    // after the third).
    {"Count",
     {IDC_REPEAT_INTERVAL, IDC_REPEAT_N_TIMES},
     {{IDC_SECONDS, "10"}, {IDC_COUNT, "2"}},
     IDC_COUNT,
     "5",
     35,
     "2024-05-07 14:05:14.000"},
};

// Return presses "Set Alarm" with what the edit shows, as a click on it does.
TEST_P(ReturnInAnEditTest, ArmsWithTheTypedValue) {
  const ReturnCase& c = GetParam();
  for (const int radio : c.radios) {
    ClickAt(radio);
  }
  for (const auto& [id, text] : c.entered) {
    Enter(id, text);
  }
  const FILETIME start =
      platform::FromTicks(Ticks(kNow) - c.secondsBefore * platform::kTicksPerSecond);
  SYSTEMTIME st{};
  FileTimeToSystemTime(&start, &st);
  PickAlarm(st);
  TypeAgain(c.edit, c.typed);
  Press(Key::kReturn);
  // The worker catches up with the still clock, or ends the alarm.
  ASSERT_TRUE(RunUntil([&] {
    return !m_dlg.m_Alarm.IsArmed() ||
           Ticks(kNow) < platform::ToTicks(m_dlg.m_Alarm.GetAlarmTime());
  }));
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed()) << "the alarm ended";
  EXPECT_EQ(FormatExactly(m_dlg.m_Alarm.GetAlarmTime()), c.next);
}

INSTANTIATE_TEST_SUITE_P(IntervalDayOfMonthAndCountEdits, ReturnInAnEditTest,
                         ::testing::ValuesIn(kReturnCases), testing_support::CaseName{});

TEST(InputModalTest, EscapeClosesTheDialog) {
  ScratchDirectory scratch;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  bool focused = false;
  bool closed = false;
  platform::ui::test::ModalDialogWatcher watcher([&](CWnd& shown) {
    focused = platform::ui::test::BringToFront(shown) &&
              RunUntil([&] { return platform::ui::test::FocusedId(shown) != 0; }, 5s);
    if (focused) {
      platform::ui::test::PressKey(Key::kEscape);
      closed = RunUntil([&] { return !platform::ui::test::IsShown(shown); }, 5s);
    }
    if (!closed) {
      // So that a failure ends the test rather than hanging it.
      static_cast<CDialog&>(shown).EndDialog(IDABORT);
    }
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(focused);
  EXPECT_TRUE(closed);
}

// An alarm that fired just before "ABORT" was handled leaves its line; only the beep is skipped.
TEST_F(InputTest, AbortKeepsTheLineOfANotificationAlreadyQueued) {
  ClickAt(IDC_REPEAT_INTERVAL);
  Enter(IDC_HOURS, "1");
  const FILETIME start = platform::FromTicks(Ticks(kNow) - platform::kTicksPerSecond);
  SYSTEMTIME st{};
  FileTimeToSystemTime(&start, &st);
  PickAlarm(st);
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  // The worker posts, then moves to the next hour. Wait for that without handling any event, so
  // the notification is still queued when the click arrives: the input goes first.
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    return platform::ToTicks(m_dlg.m_Alarm.GetAlarmTime()) > Ticks(kNow);
  })) << "the alarm never fired";
  ClickAt(IDC_ABORT);
  ASSERT_FALSE(m_dlg.m_Alarm.IsArmed());
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_bSkipBeeps; }));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"TUE 05/07/2024 14:05:09\t*** Alarm ***"});
  EXPECT_EQ(m_beeps.Count(), 0);
}

}  // namespace
}  // namespace app_test
