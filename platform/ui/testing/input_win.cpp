#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/ui/testing/input_win.h"

#include "platform/ui/detail/window_win.h"

namespace platform::ui::test {
namespace {

void Send(INPUT input) {
  ::SendInput(1, &input, sizeof input);
}

// A left-button press and release at `point` (screen pixels), each event carrying the point.
void PressAt(POINT point) {
  ::SetCursorPos(point.x, point.y);
  const int width = std::max(2, ::GetSystemMetrics(SM_CXSCREEN));
  const int height = std::max(2, ::GetSystemMetrics(SM_CYSCREEN));
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = point.x * 65535 / (width - 1);
  input.mi.dy = point.y * 65535 / (height - 1);
  for (const DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    Send(input);
  }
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
  ::ShowWindow(hwnd, SW_SHOW);
  // Wine on a display without a window manager does not always hand over the foreground on
  // request; a click on the window's own caption does, as it does for a person. Asked again now
  // and then (slower than a double click), until a bound.
  auto next = std::chrono::steady_clock::now();
  return RunUntil(
      [&] {
        if (::GetForegroundWindow() == hwnd && ::GetActiveWindow() == hwnd) {
          return true;
        }
        if (std::chrono::steady_clock::now() >= next) {
          next = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
          ::SetForegroundWindow(hwnd);
          RECT rect{};
          ::GetWindowRect(hwnd, &rect);
          const POINT caption{(rect.left + rect.right) / 2,
                              rect.top + ::GetSystemMetrics(SM_CYCAPTION) / 2};
          if (::WindowFromPoint(caption) == hwnd) {
            PressAt(caption);
          }
        }
        return false;
      },
      std::chrono::seconds(10));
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
  PressAt(point);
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

bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool DropDownOpen(HWND picker) {
  return ::SendMessageW(picker, DTM_GETMONTHCAL, 0, 0) != 0;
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

namespace {
MessageBoxCloser* g_closer = nullptr;  // UI thread only
}  // namespace

// Looks for a message box of this thread at each tick of a thread timer, which also ticks inside
// the box's own modal loop.
struct MessageBoxWatch {
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM) {
    wchar_t windowClass[16] = {};
    ::GetClassNameW(hwnd, windowClass, 16);
    // A box is a dialog of the platform's that is none of the library's windows.
    if (::lstrcmpW(windowClass, L"#32770") != 0 || !::IsWindowVisible(hwnd) ||
        detail::WindowFromHandle(hwnd) != nullptr) {
      return TRUE;
    }
    const HWND button = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    RECT rect{};
    if (button == nullptr || !::GetWindowRect(button, &rect)) {
      return TRUE;
    }
    const auto text = [](HWND window) {
      const int length = ::GetWindowTextLengthW(window);
      std::wstring value(static_cast<std::size_t>(length) + 1, L'\0');
      value.resize(static_cast<std::size_t>(::GetWindowTextW(window, value.data(), length + 1)));
      return detail::Utf8(value);
    };
    // The box's text is its static control 0xFFFF.
    const HWND message = ::GetDlgItem(hwnd, 0xFFFF);
    g_closer->m_shown.push_back({text(hwnd), message != nullptr ? text(message) : std::string()});
    PressAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    return FALSE;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_closer != nullptr) {
      ::EnumThreadWindows(::GetCurrentThreadId(), Visit, 0);
    }
  }
};

MessageBoxCloser::MessageBoxCloser() {
  g_closer = this;
  m_timer = ::SetTimer(nullptr, 0, 50, MessageBoxWatch::Tick);
}

MessageBoxCloser::~MessageBoxCloser() {
  ::KillTimer(nullptr, m_timer);
  g_closer = nullptr;
}

}  // namespace platform::ui::test
