// The demo dialog after start-up: initial values, enabled states by rule and armed state, the
// up-down ranges, tab order and radio groups, geometry in dialog units, accessible names, the
// empty display texts before the first tick, and shutting down with an armed alarm.
#include <QAccessible>
#include <QDialog>

#include <cstring>
#include <map>

#include "app/demo_app.h"
#include "app/demo_template.h"
#include "app_test_support_qt.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/process_stats.h"
#include "tests/support/up_down_ranges.h"
#include "tests/support/wait_until.h"
#include "tests/support/widget_place.h"

namespace {

using app_test::QtDemoDialogTest;
using app_test::RunUntil;
using testing_support::ThreadCount;
using testing_support::WaitUntil;

class StartUpTest : public QtDemoDialogTest {};

TEST_F(StartUpTest, SelectsRepeatOffAndForeverWithCountOne) {
  EXPECT_TRUE(Checked(IDC_REPEAT_OFF));
  EXPECT_TRUE(Checked(IDC_REPEAT_FOREVER));
  for (int id : {IDC_REPEAT_INTERVAL, IDC_REPEAT_DAY_OF_MONTH, IDC_REPEAT_WEEKDAY,
                 IDC_REPEAT_N_TIMES, IDC_REPEAT_UNTIL}) {
    EXPECT_FALSE(Checked(id)) << "radio " << id;
  }
  EXPECT_EQ(m_dlg.m_nRepeatRadio, 0);
  EXPECT_EQ(m_dlg.m_nEndRadio, 0);

  REPEAT_PARMS expected{};
  expected.nRepeatCount = 1;
  expected.bForever = 1;
  EXPECT_EQ(std::memcmp(&m_dlg.m_Repeat, &expected, sizeof expected), 0);

  EXPECT_EQ(Text(IDC_COUNT), "1");
  // The day-of-month edit shows 0, below its up-down's lower bound 1.
  for (int id :
       {IDC_DAYS, IDC_HOURS, IDC_MINUTES, IDC_SECONDS, IDC_MILLISECONDS, IDC_DAY_OF_MONTH}) {
    EXPECT_EQ(Text(id), "0") << "edit " << id;
  }
  for (int id = IDC_SUN; id <= IDC_SAT; ++id) {
    EXPECT_FALSE(Checked(id)) << "check box " << id;
  }
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
}

TEST_F(StartUpTest, SetsTheBoldFontsAndTheIcon) {
  for (int id : {IDC_NEXT_ALARM, IDC_TIME, IDC_STATUS}) {
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetFont(), &m_dlg.m_fontBig) << "display " << id;
    EXPECT_TRUE(Control(id)->font().bold()) << "display " << id;
  }
  for (int id : {IDC_GRP_REPEAT, IDC_GRP_INTERVAL, IDC_GRP_DAY_OF_MONTH, IDC_GRP_WEEKDAY,
                 IDC_GRP_END, IDC_GRP_ALARM}) {
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetFont(), &m_dlg.m_fontSmall) << "group box " << id;
    EXPECT_TRUE(Control(id)->font().bold()) << "group box " << id;
  }
  // Everything else keeps the dialog's font.
  for (int id : {IDC_SET_ALARM, IDC_COUNT, IDC_REPEAT_OFF, IDC_SUN}) {
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetFont(), nullptr) << "control " << id;
    EXPECT_FALSE(Control(id)->font().bold()) << "control " << id;
  }

  ASSERT_NE(m_dlg.m_hIcon, nullptr);
  EXPECT_EQ(m_dlg.GetIcon(TRUE), m_dlg.m_hIcon);
  const QList<QSize> sizes = platform::ui::test::WidgetOf(m_dlg)->windowIcon().availableSizes();
  for (int side : {16, 32, 48}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " pixels";
  }
}

TEST(StartUpClockTest, SelectsTodayAndTheCurrentTime) {
  // Tuesday 7 May 2024 14:05:09.250.
  testing_support::FrozenClock clock(app_test::Time(2024, 5, 7, 14, 5, 9, 250));
  app_test::ScratchDirectory scratch;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DEMO_DIALOG));

  SYSTEMTIME date{};
  dlg.m_ctlAlarmDate.GetCurSel(&date);
  EXPECT_EQ(date.wYear, 2024);
  EXPECT_EQ(date.wMonth, 5);
  EXPECT_EQ(date.wDay, 7);
  EXPECT_EQ(date.wDayOfWeek, 2);
  SYSTEMTIME time{};
  dlg.m_ctlAlarmTime.GetTime(&time);
  EXPECT_EQ(time.wHour, 14);
  EXPECT_EQ(time.wMinute, 5);
  EXPECT_EQ(time.wSecond, 9);
  // The picker was switched to the time format at start-up.
  EXPECT_EQ(::GetWindowLongA(dlg.m_ctlAlarmTime.GetSafeHwnd(), GWL_STYLE) & DTS_TIMEFORMAT,
            static_cast<LONG>(DTS_TIMEFORMAT));
  dlg.DestroyWindow();
}

TEST(DisplayTest, TextsAreEmptyUntilTheFirstTick) {
  app_test::ScratchDirectory scratch;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DEMO_DIALOG));
  // No event has been handled since the initialisation, so no tick has run yet.
  for (int id : {IDC_STATUS, IDC_TIME, IDC_NEXT_ALARM}) {
    CString text;
    dlg.GetDlgItemText(id, text);
    EXPECT_TRUE(text.IsEmpty()) << "display " << id << " shows " << text.str();
    // What a screen reader reads is what the display shows.
    QAccessibleInterface* shown =
        QAccessible::queryAccessibleInterface(platform::ui::test::ControlWidget(dlg, id));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text(QAccessible::Name).isEmpty()) << "display " << id;
  }
  EXPECT_TRUE(RunUntil([&] {
    CString text;
    dlg.GetDlgItemText(IDC_STATUS, text);
    return text == "Not Armed";
  }));
  dlg.DestroyWindow();
}

// The enabled state of each group of controls, by repeat rule, with the alarm disarmed.
struct RuleCase {
  const char* name;
  int radio;
  int index;
  bool end, interval, dayOfMonth, weekday;
};

// Names the case in test listings and failure messages.
const RuleCase kRuleCases[] = {
    {"RepeatOff", IDC_REPEAT_OFF, 0, false, false, false, false},
    {"Interval", IDC_REPEAT_INTERVAL, 1, true, true, false, false},
    {"DayOfMonth", IDC_REPEAT_DAY_OF_MONTH, 2, true, false, true, false},
    {"Weekday", IDC_REPEAT_WEEKDAY, 3, true, false, false, true},
};

const int kEndControls[] = {IDC_GRP_END,        IDC_COUNT,          IDC_COUNT_SPIN,  IDC_UNTIL_DATE,
                            IDC_REPEAT_FOREVER, IDC_REPEAT_N_TIMES, IDC_REPEAT_UNTIL};
const int kIntervalControls[] = {
    IDC_GRP_INTERVAL, IDC_DAYS,         IDC_DAYS_SPIN,         IDC_HOURS,
    IDC_HOURS_SPIN,   IDC_MINUTES,      IDC_MINUTES_SPIN,      IDC_SECONDS,
    IDC_SECONDS_SPIN, IDC_MILLISECONDS, IDC_MILLISECONDS_SPIN,
};
const int kDayOfMonthControls[] = {IDC_GRP_DAY_OF_MONTH, IDC_DAY_OF_MONTH, IDC_DAY_OF_MONTH_SPIN};
const int kWeekdayControls[] = {IDC_GRP_WEEKDAY, IDC_SUN, IDC_MON, IDC_TUE,
                                IDC_WED,         IDC_THU, IDC_FRI, IDC_SAT};
// Enabled exactly while the alarm is disarmed.
const int kCommandControls[] = {IDC_REPEAT_OFF,     IDC_REPEAT_INTERVAL, IDC_REPEAT_DAY_OF_MONTH,
                                IDC_REPEAT_WEEKDAY, IDC_SET_ALARM,       IDC_SET_TODAY,
                                IDC_ALARM_DATE,     IDC_ALARM_TIME};
// Never switched.
const int kAlwaysEnabled[] = {IDC_ABORT,  IDC_GRP_REPEAT, IDC_GRP_ALARM,
                              IDC_STATUS, IDC_TIME,       IDC_NEXT_ALARM};

class RuleEnablingTest : public QtDemoDialogTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  void ExpectGroup(const int* begin, const int* end, bool enabled, const char* group) {
    for (const int* id = begin; id != end; ++id) {
      EXPECT_EQ(Enabled(*id), enabled) << group << " control " << *id;
    }
  }
  template <std::size_t N>
  void ExpectGroup(const int (&ids)[N], bool enabled, const char* group) {
    ExpectGroup(ids, ids + N, enabled, group);
  }
};

TEST_P(RuleEnablingTest, EnablesTheGroupsOfTheRule) {
  const RuleCase& rule = GetParam();
  // Start from another rule so that the click changes something.
  Click(rule.radio == IDC_REPEAT_WEEKDAY ? IDC_REPEAT_INTERVAL : IDC_REPEAT_WEEKDAY);
  Click(rule.radio);

  EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, rule.index);
  EXPECT_EQ(m_dlg.m_nRepeatRadio, rule.index);
  EXPECT_TRUE(Checked(rule.radio));
  ExpectGroup(kEndControls, rule.end, "end");
  ExpectGroup(kIntervalControls, rule.interval, "interval");
  ExpectGroup(kDayOfMonthControls, rule.dayOfMonth, "day-of-month");
  ExpectGroup(kWeekdayControls, rule.weekday, "weekday");
  ExpectGroup(kCommandControls, true, "command");
  ExpectGroup(kAlwaysEnabled, true, "unswitched");
}

TEST_P(RuleEnablingTest, ArmedDisablesEveryEditingControlButAbort) {
  const RuleCase& rule = GetParam();
  // A record that is valid under every rule; each group is editable only under its own rule.
  Click(IDC_REPEAT_INTERVAL);
  Enter(IDC_SECONDS, "1");
  Click(IDC_REPEAT_DAY_OF_MONTH);
  Enter(IDC_DAY_OF_MONTH, "1");
  Click(IDC_REPEAT_WEEKDAY);
  Click(IDC_SUN);
  Click(rule.radio);
  PickAlarm(app_test::Time(2099, 3, 2, 7, 30, 15));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());

  ExpectGroup(kEndControls, false, "end");
  ExpectGroup(kIntervalControls, false, "interval");
  ExpectGroup(kDayOfMonthControls, false, "day-of-month");
  ExpectGroup(kWeekdayControls, false, "weekday");
  ExpectGroup(kCommandControls, false, "command");
  ExpectGroup(kAlwaysEnabled, true, "unswitched");

  Click(IDC_ABORT);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
  ExpectGroup(kEndControls, rule.end, "end");
  ExpectGroup(kIntervalControls, rule.interval, "interval");
  ExpectGroup(kDayOfMonthControls, rule.dayOfMonth, "day-of-month");
  ExpectGroup(kWeekdayControls, rule.weekday, "weekday");
  ExpectGroup(kCommandControls, true, "command");
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleEnablingTest, ::testing::ValuesIn(kRuleCases),
                         testing_support::CaseName{});

class TemplateTest : public QtDemoDialogTest {};

TEST_F(TemplateTest, UpDownRangesAreSetAtStartUp) {
  testing_support::ExpectStartUpRanges(m_dlg);
}

TEST_F(TemplateTest, CaptionAndTabStopsFollowTheTemplate) {
  QWidget* window = platform::ui::test::WidgetOf(m_dlg);
  EXPECT_EQ(window->windowTitle().toStdString(), " CWakeminder Demo App");

  // The tab stops, in template order; Qt's focus chain must visit them in this order.
  const std::vector<int> tabStops = {
      IDC_SET_ALARM,    IDC_ALARM_TIME,   IDC_ABORT, IDC_ALARM_DATE, IDC_COUNT,
      IDC_UNTIL_DATE,   IDC_DAYS,         IDC_HOURS, IDC_MINUTES,    IDC_SECONDS,
      IDC_MILLISECONDS, IDC_DAY_OF_MONTH, IDC_SUN,   IDC_MON,        IDC_TUE,
      IDC_WED,          IDC_THU,          IDC_FRI,   IDC_SAT,        IDC_SET_TODAY};
  std::map<QWidget*, int> idOf;
  for (int id : tabStops) {
    ASSERT_NE(Control(id), nullptr) << "control " << id;
    idOf[Control(id)] = id;
    EXPECT_TRUE(m_dlg.GetDlgItem(id)->GetStyle() & WS_TABSTOP) << "control " << id;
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

TEST_F(TemplateTest, RadioGroupsAreSeparateAndIndexedInTemplateOrder) {
  // The third button is 1013 and the fourth 1012: the index follows the template, not the id.
  const struct {
    int id;
    int index;
  } rules[] = {{IDC_REPEAT_INTERVAL, 1},
               {IDC_REPEAT_DAY_OF_MONTH, 2},
               {IDC_REPEAT_WEEKDAY, 3},
               {IDC_REPEAT_OFF, 0}};
  for (const auto& rule : rules) {
    Click(rule.id);
    EXPECT_EQ(m_dlg.m_nRepeatRadio, rule.index) << "button " << rule.id;
    EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, rule.index) << "button " << rule.id;
    // Choosing a rule leaves the end-condition group alone.
    EXPECT_TRUE(Checked(IDC_REPEAT_FOREVER)) << "button " << rule.id;
  }

  Click(IDC_REPEAT_INTERVAL);
  const struct {
    int id;
    int index;
  } ends[] = {{IDC_REPEAT_N_TIMES, 1}, {IDC_REPEAT_UNTIL, 2}, {IDC_REPEAT_FOREVER, 0}};
  for (const auto& end : ends) {
    Click(end.id);
    EXPECT_EQ(m_dlg.m_nEndRadio, end.index) << "button " << end.id;
    EXPECT_TRUE(Checked(IDC_REPEAT_INTERVAL)) << "button " << end.id;
  }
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

TEST(ShutDownTest, ClosingWhileArmedEndsTheProgramWithTheWorkerJoined) {
  app_test::ScratchDirectory scratch;
  app_test::BeepCounter beeps;
  platform::ui::test::EnsureUiStarted();
  CDemoApp app;

  int threadsBefore = 0;
  int threadsArmed = 0;
  bool armed = false;
  platform::ui::test::ModalDialogHook hook([&](CDialog& dialog) {
    auto& dlg = static_cast<CDemoDlg&>(dialog);
    EXPECT_EQ(AfxGetMainWnd(), &dlg);
    // Warm up once so that threads the platform keeps for good are running before we count.
    const SYSTEMTIME future = app_test::Time(2099, 3, 2);
    dlg.m_ctlAlarmDate.SetCurSel(&future);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_ALARM, BN_CLICKED), 0);
    const int threadsWarm = ThreadCount();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ABORT, BN_CLICKED), 0);
    // A joined thread leaves the process's list a moment after the join returns.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() < threadsWarm; })) << "ABORT left the worker";
    threadsBefore = ThreadCount();

    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_ALARM, BN_CLICKED), 0);
    armed = dlg.m_Alarm.IsArmed() != 0;
    threadsArmed = ThreadCount();
    // The close box: WM_CLOSE, then the default IDCANCEL ends the modal run.
    platform::ui::test::WidgetOf(dlg)->close();
  });

  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(armed);
  EXPECT_GT(threadsArmed, threadsBefore) << "arming started no worker";
  EXPECT_STREQ(app.m_pszRegistryKey, "Local AppWizard-Generated Applications");
  // The worker of the armed alarm, due in 2099, is gone once InitInstance has returned.
  EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsBefore; }))
      << "threads: " << threadsBefore << " before arming, " << threadsArmed << " armed, "
      << ThreadCount() << " after";
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(app_test::ReadLog().empty());
}

}  // namespace
