// The test library on the Windows backend: input as a person gives it, through the platform's
// own input queue, and waits inside this thread's message loop.
//
// A click moves the pointer to a point of the control's window and presses and releases the left
// button there (SendInput), so it reaches whatever window is really under that point; keys go to
// the window with the focus. Nothing here sends a control a message on a person's behalf: state
// is read back with the controls' own messages by the tests.
//
//   platform::ui::test::Click(dlg.GetDlgItem(IDC_SET_ALARM)->GetSafeHwnd());
//   ASSERT_TRUE(platform::ui::test::RunUntil([&] { return dlg.m_Alarm.IsArmed() != 0; }));
//
// UI thread only. A test-only library (platform_ui_testing); the program never links it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/window_message.h"

namespace platform::ui::test {

// Brings the top-level window `hwnd` to the front, active, so that input reaches it; false when
// it is not there within a few seconds.
bool BringToFront(HWND hwnd);
// Clicks the left button at the point (`fx`, `fy`) of `hwnd`'s window rectangle, as fractions
// of its width and height (the centre by default), once `hwnd` is the window under that point.
// False when `hwnd` is no window or another one stays on top of the point.
//   Click(spin, 0.5, 0.25)   // the upper arrow of an up-down control
bool Click(HWND hwnd, double fx = 0.5, double fy = 0.5);
// Presses and releases the key of virtual-key code `key`.
inline constexpr unsigned kEscapeKey = 0x1B;
inline constexpr unsigned kUpKey = 0x26;
void PressKey(unsigned key);
// Whether the program runs under Wine, whose common controls differ from the platform's
// documented behaviour in a few places (tests that meet one skip with the reason).
bool UnderWine();
// Whether the drop-down calendar of date-time picker `picker` is open.
bool DropDownOpen(HWND picker);
// The window with the keyboard focus (nullptr: none), and whether a window is shown and enabled.
HWND FocusedWindow();
bool IsShown(HWND hwnd);
bool IsEnabled(HWND hwnd);
// Handles this thread's messages, dialog keys included, until `done()` holds or `bound` has
// passed; returns whether it held.
bool RunUntil(const std::function<bool()>& done,
              std::chrono::milliseconds bound = std::chrono::seconds(10));

// While it exists, every message box this thread shows is read (caption and text, UTF-8) and,
// once it shows, closed by a click on its first button under the pointer, as a user would. Not
// nestable.
class MessageBoxCloser {
 public:
  struct Record {
    std::string caption;
    std::string text;
  };

  MessageBoxCloser();
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  const std::vector<Record>& Shown() const { return m_shown; }

 private:
  friend struct MessageBoxWatch;
  std::vector<Record> m_shown;
  std::uintptr_t m_timer = 0;
};

}  // namespace platform::ui::test
