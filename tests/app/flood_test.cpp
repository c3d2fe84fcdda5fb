// The dialog under a flood of notifications: armed with yesterday's date, an interval of
// 0:00:00:00:001 and "Repeat Forever", the worker catches up on millions of past alarms and posts
// as fast as it can, while each handled notification holds the dialog for a 100 ms beep. Memory
// stays bounded (the window's queue is capped), a click that arrives during a beep is handled
// after at most a beep or two, and once "ABORT" is handled no beep sounds; what was still queued
// writes its line.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app_test_support.h"
#include "tests/support/process_stats.h"

namespace app_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps up to 256 MB of freed blocks in quarantine on purpose.
constexpr long kMemoryGrowthLimitKb = 512 * 1024;
#else
constexpr long kMemoryGrowthLimitKb = 128 * 1024;
#endif
// An unbounded queue would take the worker's millions of posts a second, tens of bytes each:
// gigabytes within the seconds measured here, far beyond either limit. On Windows the posted
// messages wait in the platform's queue, outside the program (under Wine in the wineserver), so
// there this measures only what the program itself keeps.
constexpr int kMeasuredBeeps = 30;

// This moment yesterday: a series every millisecond from then has millions of alarms to catch up.
SYSTEMTIME Yesterday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const FILETIME yesterday = platform::FromTicks(Ticks(now) - platform::kTicksPerDay);
  SYSTEMTIME start{};
  FileTimeToSystemTime(&yesterday, &start);
  return start;
}

class FloodTest : public DemoDialogTest {
 protected:
  FloodTest() {
    // Replaces the fixture's counter: each beep costs the UI thread 100 ms, as the real tone does,
    // and may run one action on the UI thread while it lasts.
    platform::SetBeepSink([this](DWORD, DWORD) {
      // The handler writes its line before it beeps.
      m_linesAtLastBeep = LogLines().size();
      const int n = ++m_beepsDuringFlood;
      std::function<void()> action;
      {
        std::lock_guard lock(m_mutex);
        if (n == m_actionAt) {
          action.swap(m_action);
        }
      }
      if (action) {
        action();
      }
      std::this_thread::sleep_for(100ms);
      return BOOL{1};
    });
  }
  ~FloodTest() override { platform::SetBeepSink({}); }

  // Arms the flood through the dialog, as the user would.
  void ArmFlood() {
    Click(IDC_REPEAT_INTERVAL);
    Enter(IDC_DAYS, "0");
    Enter(IDC_HOURS, "0");
    Enter(IDC_MINUTES, "0");
    Enter(IDC_SECONDS, "0");
    Enter(IDC_MILLISECONDS, "1");
    Click(IDC_REPEAT_FOREVER);
    ASSERT_EQ(m_dlg.m_Repeat.nRepeatType, REPEAT_INTERVAL);
    ASSERT_EQ(m_dlg.m_Repeat.nMilliseconds, 1);
    ASSERT_EQ(m_dlg.m_Repeat.bForever, 1);
    PickAlarm(Yesterday());
    Click(IDC_SET_ALARM);
    ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  }

  // Runs `action` on the UI thread during beep number `n`.
  void DuringBeep(int n, std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    m_actionAt = n;
    m_action = std::move(action);
  }

  int Beeps() const { return m_beepsDuringFlood.load(); }
  std::size_t LinesAtLastBeep() const { return m_linesAtLastBeep.load(); }

 private:
  std::atomic<int> m_beepsDuringFlood{0};
  std::atomic<std::size_t> m_linesAtLastBeep{0};
  std::mutex m_mutex;              // guards m_actionAt and m_action
  int m_actionAt = 0;              // guarded by m_mutex
  std::function<void()> m_action;  // guarded by m_mutex
};

TEST_F(FloodTest, MemoryStaysBoundedWhileTheWorkerCatchesUp) {
  ArmFlood();
  ASSERT_TRUE(RunUntil([&] { return Beeps() >= 3; }));
  const long before = testing_support::ResidentKb();
  ASSERT_TRUE(RunUntil([&] { return Beeps() >= 3 + kMeasuredBeeps; }, 60s));
  const long after = testing_support::ResidentKb();
  EXPECT_LT(after - before, kMemoryGrowthLimitKb)
      << "resident size grew from " << before << " kB to " << after << " kB";
  EXPECT_TRUE(m_dlg.m_Alarm.IsArmed()) << "the flood must still run when measured";
  Click(IDC_ABORT);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
}

TEST_F(FloodTest, TheDisplayKeepsItsRefreshWhileTheWorkerCatchesUp) {
  ArmFlood();
  // The clock shows whole seconds: within a few beeps it must show another one.
  ASSERT_TRUE(RunUntil([&] { return Beeps() >= 3 && !Text(IDC_TIME).empty(); }, 60s));
  const std::string shown = Text(IDC_TIME);
  EXPECT_TRUE(RunUntil([&] { return Text(IDC_TIME) != shown; }, 60s))
      << "the clock stayed at " << shown << " through " << Beeps() << " beeps";
  EXPECT_TRUE(m_dlg.m_Alarm.IsArmed()) << "the flood must still run when the clock moves";
  Click(IDC_ABORT);
  EXPECT_FALSE(m_dlg.m_Alarm.IsArmed());
}

TEST_F(FloodTest, AClickDuringABeepIsHandledWithinABeepOrTwoAndEndsTheBeeps) {
  ArmFlood();
  // The click arrives while the fifth notification's beep holds the dialog, queued behind it as
  // the window system queues input.
  std::atomic<int> beeps_at_click{0};
  std::atomic<int> beeps_when_handled{0};
  std::chrono::steady_clock::time_point clicked;
  DuringBeep(5, [&] {
    beeps_at_click = Beeps();
    clicked = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::ui::test::QueueClickAt(*m_dlg.GetDlgItem(IDC_ABORT)));
  });
  // Handled once the alarm is disarmed: the click's handler aborts it.
  ASSERT_TRUE(RunUntil([&] { return clicked != std::chrono::steady_clock::time_point{}; }, 60s));
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_Alarm.IsArmed(); }, 60s))
      << "the click never got through the flood";
  const auto waited = std::chrono::steady_clock::now() - clicked;
  beeps_when_handled = Beeps();
  EXPECT_LE(beeps_when_handled - beeps_at_click, 2) << "the click waited behind the flood";
  EXPECT_LT(waited, 2s);

  // Each handled notification wrote its own line and sounded its own beep; after the click,
  // whatever was still queued writes its line without a beep, up to the fence behind it.
  const std::size_t lines_when_handled = LinesAtLastBeep();
  EXPECT_EQ(lines_when_handled, static_cast<std::size_t>(beeps_when_handled.load()));
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_bSkipBeeps; }, 60s));
  const std::size_t fenced = LogLines().size();
  // Wine's posted-message queue has no limit (the platform documents 10,000 messages a queue),
  // so under Wine more lines than that may follow the click.
  if (!platform::ui::test::UnderWine()) {
    EXPECT_LE(fenced - lines_when_handled, platform::ui::kPostedMessageLimit);
  }
  ASSERT_TRUE(LetTheLoopTurn(10));
  EXPECT_EQ(LogLines().size(), fenced);
  EXPECT_EQ(Beeps(), beeps_when_handled.load());
}

// The same flood with the fixture's own counter slowed down, and the click queued behind it.
class QueuedClickFloodTest : public DemoDialogTest {
 protected:
  // Each handled notification holds the dialog for 100 ms, as the real tone does.
  BeepCounter m_slowBeeps{100ms};
};

TEST_F(QueuedClickFloodTest, AbortStaysUsableAndStopsTheBeeps) {
  // Yesterday, every millisecond, forever: millions of past alarms to catch up on.
  Click(IDC_REPEAT_INTERVAL);
  Enter(IDC_MILLISECONDS, "1");
  PickAlarm(Yesterday());
  Click(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  ASSERT_TRUE(RunUntil([&] { return m_slowBeeps.Count() >= 3; }));

  // The user's click waits in the event queue behind the flood, as a real click does.
  const auto clicked = std::chrono::steady_clock::now();
  ASSERT_TRUE(platform::ui::test::QueueClickAt(*m_dlg.GetDlgItem(IDC_ABORT)));
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_Alarm.IsArmed(); }, 10s));
  const auto handled = std::chrono::steady_clock::now() - clicked;
  EXPECT_LT(handled, 2s) << "the click waited behind the flood";

  // Everything still queued from the aborted alarm writes its line without a beep; once the
  // fence behind them is through, nothing more comes.
  const std::size_t lines = LogLines().size();
  const int beeps = m_slowBeeps.Count();
  EXPECT_GE(static_cast<int>(lines), beeps);
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_bSkipBeeps; }, 30s));
  const std::size_t fenced = LogLines().size();
  if (!platform::ui::test::UnderWine()) {  // no queue limit under Wine, as above
    EXPECT_LE(fenced - lines, platform::ui::kPostedMessageLimit) << "more lines than were queued";
  }
  EXPECT_EQ(m_slowBeeps.Count(), beeps);
  ASSERT_TRUE(LetTheLoopTurn(10));
  EXPECT_EQ(LogLines().size(), fenced);
  EXPECT_TRUE(Enabled(IDC_SET_ALARM));
}

}  // namespace
}  // namespace app_test
