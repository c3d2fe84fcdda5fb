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

bool BringToFront(HWND hwnd) {
  const auto inFront = [hwnd] {
    return ::GetForegroundWindow() == hwnd && ::GetActiveWindow() == hwnd;
  };
  ::ShowWindow(hwnd, SW_SHOW);
  ::SetForegroundWindow(hwnd);
  if (RunUntil(inFront, std::chrono::seconds(1))) {
    return true;
  }
  // Wine on a display without a window manager does not always hand over the foreground on
  // request; a click on the window's own caption does, as it does for a person.
  RECT rect{};
  ::GetWindowRect(hwnd, &rect);
  const POINT caption{(rect.left + rect.right) / 2, rect.top + ::GetSystemMetrics(SM_CYCAPTION) / 2};
  if (::WindowFromPoint(caption) == hwnd) {
    ::SetCursorPos(caption.x, caption.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    Send(input);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send(input);
  }
  return RunUntil(inFront, std::chrono::seconds(5));
}

bool Click(HWND hwnd, double fx, double fy) {
  RECT rect{};
  if (!::IsWindow(hwnd) || !::GetWindowRect(hwnd, &rect)) {
    return false;
  }
  const POINT point{rect.left + static_cast<LONG>((rect.right - rect.left) * fx),
                    rect.top + static_cast<LONG>((rect.bottom - rect.top) * fy)};
  // The press goes to whatever is under the point: wait (bounded) until that is `hwnd` or a part
  // of it, so that a window still closing in another program cannot take it.
  const auto under = [&] {
    const HWND at = ::WindowFromPoint(point);
    return at == hwnd || ::IsChild(hwnd, at);
  };
  if (!RunUntil(under, std::chrono::seconds(5))) {
    return false;
  }
  ::SetCursorPos(point.x, point.y);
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
