#include <windows.h>

#include "platform/ui/testing/input_win.h"

namespace platform::ui::test {
namespace {

void Send(INPUT input) {
  ::SendInput(1, &input, sizeof input);
}

// Handles what is queued now, keys through the dialog manager of the active window.
void HandleQueued() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    const HWND active = ::GetActiveWindow();
    if (active == nullptr || !::IsDialogMessageW(active, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

}  // namespace

void BringToFront(HWND hwnd) {
  ::ShowWindow(hwnd, SW_SHOW);
  ::SetForegroundWindow(hwnd);
  ::SetActiveWindow(hwnd);
  HandleQueued();
}

bool Click(HWND hwnd, double fx, double fy) {
  RECT rect{};
  if (!::IsWindow(hwnd) || !::GetWindowRect(hwnd, &rect)) {
    return false;
  }
  const int x = rect.left + static_cast<int>((rect.right - rect.left) * fx);
  const int y = rect.top + static_cast<int>((rect.bottom - rect.top) * fy);
  ::SetCursorPos(x, y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  Send(input);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send(input);
  HandleQueued();
  return true;
}

void PressKey(unsigned key) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(key);
  Send(input);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(input);
  HandleQueued();
}

HWND FocusedWindow() {
  return ::GetFocus();
}

bool IsShown(HWND hwnd) {
  return ::IsWindowVisible(hwnd) != FALSE;
}

bool IsEnabled(HWND hwnd) {
  return ::IsWindowEnabled(hwnd) != FALSE;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    HandleQueued();
    if (done()) {
      return true;
    }
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::milliseconds::zero()) {
      return done();
    }
    // Wakes for the next message or after a short slice, whichever comes first.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace platform::ui::test
