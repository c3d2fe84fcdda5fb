// Helpers for the demo dialog's tests: the dialog built on Qt's offscreen platform, a scratch
// working directory for the alarm log, a beep counter, and input as a person gives it.
//
//   class MyTest : public app_test::DemoDialogTest {};
//   TEST_F(MyTest, Fires) {
//     Click(IDC_SET_ALARM);
//     EXPECT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
//   }
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo_dlg.h"
#include "app/resource.h"
#include "platform/sound/beep.h"
#include "platform/ui/testing/test_seam.h"
#include "tests/support/run_until.h"
#include "tests/support/temp_dir.h"

namespace app_test {

using namespace std::chrono_literals;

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
        QTest::qSleep(static_cast<int>(cost.count()));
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

// A demo dialog, built modeless from template 102 and shown, in a scratch working directory with
// beeps counted. The dialog is destroyed (and its alarm aborted) before the guards end.
class DemoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::EnsureUiStarted();
    ASSERT_TRUE(m_dlg.Create(IDD_DEMO_DIALOG));
    QWidget* window = platform::ui::test::WidgetOf(m_dlg);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override { m_dlg.DestroyWindow(); }

  QWidget* Control(int id) const { return platform::ui::test::ControlWidget(m_dlg, id); }

  // Presses the left mouse button at `local` in control `id` (its centre when omitted) on the
  // widget really under that point, as the window system delivers a click; returns that widget.
  QWidget* ClickAt(int id, std::optional<QPoint> local = std::nullopt) {
    QWidget* control = Control(id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control != nullptr ? ClickOn(control, local.value_or(control->rect().center()))
                              : nullptr;
  }
  static QWidget* ClickOn(QWidget* widget, QPoint local) {
    const QPoint global = widget->mapToGlobal(local);
    QWidget* hit = QApplication::widgetAt(global);
    EXPECT_NE(hit, nullptr) << "nothing under " << local.x() << "," << local.y();
    if (hit != nullptr) {
      QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFromGlobal(global));
    }
    return hit;
  }
  // Sends a key press and release to whichever widget has the focus.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    QTest::keyClick(focus, key, modifiers);
  }
  // Types `text` into whichever widget has the focus, key by key, as a keyboard with a US layout
  // does: a character typed with Shift comes between a press and a release of the Shift key itself.
  static void Keys(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    static const QString kShifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    for (const QChar c : text) {
      const char latin = c.toLatin1();
      if (c.isUpper() || kShifted.contains(c)) {
        QTest::keyPress(focus, Qt::Key_Shift);
        QTest::keyClick(focus, latin, Qt::ShiftModifier);
        QTest::keyRelease(focus, Qt::Key_Shift, Qt::ShiftModifier);
      } else {
        QTest::keyClick(focus, latin);
      }
    }
  }

  // Clicks a button, radio button or check box as the user does.
  void Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    ASSERT_NE(button, nullptr) << "control " << id;
    button->click();
  }

  std::string Text(int id) const {
    CString text;
    m_dlg.GetDlgItemText(id, text);
    return text.str();
  }
  bool Enabled(int id) const { return m_dlg.GetDlgItem(id)->IsWindowEnabled() != 0; }
  bool Checked(int id) const { return m_dlg.IsDlgButtonChecked(id) == BST_CHECKED; }

  // Types `text` into an edit that has the focus, replacing its content, as the user does; the
  // focus stays in the edit, so no handler has read it yet.
  void Type(int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    ASSERT_NE(edit, nullptr) << "control " << id;
    edit->setFocus();
    ASSERT_TRUE(RunUntil([&] { return edit->hasFocus(); }));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Moves the focus to "ABORT", so that an edit that had it loses it.
  void MoveFocusAway() {
    QWidget* abort = Control(IDC_ABORT);
    abort->setFocus();
    ASSERT_TRUE(RunUntil([&] { return abort->hasFocus(); }));
  }
  // Types into an edit and moves the focus away, so that its kill-focus handler runs.
  void Enter(int id, const QString& text) {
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
