// What tests reach of the Windows backend beyond the input both backends take
// (platform/ui/testing/input.h, included here): the platform's windows by their handles, and
// the state of a native control that the class library does not report.
//
//   platform::ui::test::Click(dlg.GetDlgItem(IDC_UNTIL_DATE)->GetSafeHwnd(), 0.93, 0.5);
//   platform::ui::test::IsEnabled(dlg.GetDlgItem(IDC_UNTIL_DATE)->GetSafeHwnd())   // true
//
// UI thread only. A test-only library (platform_ui_testing); the program never links it.
#pragma once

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

}  // namespace platform::ui::test
