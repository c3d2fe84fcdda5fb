// What tests reach of the Windows backend beyond the input both backends take
// (platform/ui/testing/input.h, included here): the platform's windows by their handles, and
// the state of a native control that the class library does not report.
//
//   platform::ui::test::Click(dlg.GetDlgItem(IDC_UNTIL_DATE)->GetSafeHwnd(), 0.93, 0.5);
//   platform::ui::test::IsEnabled(dlg.GetDlgItem(IDC_UNTIL_DATE)->GetSafeHwnd())   // true
//
// UI thread only. A test-only library (platform_ui_testing); the program never links it.
#pragma once

#include <string>

#include "platform/kernel/window_message.h"
#include "platform/ui/testing/input.h"

namespace platform::ui::test {

// Brings the top-level window `hwnd` to the front, active, so that input reaches it; false when
// it is not there within a few seconds.
bool BringToFront(HWND hwnd);
// Clicks the left button at the point (`fx`, `fy`) of `hwnd`'s window rectangle, as fractions
// of its width and height (the centre by default), once `hwnd` is the window under that point.
// False when `hwnd` is no window or another one stays on top of the point.
//   Click(spin, 0.5, 0.25)   // the upper arrow of an up-down control
bool Click(HWND hwnd, double fx = 0.5, double fy = 0.5);
// The window with the keyboard focus (nullptr: none), and whether a window is shown and enabled.
HWND FocusedWindow();
bool IsShown(HWND hwnd);
bool IsEnabled(HWND hwnd);

// What a screen reader reads for `hwnd`: the name of its client object, asked for through the
// platform's accessibility (AccessibleObjectFromWindow, oleacc); "(no accessible object)" or
// "(no name)" when there is none. Enters COM on this thread for the call and leaves it again.
//   AccessibleName(dlg.GetDlgItem(IDC_ALARM_TIME)->GetSafeHwnd())   // "Alarm Time"
std::string AccessibleName(HWND hwnd);
// The height (LOGFONT's lfHeight: negative for a character height in pixels) of the font `hwnd`
// draws with (WM_GETFONT), 0 for the system's font; and its window rectangle on the screen.
int FontHeight(HWND hwnd);
RECT WindowRect(HWND hwnd);
// The window just before `hwnd` among its siblings in z-order (nullptr: none), its platform
// class ("Static", "Edit", ...) and its text.
HWND PreviousInZOrder(HWND hwnd);
std::string ClassName(HWND hwnd);
std::string WindowText(HWND hwnd);

}  // namespace platform::ui::test
