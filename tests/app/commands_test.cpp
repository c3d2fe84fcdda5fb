// "Set Alarm", "ABORT", "Set Today", the display refresh, the alarm notification and the log.
#include <cstring>
#include <string>

#include "app_test_support.h"
#include "tests/support/local_clock_guard.h"

namespace {

using app_test::DemoDialogTest;
using app_test::LogLines;
using app_test::ReadLog;
using app_test::RunUntil;
using app_test::Time;
using namespace std::chrono_literals;

// Compared with the box's text as a whole, so the line break after "the" counts as much as the
// words.
constexpr char kInvalidRepeatText[] =
    "Error: there is at least one invalid item in the\nREPEAT_PARMS structure.";

// Adds a way to raise the alarm's message without arming an alarm. The inherited dialog, scratch
// directory and beep counter show the effects: log lines, beeps and control states.
class CommandsTest : public DemoDialogTest {
 protected:
  // Posts a notification as the alarm's worker does.
  void Notify() {
    // Posting only queues the message; the dialog handles it once the message loop turns. Callers
    // therefore wait for the beep count to rise before they look at the log. The WPARAM carries
    // the address of the dialog's own alarm.
    ASSERT_TRUE(::PostMessage(m_dlg.GetSafeHwnd(), WM_ALARM_NOTIFY,
                              reinterpret_cast<WPARAM>(&m_dlg.m_Alarm), 0));
  }
};

// --- The alarm log -------------------------------------------------------------------------

class LogTest : public CommandsTest {
 protected:
  // Tuesday 7 May 2024 14:05:09.
  testing_support::FrozenClock m_clock{Time(2024, 5, 7, 14, 5, 9, 400)};
};

// The 39 bytes are 3 for the weekday, 1 space, 10 for the date, 1 space, 8 for the time, 1 tab, 13
// for "*** Alarm ***" and 2 for the CRLF.
TEST_F(LogTest, WritesOneLineOf39BytesPerNotification) {
  Notify();
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  EXPECT_EQ(ReadLog(), "TUE 05/07/2024 14:05:09\t*** Alarm ***\r\n");
  EXPECT_EQ(ReadLog().size(), 39U);
  // Has to be an ASSERT: the lines below index the first call, which an empty list does not have.
  ASSERT_EQ(m_beeps.Calls().size(), 1U);
  EXPECT_EQ(m_beeps.Calls()[0].frequency, 8000U);
  EXPECT_EQ(m_beeps.Calls()[0].duration, 100U);
}

// The frozen clock gives both notifications the same second, so a log that dropped or merged
// repeated lines would fail here.
TEST_F(LogTest, TwoAlarmsInOneSecondWriteTwoIdenticalLines) {
  Notify();
  Notify();
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 2; }));
  EXPECT_EQ(ReadLog(),
            "TUE 05/07/2024 14:05:09\t*** Alarm ***\r\n"
            "TUE 05/07/2024 14:05:09\t*** Alarm ***\r\n");
}

TEST_F(LogTest, NamesEveryWeekday) {
  const char* const names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  // 5 May 2024 is a Sunday.
  for (int day = 0; day < 7; ++day) {
    // The clock moves before each post, and the wait below ends the round. Otherwise a queued
    // notification could be handled under the next day's date.
    m_clock.Set(app_test::Ticks(Time(2024, 5, static_cast<WORD>(5 + day), 23, 59, 59)));
    Notify();
    // The counter is never reset, so round `day` expects day + 1 beeps in total.
    ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == day + 1; }));
  }
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 7U);
  for (int day = 0; day < 7; ++day) {
    // Adding 100 and dropping the first digit pads the day to two places: day 0 gives 105 and
    // "05", day 6 gives 111 and "11".
    EXPECT_EQ(lines[day], std::string(names[day]) + " 05/" +
                              std::to_string(5 + day + 100).substr(1) +
                              "/2024 23:59:59\t*** Alarm ***")
        << names[day];
  }
}

TEST_F(LogTest, KeepsExistingContent) {
  {
    // The inner block closes the stream, so the old line is on disk before the notification is
    // handled.
    std::ofstream old("Wakeminder.log", std::ios::binary);
    old << "earlier line\r\n";
  }
  Notify();
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  EXPECT_EQ(ReadLog(), "earlier line\r\nTUE 05/07/2024 14:05:09\t*** Alarm ***\r\n");
}

// Needs no dialog, so it is a plain TEST with its own scratch directory. The cases on either side
// of the limit are 1023, written whole, and 1024, which loses one byte.
TEST(LogToFileTest, CutsTextAt1023Bytes) {
  app_test::ScratchDirectory scratch;
  const struct {
    std::size_t length;
    std::size_t written;
  } cases[] = {{0, 0}, {39, 39}, {1022, 1022}, {1023, 1023}, {1024, 1023}, {5000, 1023}};
  for (const auto& c : cases) {
    // Each case starts without a log; text left by the case before would otherwise be read back
    // with its own.
    std::filesystem::remove("Wakeminder.log");
    const std::string text(c.length, 'x');
    CDemoDlg::LogToFile("%s", text.c_str());
    EXPECT_EQ(ReadLog(), std::string(c.written, 'x')) << "text of " << c.length << " bytes";
  }
}

// --- Commands and display ------------------------------------------------------------------

TEST_F(CommandsTest, BeforeAnyArmingShowsNotArmedAndTickTimeZero) {
  // The time text stays empty until the dialog's first refresh, so the wait ensures the other
  // texts have been filled in too.
  ASSERT_TRUE(RunUntil([&] { return !Text(IDC_TIME).empty(); }));
  EXPECT_EQ(Text(IDC_STATUS), "Not Armed");
  // Zero ticks is the FILETIME epoch, the start of 1601.
  EXPECT_EQ(Text(IDC_NEXT_ALARM), "01/01/1601 00:00:00");
  EXPECT_EQ(m_dlg.m_strStatus.str(), "Not Armed");
}

// Builds its own dialog because the fixture would create one before the clock is frozen. The 999
// milliseconds show that the time is cut, not rounded up to 07:05:10.
TEST(DisplayClockTest, ShowsTheLocalTimeOfDay) {
  testing_support::FrozenClock clock(Time(2024, 5, 7, 7, 5, 9, 999));
  app_test::ScratchDirectory scratch;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DEMO_DIALOG));
  EXPECT_TRUE(RunUntil([&] { return dlg.m_strTime == "07:05:09"; }));
  CString shown;
  dlg.GetDlgItemText(IDC_TIME, shown);
  EXPECT_EQ(shown.str(), "07:05:09");
  dlg.DestroyWindow();
}

TEST_F(CommandsTest, SetAlarmInThePastFiresAtOnceAndReenablesTheControls) {
  PickAlarm(Time(2020, 1, 15, 9, 30, 0));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  // The beep can come before the controls are released, so this is a second wait and not an
  // immediate check.
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed" && Enabled(IDC_SET_ALARM); }));
  EXPECT_EQ(LogLines().size(), 1U);
  EXPECT_TRUE(Enabled(IDC_REPEAT_OFF));
  EXPECT_TRUE(Enabled(IDC_ALARM_DATE));
  // A finished alarm keeps showing its last alarm time.
  EXPECT_EQ(Text(IDC_NEXT_ALARM), "01/15/2020 09:30:00");
}

// With the clock frozen two seconds short of the alarm, it cannot fire until the test moves the
// time on, which leaves the armed state steady enough to check.
TEST_F(CommandsTest, StatusFollowsTheAlarmFromArmedToNotArmed) {
  testing_support::FrozenClock clock(Time(2024, 5, 7, 14, 5, 9, 0));
  PickAlarm(Time(2024, 5, 7, 14, 5, 11));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Armed"; }));
  EXPECT_EQ(Text(IDC_NEXT_ALARM), "05/07/2024 14:05:11");
  EXPECT_FALSE(Enabled(IDC_SET_ALARM));
  EXPECT_EQ(m_beeps.Count(), 0);

  clock.Set(app_test::Ticks(Time(2024, 5, 7, 14, 5, 11, 500)));
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed" && Enabled(IDC_SET_ALARM); }));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"TUE 05/07/2024 14:05:11\t*** Alarm ***"});
}

TEST_F(CommandsTest, SetAlarmTakesThePickersSecondsAndMillisecondZero) {
  // 07:30:15.678 on 2 March: the milliseconds of the picker play no part.
  PickAlarm(Time(2099, 3, 2, 7, 30, 15, 678));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  // Comparing ticks of 100 ns exposes any leftover fraction: 678 ms would add 6,780,000 ticks.
  EXPECT_EQ(platform::ToTicks(m_dlg.m_Alarm.GetAlarmTime()),
            app_test::Ticks(Time(2099, 3, 2, 7, 30, 15, 0)));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_NEXT_ALARM) == "03/02/2099 07:30:15"; }));
  EXPECT_EQ(Text(IDC_STATUS), "Armed");
}

TEST_F(CommandsTest, InvalidRecordShowsTheErrorBoxAndLeavesTheAlarmDisarmed) {
  // An interval of zero length is refused.
  Click(IDC_REPEAT_INTERVAL);
  PickAlarm(Time(2099, 3, 2, 7, 30, 15));
  // Must exist before the click, because the box opens and closes within it; the count is checked
  // straight afterwards.
  platform::ui::test::MessageBoxCloser boxes;
  Click(IDC_SET_ALARM);
  ASSERT_EQ(boxes.Shown().size(), 1U);
  EXPECT_EQ(boxes.Shown()[0].text, kInvalidRepeatText);
  // The type packs the icon into bits 4 to 7 and the buttons into bits 0 to 3, so each is masked
  // out and checked alone.
  EXPECT_EQ(boxes.Shown()[0].type & 0xF0U, MB_ICONERROR);
  EXPECT_EQ(boxes.Shown()[0].type & 0x0FU, MB_OK);
  EXPECT_EQ(boxes.Shown()[0].caption, AfxGetAppName());
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
  EXPECT_TRUE(Enabled(IDC_SET_ALARM));
  // The refusal does not roll back the rule chosen in the dialog's record.
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, REPEAT_INTERVAL);
}

TEST_F(CommandsTest, AbortWithNoAlarmOnlyRefreshes) {
  const REPEAT_PARMS before = m_dlg.m_Repeat;
  // Text set behind the record's back: only a refresh from the record turns it back into "1".
  m_dlg.SetDlgItemText(IDC_COUNT, "42");
  Click(IDC_ABORT);
  EXPECT_EQ(Text(IDC_COUNT), "1");
  EXPECT_EQ(std::memcmp(&before, &m_dlg.m_Repeat, sizeof before), 0);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(m_beeps.Count(), 0);
  EXPECT_TRUE(ReadLog().empty());
}

TEST_F(CommandsTest, AbortDisarmsAndReenables) {
  PickAlarm(Time(2099, 3, 2, 7, 30, 15));
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  // Without this check, the enabled button after the abort would prove nothing.
  ASSERT_FALSE(Enabled(IDC_SET_ALARM));
  Click(IDC_ABORT);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
  EXPECT_TRUE(Enabled(IDC_SET_ALARM));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  EXPECT_EQ(m_beeps.Count(), 0);
}

TEST_F(CommandsTest, SetTodayPicksTheCurrentDateAndTimeOnly) {
  testing_support::FrozenClock clock(Time(2024, 5, 7, 14, 5, 9, 0));
  PickAlarm(Time(2099, 3, 2, 7, 30, 15));
  const REPEAT_PARMS before = m_dlg.m_Repeat;
  // A marker that a refresh would overwrite, as the abort test shows.
  m_dlg.SetDlgItemText(IDC_COUNT, "42");
  Click(IDC_SET_TODAY);
  SYSTEMTIME date{};
  SYSTEMTIME time{};
  m_dlg.m_ctlAlarmDate.GetCurSel(&date);
  m_dlg.m_ctlAlarmTime.GetTime(&time);
  EXPECT_EQ(date.wYear, 2024);
  EXPECT_EQ(date.wMonth, 5);
  EXPECT_EQ(date.wDay, 7);
  EXPECT_EQ(time.wHour, 14);
  EXPECT_EQ(time.wMinute, 5);
  EXPECT_EQ(time.wSecond, 9);
  // No refresh: the typed text stays, the record is untouched.
  EXPECT_EQ(Text(IDC_COUNT), "42");
  EXPECT_EQ(std::memcmp(&before, &m_dlg.m_Repeat, sizeof before), 0);
}

TEST_F(CommandsTest, ControlsComeBackWithinATickWhenTheAlarmDisarmsBehindTheirBack) {
  // The last notification's refresh can run before the worker marks itself disarmed. Stage
  // exactly that: a notification handled while armed, then the alarm ends without a refresh.
  testing_support::FrozenClock clock(Time(2024, 5, 7, 14, 5, 9, 0));
  PickAlarm(Time(2024, 5, 7, 15, 0, 0));
  Click(IDC_SET_ALARM);
  Notify();
  ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  ASSERT_FALSE(Enabled(IDC_SET_ALARM));
  // Ends the alarm directly instead of through the ABORT button, whose handler would refresh the
  // controls itself. Only the periodic tick is left to enable them.
  m_dlg.m_Alarm.Abort();
  EXPECT_TRUE(RunUntil([&] { return Enabled(IDC_SET_ALARM) && Enabled(IDC_REPEAT_OFF); }, 2s));
  EXPECT_EQ(Text(IDC_STATUS), "Not Armed");
}

TEST_F(CommandsTest, NotificationAfterTheWindowIsGoneIsNeverHandled) {
  // Saved first, since the dialog no longer holds its handle once the window is destroyed.
  const HWND hwnd = m_dlg.GetSafeHwnd();
  m_dlg.DestroyWindow();
  EXPECT_FALSE(::PostMessage(hwnd, WM_ALARM_NOTIFY, reinterpret_cast<WPARAM>(&m_dlg.m_Alarm), 0));
  // Gives a message that was queued after all the chance to be handled before the beeps and the
  // log are checked.
  ASSERT_TRUE(app_test::LetTheLoopTurn(10));
  EXPECT_EQ(m_beeps.Count(), 0);
  EXPECT_TRUE(ReadLog().empty());
}

}  // namespace
