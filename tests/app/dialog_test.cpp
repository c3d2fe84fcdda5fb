// The demo dialog after start-up: initial values, fonts, enabled states by rule and
// armed state, the up-down ranges, caption, tab stops and radio groups, the empty display texts
// before the first tick, and shutting down with an armed alarm. The same cases hold on both
// backends; what only Qt's widgets can tell is in dialog_qt_test.cpp.
#include <cstring>
#include <string>
#include <vector>

#include "app/demo_app.h"
#include "app_test_support.h"
#include "tab_stops.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/process_stats.h"
#include "tests/support/up_down_ranges.h"
#include "tests/support/wait_until.h"

namespace {

using app_test::DemoDialogTest;
using app_test::RunUntil;
using testing_support::ThreadCount;
using testing_support::WaitUntil;

class StartUpTest : public DemoDialogTest {};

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

TEST_F(StartUpTest, GivesTheDisplaysAndGroupBoxesTheirFonts) {
  for (int id : {IDC_NEXT_ALARM, IDC_TIME, IDC_STATUS}) {
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetFont(), &m_dlg.m_fontBig) << "display " << id;
  }
  for (int id : {IDC_GRP_REPEAT, IDC_GRP_INTERVAL, IDC_GRP_DAY_OF_MONTH, IDC_GRP_WEEKDAY,
                 IDC_GRP_END, IDC_GRP_ALARM}) {
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetFont(), &m_dlg.m_fontSmall) << "group box " << id;
  }
  // Everything else keeps the dialog's font.
  for (int id : {IDC_SET_ALARM, IDC_COUNT, IDC_REPEAT_OFF, IDC_SUN}) {
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetFont(), nullptr) << "control " << id;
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

class RuleEnablingTest : public DemoDialogTest, public ::testing::WithParamInterface<RuleCase> {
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

class TemplateTest : public DemoDialogTest {};

TEST_F(TemplateTest, UpDownRangesAreSetAtStartUp) {
  testing_support::ExpectStartUpRanges(m_dlg);
}

TEST_F(TemplateTest, CaptionAndTabStopsFollowTheTemplate) {
  CString caption;
  m_dlg.GetWindowText(caption);
  EXPECT_EQ(caption.str(), " CWakeminder Demo App");
  for (int id : app_test::kTabStops) {
    ASSERT_NE(m_dlg.GetDlgItem(id), nullptr) << "control " << id;
    EXPECT_TRUE(m_dlg.GetDlgItem(id)->GetStyle() & WS_TABSTOP) << "control " << id;
  }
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

TEST(ShutDownTest, ClosingWhileArmedEndsTheProgramWithTheWorkerJoined) {
  app_test::ScratchDirectory scratch;
  app_test::BeepCounter beeps;
  platform::ui::test::EnsureUiStarted();
  CDemoApp app;

  int threadsBefore = 0;
  int threadsArmed = 0;
  bool armed = false;
  platform::ui::test::ModalDialogWatcher watcher([&](CWnd& dialog) {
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
    EXPECT_TRUE(platform::ui::test::ClickCloseBox(dlg));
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
