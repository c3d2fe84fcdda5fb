// Every one of the fifty controls as a mouse and a screen reader meet it: a press at the centre
// of what is visible of the control reaches the control's own widget (or a part of it), and the
// accessibility interface reports the role of its kind, its name, and its enabled and checked
// state as the dialog holds them.
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <string>

#include "app/demo_template.h"
#include "app_test_support.h"

namespace {

using app_test::DemoDialogTest;
using app_test::RunUntil;

// nullptr as a name: the control is named by the text it shows now.
constexpr const char* kShownText = nullptr;

struct ControlCase {
  int id;  // IDC_STATIC for the labels
  QAccessible::Role role;
  const char* name;
};

// One row per control, in template order.
const ControlCase kControlCases[] = {
    {IDC_GRP_ALARM, QAccessible::Grouping, "5: Wakeminder"},
    {IDC_SET_ALARM, QAccessible::Button, "Set Alarm"},
    // A date-time picker is a spin box of fields to Qt's accessibility (AT-SPI "spin button").
    {IDC_ALARM_TIME, QAccessible::SpinBox, "Alarm Time"},
    {IDC_ABORT, QAccessible::Button, "ABORT"},
    // A month calendar is a table of days.
    {IDC_ALARM_DATE, QAccessible::Table, "Alarm Date"},
    {IDC_STATUS, QAccessible::StaticText, kShownText},
    {IDC_STATIC, QAccessible::StaticText, "Current Time"},
    {IDC_TIME, QAccessible::StaticText, kShownText},
    {IDC_STATIC, QAccessible::StaticText, "Next Alarm"},
    {IDC_NEXT_ALARM, QAccessible::StaticText, kShownText},
    {IDC_GRP_REPEAT, QAccessible::Grouping, "1: Repeat Settings"},
    {IDC_REPEAT_OFF, QAccessible::RadioButton, "Repeat Off"},
    {IDC_REPEAT_INTERVAL, QAccessible::RadioButton, "Repeat every DD:HH:MM:SS:MS"},
    {IDC_REPEAT_DAY_OF_MONTH, QAccessible::RadioButton, "Repeat by Day of Month"},
    {IDC_REPEAT_WEEKDAY, QAccessible::RadioButton, "Repeat by Weekday"},
    {IDC_GRP_END, QAccessible::Grouping, "3: Repeat End Conditions"},
    {IDC_COUNT, QAccessible::EditableText, "Count"},
    {IDC_COUNT_SPIN, QAccessible::SpinBox, "Count up-down"},
    {IDC_UNTIL_DATE, QAccessible::SpinBox, "Until Date"},
    {IDC_GRP_INTERVAL, QAccessible::Grouping, "2: Interval (DD:HH:MM:SS:MS)"},
    {IDC_STATIC, QAccessible::StaticText, "Days"},
    {IDC_STATIC, QAccessible::StaticText, "Hours"},
    {IDC_STATIC, QAccessible::StaticText, "Minutes"},
    {IDC_DAYS, QAccessible::EditableText, "Days"},
    {IDC_DAYS_SPIN, QAccessible::SpinBox, "Days up-down"},
    {IDC_HOURS, QAccessible::EditableText, "Hours"},
    {IDC_HOURS_SPIN, QAccessible::SpinBox, "Hours up-down"},
    {IDC_MINUTES, QAccessible::EditableText, "Minutes"},
    {IDC_MINUTES_SPIN, QAccessible::SpinBox, "Minutes up-down"},
    {IDC_STATIC, QAccessible::StaticText, "Seconds"},
    {IDC_STATIC, QAccessible::StaticText, "Milliseconds"},
    {IDC_SECONDS, QAccessible::EditableText, "Seconds"},
    {IDC_SECONDS_SPIN, QAccessible::SpinBox, "Seconds up-down"},
    {IDC_MILLISECONDS, QAccessible::EditableText, "Milliseconds"},
    {IDC_MILLISECONDS_SPIN, QAccessible::SpinBox, "Milliseconds up-down"},
    {IDC_GRP_DAY_OF_MONTH, QAccessible::Grouping, "2: Day of Month"},
    {IDC_DAY_OF_MONTH, QAccessible::EditableText, "Day of Month"},
    {IDC_DAY_OF_MONTH_SPIN, QAccessible::SpinBox, "Day of Month up-down"},
    {IDC_GRP_WEEKDAY, QAccessible::Grouping, "2: Day of the Week"},
    {IDC_SUN, QAccessible::CheckBox, "Sun"},
    {IDC_MON, QAccessible::CheckBox, "Mon"},
    {IDC_TUE, QAccessible::CheckBox, "Tue"},
    {IDC_WED, QAccessible::CheckBox, "Wed"},
    {IDC_THU, QAccessible::CheckBox, "Thu"},
    {IDC_FRI, QAccessible::CheckBox, "Fri"},
    {IDC_SAT, QAccessible::CheckBox, "Sat"},
    {IDC_REPEAT_FOREVER, QAccessible::RadioButton, "Repeat Forever"},
    {IDC_REPEAT_N_TIMES, QAccessible::RadioButton, "Repeat N Times"},
    {IDC_REPEAT_UNTIL, QAccessible::RadioButton, "Repeat Until Date"},
    {IDC_SET_TODAY, QAccessible::Button, "Set Today"},
};
static_assert(std::size(kControlCases) == 50);

class ControlTableTest : public DemoDialogTest {
 protected:
  // The point a person aims at: the centre of the control, or for a group box, whose inside
  // belongs to the controls it frames, the middle of its title.
  static QPoint Aim(const ControlCase& c, QWidget* widget) {
    if (c.role != QAccessible::Grouping) {
      return widget->rect().center();
    }
    const QFontMetrics metrics(widget->font());
    return {metrics.averageCharWidth() + metrics.horizontalAdvance(QString::fromUtf8(c.name)) / 2,
            metrics.height() / 2};
  }

  // Checks every row against the dialog as it is now; `when` names the moment in failures.
  void CheckEveryControl(const char* when) {
    const std::vector<QWidget*> widgets = platform::ui::test::ControlWidgets(m_dlg);
    ASSERT_EQ(widgets.size(), std::size(kControlCases));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      const ControlCase& c = kControlCases[i];
      QWidget* widget = widgets[i];
      const std::string where =
          std::string(when) + ", control #" + std::to_string(i) + " (" + std::to_string(c.id) + ")";
      ASSERT_EQ(kDemoDialog.controls[i].id, c.id) << where;

      const QPoint global = widget->mapToGlobal(Aim(c, widget));
      QWidget* hit = QApplication::widgetAt(global);
      EXPECT_TRUE(hit == widget || (hit != nullptr && widget->isAncestorOf(hit)))
          << where << ": a press at its centre reaches "
          << (hit != nullptr ? hit->metaObject()->className() : "nothing");

      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
      ASSERT_NE(access, nullptr) << where;
      EXPECT_EQ(access->role(), c.role) << where;
      const std::string name = access->text(QAccessible::Name).toStdString();
      EXPECT_EQ(name, c.name != kShownText ? c.name : Text(c.id)) << where;

      const QAccessible::State state = access->state();
      const bool enabled = c.id == IDC_STATIC || Enabled(c.id);
      EXPECT_EQ(!state.disabled, enabled) << where;
      const bool checkable = c.role == QAccessible::RadioButton || c.role == QAccessible::CheckBox;
      EXPECT_EQ(state.checkable != 0, checkable) << where;
      if (checkable) {
        EXPECT_EQ(state.checked != 0, Checked(c.id)) << where;
      }
    }
  }
};

TEST_F(ControlTableTest, EveryControlTakesTheMouseAndTellsAScreenReaderWhatItIs) {
  // The display texts carry their first tick's words, so their names are not empty.
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  CheckEveryControl("at start-up");

  // Another rule, a weekday and another end condition, chosen with the mouse: the enabling and
  // the checked states move, and the screen reader follows.
  ClickAt(IDC_REPEAT_WEEKDAY);
  ClickAt(IDC_MON);
  ClickAt(IDC_REPEAT_N_TIMES);
  ASSERT_TRUE(Checked(IDC_REPEAT_WEEKDAY));
  ASSERT_TRUE(Checked(IDC_MON));
  ASSERT_TRUE(Checked(IDC_REPEAT_N_TIMES));
  CheckEveryControl("after Weekday, Mon and N Times");
}

}  // namespace
