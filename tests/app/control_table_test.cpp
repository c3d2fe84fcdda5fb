// Every one of the fifty controls as a mouse and a screen reader meet it: a press at the centre
// of what is visible of the control reaches the control's own widget (or a part of it), and the
// accessibility interface reports the role of its kind, its name, its value, the group box it
// belongs to, its steps, and its enabled and checked state as the dialog holds them. Names come
// from the template (its accessible names and captions); the table holds only what the template
// does not say.
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLocale>
#include <string>

#include "app/demo_template.h"
#include "app_test_support_qt.h"

namespace {

using app_test::QtDemoDialogTest;
using app_test::RunUntil;

// What the value interface must report.
enum class Value {
  kNone,    // no value interface
  kNumber,  // the number the control (an edit) or its buddy (an up-down) shows
  kField,   // a picker: the field being edited, within that field's range
  kDate,    // the month calendar: the selected date in full
};

struct ControlCase {
  int id;  // IDC_STATIC for the labels
  QAccessible::Role role;
  int group;  // the group box it belongs to
  Value value = Value::kNone;
  bool steps = false;  // offers increment and decrement
};

// One row per control, in template order.
const ControlCase kControlCases[] = {
    {IDC_GRP_ALARM, QAccessible::Grouping, 0},
    {IDC_SET_ALARM, QAccessible::Button, IDC_GRP_ALARM},
    {IDC_ALARM_TIME, QAccessible::SpinBox, IDC_GRP_ALARM, Value::kField, true},
    {IDC_ABORT, QAccessible::Button, IDC_GRP_ALARM},
    // The day grid holds the focus of a month calendar and reads its date.
    {IDC_ALARM_DATE, QAccessible::SpinBox, IDC_GRP_ALARM, Value::kDate},
    {IDC_STATUS, QAccessible::Notification, IDC_GRP_ALARM},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_ALARM},
    {IDC_TIME, QAccessible::StaticText, IDC_GRP_ALARM},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_ALARM},
    {IDC_NEXT_ALARM, QAccessible::StaticText, IDC_GRP_ALARM},
    {IDC_GRP_REPEAT, QAccessible::Grouping, 0},
    {IDC_REPEAT_OFF, QAccessible::RadioButton, IDC_GRP_REPEAT},
    {IDC_REPEAT_INTERVAL, QAccessible::RadioButton, IDC_GRP_REPEAT},
    {IDC_REPEAT_DAY_OF_MONTH, QAccessible::RadioButton, IDC_GRP_REPEAT},
    {IDC_REPEAT_WEEKDAY, QAccessible::RadioButton, IDC_GRP_REPEAT},
    {IDC_GRP_END, QAccessible::Grouping, 0},
    {IDC_COUNT, QAccessible::SpinBox, IDC_GRP_END, Value::kNumber, true},
    {IDC_COUNT_SPIN, QAccessible::SpinBox, IDC_GRP_END, Value::kNumber, true},
    {IDC_UNTIL_DATE, QAccessible::SpinBox, IDC_GRP_END, Value::kField, true},
    {IDC_GRP_INTERVAL, QAccessible::Grouping, 0},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_INTERVAL},
    {IDC_DAYS, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_DAYS_SPIN, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_INTERVAL},
    {IDC_HOURS, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_HOURS_SPIN, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_INTERVAL},
    {IDC_MINUTES, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_MINUTES_SPIN, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_INTERVAL},
    {IDC_SECONDS, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_SECONDS_SPIN, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_STATIC, QAccessible::StaticText, IDC_GRP_INTERVAL},
    {IDC_MILLISECONDS, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_MILLISECONDS_SPIN, QAccessible::SpinBox, IDC_GRP_INTERVAL, Value::kNumber, true},
    {IDC_GRP_DAY_OF_MONTH, QAccessible::Grouping, 0},
    {IDC_DAY_OF_MONTH, QAccessible::SpinBox, IDC_GRP_DAY_OF_MONTH, Value::kNumber, true},
    {IDC_DAY_OF_MONTH_SPIN, QAccessible::SpinBox, IDC_GRP_DAY_OF_MONTH, Value::kNumber, true},
    {IDC_GRP_WEEKDAY, QAccessible::Grouping, 0},
    {IDC_SUN, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_MON, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_TUE, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_WED, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_THU, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_FRI, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_SAT, QAccessible::CheckBox, IDC_GRP_WEEKDAY},
    {IDC_REPEAT_FOREVER, QAccessible::RadioButton, IDC_GRP_END},
    {IDC_REPEAT_N_TIMES, QAccessible::RadioButton, IDC_GRP_END},
    {IDC_REPEAT_UNTIL, QAccessible::RadioButton, IDC_GRP_END},
    {IDC_SET_TODAY, QAccessible::Button, IDC_GRP_ALARM},
};
static_assert(std::size(kControlCases) == 50);

class ControlTableTest : public QtDemoDialogTest {
 protected:
  // The name a screen reader must announce for control #i, from the template: its accessible
  // name, else for an up-down its buddy's name and " up-down", else for a display text what it
  // shows now, else its caption.
  std::string ExpectedName(std::size_t i) const {
    const platform::ui::ControlTemplate& t = kDemoDialog.controls[i];
    if (!t.accessibleName.empty()) {
      return std::string(t.accessibleName);
    }
    if (t.windowClass == UPDOWN_CLASS && i > 0) {
      return ExpectedName(i - 1) + " up-down";
    }
    if (t.windowClass == WC_STATIC && t.id != IDC_STATIC) {
      return Text(t.id);
    }
    return std::string(t.caption);
  }

  // The point a person aims at: the centre of the control, or for a group box, whose inside
  // belongs to the controls it frames, the middle of its title.
  static QPoint Aim(const ControlCase& c, QWidget* widget, const std::string& name) {
    if (c.role != QAccessible::Grouping) {
      return widget->rect().center();
    }
    const QFontMetrics metrics(widget->font());
    return {
        metrics.averageCharWidth() + metrics.horizontalAdvance(QString::fromStdString(name)) / 2,
        metrics.height() / 2};
  }

  // The widget a screen reader meets when the control takes the focus.
  static QWidget* Met(QWidget* widget) {
    auto* calendar = qobject_cast<QCalendarWidget*>(widget);
    return calendar != nullptr && calendar->focusProxy() != nullptr ? calendar->focusProxy()
                                                                    : widget;
  }

  // The number the control (or an up-down's buddy) shows, as the value interface must report it.
  int ShownNumber(std::size_t i) const {
    const platform::ui::ControlTemplate& t = kDemoDialog.controls[i];
    const int shownBy = t.windowClass == UPDOWN_CLASS ? kDemoDialog.controls[i - 1].id : t.id;
    return std::stoi(Text(shownBy));
  }

  void CheckValue(const ControlCase& c, std::size_t i, QAccessibleInterface* access,
                  const std::string& where) {
    QAccessibleValueInterface* value = access->valueInterface();
    if (c.value == Value::kNone) {
      EXPECT_EQ(value, nullptr) << where;
      return;
    }
    ASSERT_NE(value, nullptr) << where;
    const double current = value->currentValue().toDouble();
    const double low = value->minimumValue().toDouble();
    const double high = value->maximumValue().toDouble();
    EXPECT_LT(low, high) << where << ": a range, not 0/0/0";
    if (c.value != Value::kNumber) {
      // An edit shows what was typed or stored, in range or not (the day of month starts at 0).
      EXPECT_LE(low, current) << where;
      EXPECT_LE(current, high) << where;
    }
    switch (c.value) {
      case Value::kNumber:
        EXPECT_EQ(current, ShownNumber(i)) << where;
        break;
      case Value::kDate: {
        SYSTEMTIME st{};
        m_dlg.m_ctlAlarmDate.GetCurSel(&st);
        const QString date = QLocale().toString(QDate(st.wYear, st.wMonth, st.wDay),
                                                QStringLiteral("dddd d MMMM yyyy"));
        EXPECT_EQ(access->text(QAccessible::Value), date) << where;
        ASSERT_NE(access->textInterface(), nullptr) << where;
        EXPECT_EQ(access->textInterface()->text(0, access->textInterface()->characterCount()), date)
            << where;
        break;
      }
      case Value::kField:
        EXPECT_GT(high, 0) << where;
        break;
      case Value::kNone:
        break;
    }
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
      const std::string name = ExpectedName(i);

      const QPoint global = widget->mapToGlobal(Aim(c, widget, name));
      QWidget* hit = QApplication::widgetAt(global);
      EXPECT_TRUE(hit == widget ||
                  (hit != nullptr && widget->isAncestorOf(hit) && hit->parentWidget() != nullptr &&
                   (c.role != QAccessible::Grouping || hit == widget)))
          << where << ": a press at its centre reaches "
          << (hit != nullptr ? hit->metaObject()->className() : "nothing");

      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Met(widget));
      ASSERT_NE(access, nullptr) << where;
      EXPECT_EQ(access->role(), c.role) << where;
      EXPECT_EQ(access->text(QAccessible::Name).toStdString(), name) << where;
      CheckValue(c, i, access, where);

      // The control is a member of its group box: the box is its parent on the accessibility
      // tree (the calendar's grid sits inside the calendar), and labels it, except a radio
      // button, whose group a screen reader would then repeat at each arrow.
      QAccessibleInterface* own = QAccessible::queryAccessibleInterface(widget);
      if (c.group != 0) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Control(c.group));
        ASSERT_NE(own->parent(), nullptr) << where;
        EXPECT_EQ(own->parent()->object(), box->object()) << where << ": parent";
        bool labelled = false;
        for (const auto& [other, relation] : own->relations(QAccessible::Label)) {
          labelled = labelled || other->object() == box->object();
        }
        EXPECT_EQ(labelled, c.role != QAccessible::RadioButton)
            << where << ": labelled by its group";
      } else {
        EXPECT_EQ(own->parent()->object(), platform::ui::test::WidgetOf(m_dlg)) << where;
      }

      QAccessibleActionInterface* actions = access->actionInterface();
      const QStringList names = actions != nullptr ? actions->actionNames() : QStringList();
      EXPECT_EQ(names.contains(QAccessibleActionInterface::increaseAction()), c.steps) << where;
      EXPECT_EQ(names.contains(QAccessibleActionInterface::decreaseAction()), c.steps) << where;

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

// The steps a screen reader offers on a spin button move its value as the arrows do.
TEST_F(ControlTableTest, IncrementAndDecrementStepTheNumber) {
  ClickAt(IDC_REPEAT_INTERVAL);
  const struct {
    int id;  // the edit or the up-down acted on
    int shownBy;
    const char* actions;  // '+' increment, '-' decrement
    const char* expected;
  } cases[] = {
      {IDC_HOURS, IDC_HOURS, "++-+", "2"},
      {IDC_MINUTES_SPIN, IDC_MINUTES, "+++", "3"},
      {IDC_COUNT, IDC_COUNT, "+-+", "2"},
      {IDC_DAYS_SPIN, IDC_DAYS, "-", "0"},  // the bound holds
  };
  for (const auto& c : cases) {
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(Control(c.id))->actionInterface();
    ASSERT_NE(actions, nullptr) << c.id;
    for (const char* a = c.actions; *a != '\0'; ++a) {
      actions->doAction(*a == '+' ? QAccessibleActionInterface::increaseAction()
                                  : QAccessibleActionInterface::decreaseAction());
    }
    EXPECT_EQ(Text(c.shownBy), c.expected) << c.id << " " << c.actions;
  }
}

// Every node a screen reader can walk to under the dialog has a name: no unnamed frame or filler
// (the calendar's edge and navigation bar), no unnamed button (the month arrows).
TEST_F(ControlTableTest, NoNodeOfTheDialogIsUnnamed) {
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  std::vector<std::pair<QAccessibleInterface*, std::string>> pending = {
      {QAccessible::queryAccessibleInterface(platform::ui::test::WidgetOf(m_dlg)), "dialog"}};
  int visited = 0;
  while (!pending.empty()) {
    auto [node, path] = pending.back();
    pending.pop_back();
    ++visited;
    const QString name = node->text(QAccessible::Name);
    const bool invisible = node->state().invisible;
    EXPECT_TRUE(!name.isEmpty() || invisible)
        << path << ": role " << node->role() << " has no name";
    EXPECT_NE(node->role(), QAccessible::Client) << path << " (" << name.toStdString() << ")";
    for (int i = 0; i < node->childCount(); ++i) {
      if (QAccessibleInterface* child = node->child(i)) {
        pending.emplace_back(child, path + "/" + child->text(QAccessible::Name).toStdString());
      }
    }
  }
  EXPECT_GT(visited, 50);

  auto* calendar = Control(IDC_ALARM_DATE);
  const struct {
    const char* objectName;
    const char* name;
  } parts[] = {{"qt_calendar_prevmonth", "Previous Month"},
               {"qt_calendar_nextmonth", "Next Month"}};
  for (const auto& part : parts) {
    QWidget* button = calendar->findChild<QWidget*>(QLatin1String(part.objectName));
    ASSERT_NE(button, nullptr) << part.objectName;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), part.name);
  }
}

}  // namespace
