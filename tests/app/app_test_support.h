// Helpers for the demo dialog's tests, on either backend: the dialog shown and active, a scratch
// working directory for the alarm log, a beep counter, and input as a person gives it (clicks on
// what is under the point, keys to the focus).
//
//   class MyTest : public app_test::DemoDialogTest {};
//   TEST_F(MyTest, Fires) {
//     Click(IDC_SET_ALARM);
//     EXPECT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
//   }
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo_dlg.h"
#include "app/resource.h"
#include "platform/sound/beep.h"
#include "platform/ui/testing/input.h"
#include "tests/support/run_until.h"
#include "tests/support/temp_dir.h"

namespace app_test {

using namespace std::chrono_literals;

using platform::ui::test::Key;
using testing_support::LetTheLoopTurn;
using testing_support::RunUntil;

// The dialog writes its log into the working directory: each test works in a fresh one.
struct ScratchDirectory : testing_support::TempDir {
  ScratchDirectory() : TempDir("wakeminder-app-", testing_support::WorkIn::kYes) {}
};

// Records every beep instead of sounding it, and restores the sound device when it ends.
class BeepCounter {
 public:
  struct Call {
    DWORD frequency;
    DWORD duration;
    std::chrono::steady_clock::time_point when;
  };

  // `cost` is how long each beep holds its caller, as a real tone does.
  explicit BeepCounter(std::chrono::milliseconds cost = 0ms) {
    platform::SetBeepSink([this, cost](DWORD frequency, DWORD duration) {
      {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({frequency, duration, std::chrono::steady_clock::now()});
      }
      if (cost > 0ms) {
        std::this_thread::sleep_for(cost);
      }
      return BOOL{1};
    });
  }
  ~BeepCounter() { platform::SetBeepSink({}); }
  BeepCounter(const BeepCounter&) = delete;
  BeepCounter& operator=(const BeepCounter&) = delete;

  int Count() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_calls.size());
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  mutable std::mutex m_mutex;  // guards m_calls
  std::vector<Call> m_calls;
};

// The alarm log of the working directory, byte for byte; empty when there is none.
inline std::string ReadLog() {
  std::ifstream file("Wakeminder.log", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The log's lines, each without its CRLF.
inline std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  const std::string log = ReadLog();
  std::size_t start = 0;
  for (std::size_t end = log.find("\r\n"); end != std::string::npos;
       end = log.find("\r\n", start)) {
    lines.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A calendar record with the given fields, weekday left 0.
inline SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                       WORD second = 0, WORD millisecond = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, millisecond};
}

inline std::uint64_t Ticks(const SYSTEMTIME& st) {
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return platform::ToTicks(ft);
}

// Skips every test of the program where no window can be shown at all (Wine without a display):
// there the dialog's tests have nothing to drive.
class NeedsWindows : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::ui::test::EnsureUiStarted();
    if (!platform::ui::test::WindowsCanBeShown()) {
      GTEST_SKIP() << "no window can be made here (Wine without a display)";
    }
  }
};
inline ::testing::Environment* const kNeedsWindows =
    ::testing::AddGlobalTestEnvironment(new NeedsWindows);

// A demo dialog, built modeless from template 102, shown and active, in a scratch working
// directory with beeps counted. The dialog is destroyed (and its alarm aborted) before the guards
// end.
class DemoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::EnsureUiStarted();
    ASSERT_TRUE(m_dlg.Create(IDD_DEMO_DIALOG));
    ASSERT_TRUE(platform::ui::test::BringToFront(m_dlg)) << "the dialog never became active";
  }
  void TearDown() override { m_dlg.DestroyWindow(); }

  // Presses the left button at the point (`fx`, `fy`) of control `id`, as fractions of its size,
  // on whatever is really under that point; false (and a failure) when that is not the control.
  bool ClickAt(int id, double fx = 0.5, double fy = 0.5) {
    CWnd* control = m_dlg.GetDlgItem(id);
    const bool clicked = control != nullptr && platform::ui::test::ClickAt(*control, fx, fy);
    EXPECT_TRUE(clicked) << "control " << id << " is not under the point " << fx << "," << fy;
    return clicked;
  }
  // Clicks a button, radio button or check box at its centre, as the user does.
  void Click(int id) { ASSERT_TRUE(ClickAt(id)); }
  // Presses a key, with modifiers held, on the focused control.
  static void Press(Key key, unsigned modifiers = platform::ui::test::kNoModifier) {
    platform::ui::test::PressKey(key, modifiers);
  }
  // Types `text` into the focused control, key by key.
  static void TypeText(std::string_view text) { platform::ui::test::TypeText(text); }
  // The control that has the keyboard focus; 0 when none has it.
  int FocusedId() const { return platform::ui::test::FocusedId(m_dlg); }

  std::string Text(int id) const {
    CString text;
    m_dlg.GetDlgItemText(id, text);
    return text.str();
  }
  bool Enabled(int id) const { return m_dlg.GetDlgItem(id)->IsWindowEnabled() != 0; }
  bool Checked(int id) const { return m_dlg.IsDlgButtonChecked(id) == BST_CHECKED; }

  // Clicks into edit `id` (at `fx` of its width) and types `text` over its content, as the user
  // does; the focus stays in the edit, so no kill-focus handler has read it yet.
  void Type(int id, std::string_view text, double fx = 0.5) {
    ASSERT_TRUE(ClickAt(id, fx));
    ASSERT_TRUE(RunUntil([&] { return FocusedId() == id; })) << "control " << id;
    Press(Key::kHome);
    Press(Key::kEnd, platform::ui::test::kShift);
    Press(Key::kDelete);
    TypeText(text);
  }
  // Tabs to the next control, so that an edit that had the focus loses it.
  void MoveFocusAway() {
    const int from = FocusedId();
    Press(Key::kTab);
    ASSERT_TRUE(RunUntil([&] { return FocusedId() != from; })) << "Tab left the focus on " << from;
  }
  // Types into an edit and moves the focus away, so that its kill-focus handler runs.
  void Enter(int id, std::string_view text) {
    Type(id, text);
    MoveFocusAway();
  }

  // Sets the calendar and the time picker as the user would pick them.
  void PickAlarm(const SYSTEMTIME& st) {
    ASSERT_TRUE(m_dlg.m_ctlAlarmDate.SetCurSel(&st));
    ASSERT_TRUE(m_dlg.m_ctlAlarmTime.SetTime(&st));
  }

  ScratchDirectory m_scratch;
  BeepCounter m_beeps;
  CDemoDlg m_dlg;
};

}  // namespace app_test
