// Closing the dialog by Escape, its close box or Alt+F4 while a burst of past alarms waits in its
// queue: every alarm whose notification was posted before the close leaves its line before the
// window goes, as a logout's close has it (signal_end_test). The window disappears as soon as the
// close is handled; on Windows the platform itself posts the close of the box and of Alt+F4, so
// there it comes behind the notifications.
#include "app_test_support.h"
#include "millisecond_series.h"
#include "tests/support/case_name.h"
#include "tests/support/wait_until.h"

namespace app_test {
namespace {

enum class Close { kEscape, kCloseBox, kAltF4 };

struct CloseCase {
  const char* name;
  Close how;
};

constexpr CloseCase kCloseCases[] = {
    {"Escape", Close::kEscape},
    {"CloseBox", Close::kCloseBox},
    {"AltF4", Close::kAltF4},
};

// Three hundred alarms a millisecond apart, the first an hour ago: the worker posts them all at
// once, far fewer than the window's queue holds.
constexpr int kAlarms = 300;

class ClosingTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosingTest, LogsEveryAlarmPostedBeforeTheWindowWent) {
  const CloseCase& c = GetParam();
#if !defined(_WIN32)
  if (c.how == Close::kAltF4) {
    GTEST_SKIP() << "on Linux Alt+F4 is the window manager's, which closes as the close box does";
  }
#endif
  ScratchDirectory scratch;
  BeepCounter beeps;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  bool over = false;
  bool closed = false;
  platform::ui::test::ModalDialogWatcher watcher([&](CWnd& shown) {
    auto& demo = static_cast<CDemoDlg&>(shown);
    ASSERT_TRUE(platform::ui::test::BringToFront(shown));
    ASSERT_TRUE(RunUntil([&] { return platform::ui::test::FocusedId(shown) != 0; }, 5s));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const FILETIME first = platform::FromTicks(Ticks(now) - 3600 * platform::kTicksPerSecond);
    SYSTEMTIME start{};
    FileTimeToSystemTime(&first, &start);
    ArmMillisecondSeries(demo, start, kAlarms - 1);
    // Nothing is handled while the worker posts; it disarms itself after posting its last.
    over = testing_support::WaitUntil([&] { return demo.m_Alarm.IsArmed() == 0; }, 30s);
    switch (c.how) {
      case Close::kEscape:
        platform::ui::test::PressKey(Key::kEscape);
        break;
      case Close::kCloseBox:
        EXPECT_TRUE(platform::ui::test::ClickCloseBox(shown));
        break;
      case Close::kAltF4:
        platform::ui::test::PressKey(Key::kF4, platform::ui::test::kAlt);
        break;
    }
    closed = RunUntil([&] { return !platform::ui::test::IsShown(shown); }, 60s);
    if (!closed) {
      // So that a failure ends the test rather than hanging it.
      demo.EndDialog(IDABORT);
    }
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
  ASSERT_TRUE(over) << "the series did not end";
  EXPECT_TRUE(closed) << c.name << " did not close the dialog";
  EXPECT_EQ(LogLines().size(), static_cast<std::size_t>(kAlarms))
      << c.name << ": the lines of alarms queued before the close are missing";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTest, ::testing::ValuesIn(kCloseCases),
                         testing_support::CaseName{});

}  // namespace
}  // namespace app_test
