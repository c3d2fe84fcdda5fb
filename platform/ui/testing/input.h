// Input as a person gives it, on whichever backend the library runs, and waits inside the UI
// thread's loop: the same dialog tests drive the Qt widgets and the platform's own controls.
//
// A click presses the left button at a point of a control and goes to whatever is really under
// that point (on Qt the widget `QApplication::widgetAt` finds; on Windows the platform's input
// queue through SendInput); keys go to the focused control. Nothing here sends a control a message
// on a person's behalf: tests read state back through the class library's own calls.
//
//   platform::ui::test::ClickAt(*dlg.GetDlgItem(IDC_REPEAT_INTERVAL));
//   platform::ui::test::PressKey(platform::ui::test::Key::kTab);
//   platform::ui::test::FocusedId(dlg)     // IDC_COUNT
//   platform::ui::test::TypeText("12");
//   ASSERT_TRUE(platform::ui::test::RunUntil([&] { return dlg.m_Repeat.nRepeatCount == 12; }));
//
// UI thread only. A test-only library (platform_ui_testing); the program never links it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

class CWnd;

namespace platform::ui::test {

// Starts the UI if it has not started yet, for tests that build dialogs without AfxWinMain.
void EnsureUiStarted();
// Whether this process can make and show windows at all: under Wine only with a display.
bool WindowsCanBeShown();

// Brings the top-level window `window` to the front and makes it active, so that input reaches
// it; false when that has not happened within a few seconds.
bool BringToFront(const CWnd& window);

// Presses and releases the left button at the point (`fx`, `fy`) of `control`'s rectangle, as
// fractions of its width and height (its centre by default), on whatever is under that point.
// False when `control` has no window or nothing of it is under the point.
//   ClickAt(*dlg.GetDlgItem(IDC_DAYS_SPIN), 0.5, 0.25)   // the upper arrow of an up-down
bool ClickAt(const CWnd& control, double fx = 0.5, double fy = 0.5);
// Queues a press and release at the same point the way the window system queues a person's
// input, and returns at once without handling anything: for a click that arrives while the UI
// thread is busy inside a handler. False when nothing of `control` is under the point.
bool QueueClickAt(const CWnd& control, double fx = 0.5, double fy = 0.5);

// The keys the dialogs' tests press; letters and digits are typed with TypeText.
enum class Key {
  kTab,
  kReturn,
  kEscape,
  kSpace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kDelete,
  kBackspace,
  kF4,
};
// Modifier keys held while a key is pressed; combined with |.
enum Modifiers : unsigned {
  kNoModifier = 0,
  kShift = 1U << 0,
  kControl = 1U << 1,
  kAlt = 1U << 2,
};

// Presses and releases `key` with `modifiers` held, sent to the focused control.
void PressKey(Key key, unsigned modifiers = kNoModifier);
// Types `text` (printable ASCII) into the focused control key by key, as a keyboard with a US
// layout does: a character typed with Shift comes between a press and a release of Shift.
void TypeText(std::string_view text);

// The identifier of `dialog`'s control that holds the keyboard focus, or of the control a focused
// part belongs to (a picker's field, a calendar's grid); 0 when none of its controls has it.
int FocusedId(const CWnd& dialog);

// Handles the UI thread's events until `done()` holds or `bound` has passed; returns whether it
// held. `done` is checked first, then between events and every few milliseconds (for a condition
// another thread makes true).
bool RunUntil(const std::function<bool()>& done,
              std::chrono::milliseconds bound = std::chrono::seconds(10));
// Lets the UI loop turn `turns` times, counted by a call that queues itself again each turn, so
// that whatever was posted before has been handled. False if that took longer than the bound.
bool LetTheLoopTurn(int turns);

// Whether the program runs under Wine, whose common controls differ from the platform's
// documented behaviour in a few places (tests that meet one skip with the reason).
bool UnderWine();

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type;  // the buttons and the icon, as given to AfxMessageBox (MB_OK | MB_ICONERROR)
};

// While it exists, every message box is shown for real, read (text, caption, and buttons and
// icon as shown) and closed by a click on its first button, as a user would. Not nestable.
//   platform::ui::test::MessageBoxCloser boxes;
//   ClickAt(*dlg.GetDlgItem(IDC_SET_ALARM));   // returns once the box is closed
//   boxes.Shown()[0].text                      // "Error: ..."
class MessageBoxCloser {
 public:
  MessageBoxCloser();
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  const std::vector<MessageBoxRecord>& Shown() const { return m_shown; }

 private:
  friend struct MessageBoxWatch;
  std::vector<MessageBoxRecord> m_shown;
  std::uintptr_t m_timer = 0;  // Windows: the thread timer that looks for a box
};

// While it exists, `action` runs once for each modal dialog this thread shows, inside its modal
// loop, once the dialog is shown, with the dialog's CDialog. Not nestable.
//   platform::ui::test::ModalDialogWatcher watcher([](CWnd& dialog) {
//     platform::ui::test::PressKey(platform::ui::test::Key::kEscape);
//   });
//   dlg.DoModal();   // IDCANCEL
class ModalDialogWatcher {
 public:
  explicit ModalDialogWatcher(std::function<void(CWnd& dialog)> action);
  ~ModalDialogWatcher();
  ModalDialogWatcher(const ModalDialogWatcher&) = delete;
  ModalDialogWatcher& operator=(const ModalDialogWatcher&) = delete;

 private:
  friend struct ModalDialogWatch;
  std::function<void(CWnd& dialog)> m_action;
  std::uintptr_t m_timer = 0;     // Windows: the thread timer that looks for the dialog
  const void* m_acted = nullptr;  // Windows: the window the action last ran for
  bool m_acting = false;          // Windows: the action is running (its own waits tick too)
};

// Whether top-level `window` is shown.
bool IsShown(const CWnd& window);

// Closes the top-level window `window` as a click on its caption's close box does (on Qt the
// window manager's close request, on Windows a real click on the box); false when it has none.
bool ClickCloseBox(const CWnd& window);

// A month calendar's arrows, which turn its page by a month.
enum class MonthArrow { kPrevious, kNext };
// Clicks `arrow` of `calendar`: a month calendar control, or a date-time picker whose drop-down
// calendar is open. False when the arrow is not found or not under the point.
bool ClickMonthArrow(const CWnd& calendar, MonthArrow arrow);
// Clicks day `day` (8 to 20, the days a month's page shows only once) of the month `calendar`
// shows, at the middle of its cell; `calendar` as for ClickMonthArrow.
//   ClickCalendarDay(*dlg.GetDlgItem(IDC_ALARM_DATE), 15)   // GetCurSel: the 15th
bool ClickCalendarDay(const CWnd& calendar, int day);
// Whether the drop-down calendar of date-time picker `picker` is shown; false for a picker with
// spin arrows, or no picker.
bool DropDownOpen(const CWnd& picker);
// Whether the keyboard focus is inside the shown drop-down calendar of date-time picker `picker`.
bool FocusInDropDown(const CWnd& picker);

}  // namespace platform::ui::test
