// The dialog driven only by input events, as a person drives it: every click goes to the widget
// really under the point and every key to the widget that has the focus. The clock stands still
// at Tuesday 7 May 2024 14:05:09, so that the calendar, the pickers and the armed times are known.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>
#include <QToolButton>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app_test_support_qt.h"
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

class InputTest : public QtDemoDialogTest {
 protected:
  QDateTimeEdit* Picker(int id) const { return qobject_cast<QDateTimeEdit*>(Control(id)); }

  // Clicks day `day` of the month a calendar shows, at the centre of its cell.
  static void ClickDay(QCalendarWidget* calendar, int day) {
    auto* grid = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(grid, nullptr);
    // Days 8 to 20 appear once in a month's grid; neighbouring months show only lower or higher.
    ASSERT_TRUE(day >= 8 && day <= 20) << day;
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        if (model->data(index).toString() == QString::number(day)) {
          ClickOn(grid->viewport(), grid->visualRect(index).center());
          return;
        }
      }
    }
    FAIL() << "day " << day << " is not shown";
  }

  // Clicks a picker at its first field, which gets the focus and the text cursor.
  void ClickFirstField(int id) {
    QWidget* picker = Control(id);
    ClickAt(id, QPoint(4, picker->height() / 2));
    ASSERT_TRUE(RunUntil([picker] { return picker->hasFocus(); }, 5s));
  }

  testing_support::FrozenClock m_clock{kNow};
};

TEST_F(InputTest, ClickedDayOfTheNextMonthIsTheDateSetAlarmArms) {
  auto* calendar = qobject_cast<QCalendarWidget*>(Control(IDC_ALARM_DATE));
  ASSERT_NE(calendar, nullptr);
  auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
  ASSERT_NE(next, nullptr);
  ClickOn(next, next->rect().center());
  EXPECT_EQ(calendar->monthShown(), 6);
  ClickDay(calendar, 15);
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(Format(m_dlg.m_Alarm.GetAlarmTime()), "2024-06-15 14:05:09");
}

TEST_F(InputTest, CalendarMonthArrowsTurnThePage) {
  auto* calendar = qobject_cast<QCalendarWidget*>(Control(IDC_ALARM_DATE));
  ASSERT_NE(calendar, nullptr);
  const struct {
    const char* arrow;
    int month;
  } steps[] = {{"qt_calendar_prevmonth", 4},
               {"qt_calendar_prevmonth", 3},
               {"qt_calendar_nextmonth", 4},
               {"qt_calendar_nextmonth", 5}};
  for (const auto& step : steps) {
    auto* arrow = calendar->findChild<QToolButton*>(QString::fromLatin1(step.arrow));
    ASSERT_NE(arrow, nullptr) << step.arrow;
    ClickOn(arrow, arrow->rect().center());
    EXPECT_EQ(calendar->monthShown(), step.month) << step.arrow << " to month " << step.month;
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

// Each weekday box takes a click anywhere in its box, the strip right of its caption too.
TEST_F(InputTest, CheckBoxesTakeAClickOverTheirWholeBox) {
  ClickAt(IDC_REPEAT_WEEKDAY);
  for (int day = 0; day < 7; ++day) {
    QWidget* box = Control(IDC_SUN + day);
    const QPoint points[] = {{box->width() - 1, box->height() / 2},
                             {box->width() - 2, 0},
                             {box->width() / 2, box->height() - 1}};
    int expected = 0;
    for (const QPoint& point : points) {
      EXPECT_EQ(ClickAt(IDC_SUN + day, point), box) << "day " << day;
      expected = 1 - expected;
      EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[day], expected)
          << "day " << day << " at " << point.x() << "," << point.y();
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
  QWidget* spin = Control(c.spin);
  const QPoint upper(spin->width() / 2, spin->height() / 4);
  const QPoint lower(spin->width() / 2, spin->height() * 3 / 4);
  for (const char* arrow = c.arrows; *arrow != '\0'; ++arrow) {
    ClickAt(c.spin, *arrow == 'u' ? upper : lower);
  }
  EXPECT_EQ(Text(c.buddy), std::to_string(c.expected));
  EXPECT_EQ(m_dlg.m_Repeat.*c.field, c.expected);
}

INSTANTIATE_TEST_SUITE_P(EveryUpDown, UpDownClickTest, ::testing::ValuesIn(kUpDownCases),
                         testing_support::CaseName{});

TEST_F(InputTest, UntilDateDropDownTakesAClickedDay) {
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_UNTIL);
  QDateTimeEdit* picker = Picker(IDC_UNTIL_DATE);
  ASSERT_NE(picker, nullptr);
  // The drop-down arrow is at the picker's right end.
  ClickAt(IDC_UNTIL_DATE, QPoint(picker->width() - 4, picker->height() / 2));
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_TRUE(RunUntil([calendar] { return calendar->window()->isVisible(); }, 5s));
  ClickDay(calendar, 15);
  ASSERT_TRUE(RunUntil([calendar] { return !calendar->window()->isVisible(); }, 5s));
  EXPECT_EQ(Format(m_dlg.m_Repeat.ftUntil).substr(0, 10), "2024-05-15");
}

TEST_F(InputTest, AWholeTypedTimeIsTheTimeSetAlarmArms) {
  ClickFirstField(IDC_ALARM_TIME);
  Keys(QStringLiteral("16:45:15"));
  EXPECT_EQ(QApplication::focusWidget(), Control(IDC_ALARM_TIME)) << "keys left the picker";
  EXPECT_EQ(Picker(IDC_ALARM_TIME)->time(), QTime(16, 45, 15))
      << Picker(IDC_ALARM_TIME)->time().toString().toStdString();
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(Format(m_dlg.m_Alarm.GetAlarmTime()), "2024-05-07 16:45:15");
}

TEST_F(InputTest, AWholeTypedDateIsTheEndDate) {
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_UNTIL);
  QDateTimeEdit* picker = Picker(IDC_UNTIL_DATE);
  ASSERT_NE(picker, nullptr);
  const std::string days = Text(IDC_DAYS);
  // What the user types is what the picker shows for that date.
  const QString typed = QLocale().toString(QDate(2030, 1, 5), picker->displayFormat());
  ClickFirstField(IDC_UNTIL_DATE);
  Keys(typed);
  EXPECT_EQ(QApplication::focusWidget(), picker) << "keys left the picker";
  EXPECT_EQ(picker->date(), QDate(2030, 1, 5)) << "typed " << typed.toStdString();
  EXPECT_EQ(Format(m_dlg.m_Repeat.ftUntil).substr(0, 10), "2030-01-05");
  EXPECT_EQ(Text(IDC_DAYS), days) << "keys reached the Days edit";
}

TEST_F(InputTest, TabAndShiftTabLeaveAPickerForTheNeighbouringTabStops) {
  ClickFirstField(IDC_ALARM_TIME);
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control(IDC_ABORT));
  ClickFirstField(IDC_ALARM_TIME);
  Key(Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), Control(IDC_SET_ALARM));
}

// Up and Down on a field of the time picker wrap within the field and leave the others alone;
// Left and Right move between the fields.
TEST_F(InputTest, TimeFieldsWrapWithoutCarrying) {
  const struct {
    const char* name;
    QTime start;
    int rights;  // Right presses from the first field
    Qt::Key key;
    QTime expected;
  } cases[] = {
      {"minute 59 up", QTime(10, 59, 30), 1, Qt::Key_Up, QTime(10, 0, 30)},
      {"minute 00 down", QTime(10, 0, 30), 1, Qt::Key_Down, QTime(10, 59, 30)},
      {"hour 23 up", QTime(23, 15, 0), 0, Qt::Key_Up, QTime(0, 15, 0)},
      {"hour 00 down", QTime(0, 15, 0), 0, Qt::Key_Down, QTime(23, 15, 0)},
      {"second 59 up", QTime(10, 20, 59), 2, Qt::Key_Up, QTime(10, 20, 0)},
      {"second past the last field stays", QTime(10, 20, 59), 5, Qt::Key_Up, QTime(10, 20, 0)},
  };
  for (const auto& c : cases) {
    SYSTEMTIME st = kNow;
    st.wHour = static_cast<WORD>(c.start.hour());
    st.wMinute = static_cast<WORD>(c.start.minute());
    st.wSecond = static_cast<WORD>(c.start.second());
    ASSERT_TRUE(m_dlg.m_ctlAlarmTime.SetTime(&st)) << c.name;
    ClickFirstField(IDC_ALARM_TIME);
    Key(Qt::Key_Home);
    for (int i = 0; i < c.rights; ++i) {
      Key(Qt::Key_Right);
    }
    Key(c.key);
    SYSTEMTIME shown{};
    m_dlg.m_ctlAlarmTime.GetTime(&shown);
    EXPECT_EQ(QTime(shown.wHour, shown.wMinute, shown.wSecond), c.expected) << c.name;
    EXPECT_EQ(shown.wDay, kNow.wDay) << c.name << ": the date moved";
  }
}

// Each weekday box and each push button is a group of its own: the arrow keys keep the focus
// where it is, so a Space after them presses the same control.
TEST_F(InputTest, ArrowKeysDoNotLeaveAControlThatIsAGroupOfItsOwn) {
  ClickAt(IDC_REPEAT_WEEKDAY);
  for (const int id : {IDC_SUN, IDC_WED, IDC_SAT, IDC_SET_ALARM, IDC_ABORT, IDC_SET_TODAY}) {
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
      Control(id)->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(RunUntil([&] { return Control(id)->hasFocus(); }, 5s));
      Key(key);
      EXPECT_EQ(QApplication::focusWidget(), Control(id)) << "control " << id << ", key " << key;
    }
  }
  Control(IDC_SUN)->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[0], 1);
  EXPECT_EQ(m_dlg.m_Repeat.bWeekDays[1], 0);
}

TEST_F(InputTest, CountTypedThenTabbedAwayIsStored) {
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_N_TIMES);
  ClickAt(IDC_COUNT);
  Key(Qt::Key_A, Qt::ControlModifier);
  Keys(QStringLiteral("12"));
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 1) << "stored before the focus left";
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control(IDC_UNTIL_DATE));
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 12);
}

// One case of Return pressed in an edit: values are entered first (and stored), then a new value
// is typed into `edit` and Return pressed. The alarm starts in the past, so the time it has moved
// on to tells which value it was armed with.
struct ReturnCase {
  const char* name;
  std::vector<int> radios;                            // clicked first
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
    {"Days", {IDC_REPEAT_INTERVAL}, {{IDC_DAYS, "1"}}, IDC_DAYS, "3", 86400,
     "2024-05-09 14:05:09.000"},
    // Fired at -1 hour; next at +4 hours (stored 2: +1 hour).
    {"Hours", {IDC_REPEAT_INTERVAL}, {{IDC_HOURS, "2"}}, IDC_HOURS, "5", 3600,
     "2024-05-07 18:05:09.000"},
    // Fired at -1 minute; next at +44 minutes (stored 7: +6 minutes).
    {"Minutes", {IDC_REPEAT_INTERVAL}, {{IDC_MINUTES, "7"}}, IDC_MINUTES, "45", 60,
     "2024-05-07 14:49:09.000"},
    // Fired at -65, -35 and -5 seconds; next at +25 (stored 7: +5).
    {"Seconds", {IDC_REPEAT_INTERVAL}, {{IDC_SECONDS, "7"}}, IDC_SECONDS, "30", 65,
     "2024-05-07 14:05:34.000"},
    // Fired at -1 and -0.4 seconds; next at +0.2 (stored 250: +0.25).
    {"Milliseconds", {IDC_REPEAT_INTERVAL}, {{IDC_MILLISECONDS, "250"}}, IDC_MILLISECONDS, "600",
     1, "2024-05-07 14:05:09.200"},
    // Fired a second ago on the 7th; next on the 20th (stored 10: the 10th).
    {"DayOfMonth", {IDC_REPEAT_DAY_OF_MONTH}, {{IDC_DAY_OF_MONTH, "10"}}, IDC_DAY_OF_MONTH, "20",
     1, "2024-05-20 14:05:08.000"},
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
  ClickAt(c.edit);
  Key(Qt::Key_A, Qt::ControlModifier);
  Keys(QString::fromLatin1(c.typed));
  Key(Qt::Key_Return);
  // The worker catches up with the still clock, or ends the alarm.
  ASSERT_TRUE(RunUntil([&] {
    return !m_dlg.m_Alarm.IsArmed() ||
           Ticks(kNow) < platform::ToTicks(m_dlg.m_Alarm.GetAlarmTime());
  }));
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed()) << "the alarm ended";
  EXPECT_EQ(FormatExactly(m_dlg.m_Alarm.GetAlarmTime()), c.next);
}

INSTANTIATE_TEST_SUITE_P(IntervalDayOfMonthAndCountEdits, ReturnInAnEditTest,
                         ::testing::ValuesIn(kReturnCases),
                         testing_support::CaseName{});

TEST(InputModalTest, EscapeClosesTheDialog) {
  ScratchDirectory scratch;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  bool focused = false;
  bool closed = false;
  platform::ui::test::ModalDialogHook hook([&](CDialog& shown) {
    QWidget* window = platform::ui::test::WidgetOf(shown);
    window->activateWindow();
    focused = QTest::qWaitForWindowActive(window) && QApplication::focusWidget() != nullptr;
    if (focused) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      closed = !window->isVisible();
    }
    if (!closed) {
      shown.EndDialog(IDABORT);  // so that a failure ends the test rather than hanging it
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
  // the notification is still queued when the click arrives.
  ASSERT_TRUE(testing_support::WaitUntil(
      [&] { return platform::ToTicks(m_dlg.m_Alarm.GetAlarmTime()) > Ticks(kNow); }))
      << "the alarm never fired";
  ClickAt(IDC_ABORT);
  ASSERT_FALSE(m_dlg.m_Alarm.IsArmed());
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_bSkipBeeps; }));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"TUE 05/07/2024 14:05:09\t*** Alarm ***"});
  EXPECT_EQ(m_beeps.Count(), 0);
}

}  // namespace
}  // namespace app_test
