// What only Qt's widgets tell of the demo dialog after start-up: bold fonts and the icon's sizes,
// the focus chain, geometry in dialog units and pixels, and what a screen reader reads. The cases
// both backends share are in dialog_test.cpp.
#include <QAccessible>

#include <iterator>
#include <map>
#include <vector>

#include "app/demo_template.h"
#include "app_test_support_qt.h"
#include "tab_stops.h"
#include "tests/support/widget_place.h"

namespace {

using app_test::QtDemoDialogTest;
using app_test::RunUntil;

class StartUpTest : public QtDemoDialogTest {};

TEST_F(StartUpTest, TheFontsAreBoldAndTheIconHasEverySize) {
  for (int id : {IDC_NEXT_ALARM, IDC_TIME, IDC_STATUS}) {
    EXPECT_TRUE(Control(id)->font().bold()) << "display " << id;
  }
  for (int id : {IDC_GRP_REPEAT, IDC_GRP_INTERVAL, IDC_GRP_DAY_OF_MONTH, IDC_GRP_WEEKDAY,
                 IDC_GRP_END, IDC_GRP_ALARM}) {
    EXPECT_TRUE(Control(id)->font().bold()) << "group box " << id;
  }
  // Everything else keeps the dialog's font.
  for (int id : {IDC_SET_ALARM, IDC_COUNT, IDC_REPEAT_OFF, IDC_SUN}) {
    EXPECT_FALSE(Control(id)->font().bold()) << "control " << id;
  }

  // From the library's registry of resources; on Windows the icon is a resource of the
  // program's own image, which the test program does not hold.
  ASSERT_NE(m_dlg.m_hIcon, nullptr);
  EXPECT_EQ(m_dlg.GetIcon(TRUE), m_dlg.m_hIcon);
  const QList<QSize> sizes = platform::ui::test::WidgetOf(m_dlg)->windowIcon().availableSizes();
  for (int side : {16, 32, 48}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " pixels";
  }
}

TEST(DisplayTest, WhatAScreenReaderReadsIsEmptyUntilTheFirstTick) {
  app_test::ScratchDirectory scratch;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DEMO_DIALOG));
  // No event has been handled since the initialisation, so no tick has run yet.
  for (int id : {IDC_STATUS, IDC_TIME, IDC_NEXT_ALARM}) {
    QAccessibleInterface* shown =
        QAccessible::queryAccessibleInterface(platform::ui::test::ControlWidget(dlg, id));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text(QAccessible::Name).isEmpty()) << "display " << id;
  }
  dlg.DestroyWindow();
}

class TemplateTest : public QtDemoDialogTest {};

TEST_F(TemplateTest, TheTitleAndTheFocusChainFollowTheTemplate) {
  QWidget* window = platform::ui::test::WidgetOf(m_dlg);
  EXPECT_EQ(window->windowTitle().toStdString(), " CWakeminder Demo App");

  // Qt's focus chain must visit the tab stops in template order.
  const std::vector<int> tabStops(std::begin(app_test::kTabStops), std::end(app_test::kTabStops));
  std::map<QWidget*, int> idOf;
  for (int id : tabStops) {
    ASSERT_NE(Control(id), nullptr) << "control " << id;
    idOf[Control(id)] = id;
  }
  std::vector<int> chain;
  QWidget* start = Control(IDC_SET_ALARM);
  QWidget* widget = start;
  do {
    // A compound widget's inner parts sit in the chain too; count each control once.
    for (QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
      auto it = idOf.find(w);
      if (it != idOf.end()) {
        if (chain.empty() || chain.back() != it->second) {
          chain.push_back(it->second);
        }
        break;
      }
    }
    widget = widget->nextInFocusChain();
  } while (widget != start && chain.size() < 4 * tabStops.size());
  EXPECT_EQ(chain, tabStops);
}

// A control's rectangle in pixels, relative to the dialog's client area. Place and size convert
// separately, as the dialog manager converts a template's four numbers.
QRect PixelRect(CDialog& dlg, int x, int y, int cx, int cy) {
  RECT place{x, y, x, y};
  dlg.MapDialogRect(&place);
  RECT size{0, 0, cx, cy};
  dlg.MapDialogRect(&size);
  return QRect(place.left, place.top, size.right, size.bottom);
}

TEST_F(TemplateTest, ControlsSitWhereTheTemplateSaysInDialogUnits) {
  const struct {
    int id;
    int x, y, cx, cy;
  } places[] = {
      {IDC_GRP_ALARM, 7, 7, 157, 247},
      {IDC_SET_ALARM, 93, 18, 62, 22},
      {IDC_ALARM_TIME, 15, 49, 62, 15},
      {IDC_STATUS, 15, 176, 140, 13},
      {IDC_NEXT_ALARM, 15, 234, 140, 13},
      {IDC_GRP_REPEAT, 172, 7, 203, 58},
      {IDC_REPEAT_WEEKDAY, 181, 51, 185, 10},
      {IDC_UNTIL_DATE, 304, 232, 62, 15},
      {IDC_SAT, 338, 176, 24, 10},
      {IDC_SET_TODAY, 15, 18, 50, 14},
  };
  for (const auto& place : places) {
    EXPECT_EQ(testing_support::PlaceInWindow(Control(place.id)),
              PixelRect(m_dlg, place.x, place.y, place.cx, place.cy))
        << "control " << place.id;
  }

  QWidget* window = platform::ui::test::WidgetOf(m_dlg);
  EXPECT_EQ(window->size(), PixelRect(m_dlg, 0, 0, 382, 261).size());
}

TEST_F(TemplateTest, UpDownsSitAgainstTheRightEdgeOfTheirBuddies) {
  // The count up-down is placed far left of its edit in the template, yet shows at its right.
  const struct {
    int edit, spin;
    int x, y, cx, cy;  // the edit in the template
  } pairs[] = {
      {IDC_COUNT, IDC_COUNT_SPIN, 330, 213, 36, 14},
      {IDC_DAYS, IDC_DAYS_SPIN, 182, 83, 30, 14},
      {IDC_HOURS, IDC_HOURS_SPIN, 228, 83, 30, 14},
      {IDC_MINUTES, IDC_MINUTES_SPIN, 274, 83, 30, 14},
      {IDC_SECONDS, IDC_SECONDS_SPIN, 182, 112, 30, 14},
      {IDC_MILLISECONDS, IDC_MILLISECONDS_SPIN, 230, 112, 39, 14},
      {IDC_DAY_OF_MONTH, IDC_DAY_OF_MONTH_SPIN, 180, 146, 30, 14},
  };
  for (const auto& pair : pairs) {
    const QRect whole = PixelRect(m_dlg, pair.x, pair.y, pair.cx, pair.cy);
    const QRect edit = testing_support::PlaceInWindow(Control(pair.edit));
    const QRect spin = testing_support::PlaceInWindow(Control(pair.spin));
    EXPECT_GT(spin.width(), 0) << "up-down " << pair.spin;
    EXPECT_EQ(edit.left(), whole.left()) << "edit " << pair.edit;
    EXPECT_EQ(edit.top(), whole.top()) << "edit " << pair.edit;
    EXPECT_EQ(edit.height(), whole.height()) << "edit " << pair.edit;
    EXPECT_EQ(spin.left(), edit.right() + 1) << "up-down " << pair.spin;
    EXPECT_EQ(spin.right(), whole.right()) << "up-down " << pair.spin;
    EXPECT_EQ(spin.top(), edit.top()) << "up-down " << pair.spin;
    EXPECT_EQ(spin.height(), edit.height()) << "up-down " << pair.spin;
  }
}

TEST_F(TemplateTest, EveryControlHasAnAccessibleName) {
  const struct {
    int id;
    const char* name;
  } named[] = {
      {IDC_ALARM_TIME, "Alarm Time"},
      {IDC_ALARM_DATE, "Alarm Date"},
      {IDC_UNTIL_DATE, "Until Date"},
      {IDC_COUNT, "Count"},
      {IDC_COUNT_SPIN, "Count up-down"},
      {IDC_DAYS, "Days"},
      {IDC_DAYS_SPIN, "Days up-down"},
      {IDC_HOURS_SPIN, "Hours up-down"},
      {IDC_MINUTES_SPIN, "Minutes up-down"},
      {IDC_SECONDS_SPIN, "Seconds up-down"},
      {IDC_MILLISECONDS, "Milliseconds"},
      {IDC_MILLISECONDS_SPIN, "Milliseconds up-down"},
      {IDC_DAY_OF_MONTH, "Day of Month"},
      {IDC_DAY_OF_MONTH_SPIN, "Day of Month up-down"},
      {IDC_SET_ALARM, "Set Alarm"},
      {IDC_REPEAT_WEEKDAY, "Repeat by Weekday"},
      {IDC_GRP_INTERVAL, "2: Interval (DD:HH:MM:SS:MS)"},
      {IDC_WED, "Wed"},
      {IDC_REPEAT_UNTIL, "Repeat Until Date"},
  };
  for (const auto& control : named) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Control(control.id));
    ASSERT_NE(access, nullptr) << "control " << control.id;
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), control.name)
        << "control " << control.id;
  }

  // The display texts are named by what they show and described by what they are.
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  const struct {
    int id;
    const char* description;
  } displays[] = {
      {IDC_STATUS, "Status"}, {IDC_TIME, "Current Time"}, {IDC_NEXT_ALARM, "Next Alarm"}};
  for (const auto& display : displays) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Control(display.id));
    ASSERT_NE(access, nullptr) << "display " << display.id;
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), Text(display.id))
        << "display " << display.id;
    EXPECT_EQ(access->text(QAccessible::Description).toStdString(), display.description)
        << "display " << display.id;
  }

  // Every one of the fifty widgets has some name.
  for (const auto& control : kDemoDialog.controls) {
    if (control.id == IDC_STATIC) {
      continue;
    }
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Control(control.id));
    ASSERT_NE(access, nullptr) << "control " << control.id;
    EXPECT_FALSE(access->text(QAccessible::Name).isEmpty()) << "control " << control.id;
  }
}

}  // namespace
