// What a screen reader is told as the dialog changes: each change of a number, a date or a time
// is a value change of its control, each change of the status line is announced once (a name
// change and a showing of the line), and the display's clock ticks tell it nothing. Qt passes
// accessibility events on only while a screen reader listens, so the announcements are heard
// where the library makes them (the real reader hears them in scripts/check-orca.sh).
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "app_test_support_qt.h"

namespace app_test {
namespace {

// The announcements about `widget` of event type `type`.
std::vector<platform::ui::test::AnnouncementRecord> About(
    const platform::ui::test::AnnouncementRecorder& heard, const QWidget* widget,
    QAccessible::Event type) {
  std::vector<platform::ui::test::AnnouncementRecord> found;
  std::copy_if(heard.Heard().begin(), heard.Heard().end(), std::back_inserter(found),
               [&](const auto& h) { return h.widget == widget && h.type == type; });
  return found;
}

std::size_t AnyAbout(const platform::ui::test::AnnouncementRecorder& heard, const QWidget* widget) {
  return static_cast<std::size_t>(std::count_if(heard.Heard().begin(), heard.Heard().end(),
                                                [&](const auto& h) { return h.widget == widget; }));
}

class AccessibleEventsTest : public QtDemoDialogTest {
 protected:
  // Waits until the clock display has changed `changes` times (a tick shows a new second).
  bool LetTheClockTick(int changes) {
    std::string last = Text(IDC_TIME);
    int seen = 0;
    return RunUntil(
        [&] {
          const std::string now = Text(IDC_TIME);
          if (now != last) {
            last = now;
            ++seen;
          }
          return seen >= changes;
        },
        10s);
  }

  platform::ui::test::AnnouncementRecorder m_heard;
};

// One value change: `prepare` puts the focus on a control (by rule and Tab), `key` is pressed,
// and `control` reports its new value through a value change.
struct ValueCase {
  const char* name;
  int rule;     // clicked first
  int focused;  // the control that gets the focus
  Qt::Key key;
  int control;  // the control whose value change is heard
  double value;
};

class ValueEventTest : public AccessibleEventsTest,
                       public ::testing::WithParamInterface<ValueCase> {};

const ValueCase kValueCases[] = {
    {"Up_in_Days_tells_the_edit", IDC_REPEAT_INTERVAL, IDC_DAYS, Qt::Key_Up, IDC_DAYS, 1},
    {"Up_in_Days_tells_its_up_down", IDC_REPEAT_INTERVAL, IDC_DAYS, Qt::Key_Up, IDC_DAYS_SPIN, 1},
    {"Up_in_Count", IDC_REPEAT_INTERVAL, IDC_COUNT, Qt::Key_Up, IDC_COUNT, 2},
    {"A_digit_typed_in_Hours", IDC_REPEAT_INTERVAL, IDC_HOURS, Qt::Key_7, IDC_HOURS, 7},
    {"Up_in_Day_of_Month", IDC_REPEAT_DAY_OF_MONTH, IDC_DAY_OF_MONTH, Qt::Key_Up, IDC_DAY_OF_MONTH,
     1},
};

TEST_P(ValueEventTest, AChangeOfANumberIsAValueChange) {
  const ValueCase& c = GetParam();
  ClickAt(c.rule);
  Control(c.focused)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(RunUntil([&] { return Control(c.focused)->hasFocus(); }));
  m_heard.Clear();
  Key(c.key);
  const auto heard = About(m_heard, Control(c.control), QAccessible::ValueChanged);
  ASSERT_FALSE(heard.empty()) << c.name;
  EXPECT_EQ(heard.back().value, c.value) << c.name;
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Control(c.control));
  EXPECT_EQ(access->valueInterface()->currentValue().toDouble(), c.value) << c.name;
}

INSTANTIATE_TEST_SUITE_P(NumberFields, ValueEventTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessibleEventsTest, TheCalendarAndThePickersTellEachChangeOfTheirValue) {
  auto* calendar = qobject_cast<QCalendarWidget*>(Control(IDC_ALARM_DATE));
  ASSERT_NE(calendar, nullptr);
  QWidget* grid = calendar->focusProxy();
  grid->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(RunUntil([&] { return grid->hasFocus(); }));
  const QDate before = calendar->selectedDate();
  m_heard.Clear();
  Key(Qt::Key_Right);
  auto heard = About(m_heard, grid, QAccessible::ValueChanged);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].value, static_cast<double>(before.addDays(1).toJulianDay()));

  QWidget* time = Control(IDC_ALARM_TIME);
  time->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(RunUntil([&] { return time->hasFocus(); }));
  m_heard.Clear();
  Key(Qt::Key_Up);
  EXPECT_FALSE(About(m_heard, time, QAccessible::ValueChanged).empty());
}

// The end date's drop-down speaks as the dialog's own calendar does: each day its arrows move to.
TEST_F(AccessibleEventsTest, TheEndDatesDropDownTellsEachDayItsArrowsMoveTo) {
  ClickAt(IDC_REPEAT_INTERVAL);
  ClickAt(IDC_REPEAT_UNTIL);
  auto* picker = qobject_cast<QDateTimeEdit*>(Control(IDC_UNTIL_DATE));
  ASSERT_NE(picker, nullptr);
  picker->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(RunUntil([&] { return picker->hasFocus(); }));
  Key(Qt::Key_F4);
  QCalendarWidget* calendar = picker->calendarWidget();
  QWidget* grid = calendar->focusProxy();
  ASSERT_TRUE(RunUntil([&] { return calendar->window()->isVisible() && grid->hasFocus(); }));
  const QDate before = calendar->selectedDate();
  m_heard.Clear();
  Key(Qt::Key_Right);
  const auto heard = About(m_heard, grid, QAccessible::ValueChanged);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].value, static_cast<double>(before.addDays(1).toJulianDay()));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(RunUntil([&] { return !calendar->window()->isVisible(); }));
}

// The clock changes every second and tells nothing; arming changes the status line once, and it is
// announced once, however many ticks write it again.
TEST_F(AccessibleEventsTest, TheStatusIsAnnouncedOnceAndTheClockNever) {
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  QWidget* status = Control(IDC_STATUS);
  m_heard.Clear();
  ASSERT_TRUE(LetTheClockTick(1));
  EXPECT_EQ(AnyAbout(m_heard, Control(IDC_TIME)), 0u);
  EXPECT_EQ(AnyAbout(m_heard, Control(IDC_NEXT_ALARM)), 0u);
  EXPECT_EQ(AnyAbout(m_heard, status), 0u) << "the status did not change";

  // An alarm an hour ahead: armed until the test ends.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const FILETIME ahead = platform::FromTicks(Ticks(now) + 3600 * platform::kTicksPerSecond);
  SYSTEMTIME later{};
  FileTimeToSystemTime(&ahead, &later);
  PickAlarm(later);
  m_heard.Clear();
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Armed"; }));
  ASSERT_TRUE(LetTheClockTick(1));
  EXPECT_EQ(About(m_heard, status, QAccessible::NameChanged).size(), 1u);
  EXPECT_EQ(About(m_heard, status, QAccessible::ObjectShow).size(), 1u);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), "Armed");
  EXPECT_EQ(AnyAbout(m_heard, Control(IDC_TIME)), 0u);

  m_heard.Clear();
  ClickAt(IDC_ABORT);
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  ASSERT_TRUE(LetTheClockTick(1));
  EXPECT_EQ(About(m_heard, status, QAccessible::ObjectShow).size(), 1u);
  EXPECT_EQ(AnyAbout(m_heard, Control(IDC_TIME)), 0u);
}

}  // namespace
}  // namespace app_test
