#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "platform/ui/testing/input_win.h"

#include "platform/ui/detail/window_win.h"

namespace platform::ui::test {
namespace {

void Send(INPUT input) {
  ::SendInput(1, &input, sizeof input);
}

// The platform's window of `wnd`; nullptr while it has none.
HWND HandleOf(const CWnd& wnd) {
  const detail::Window* window = detail::WindowOf(wnd);
  return window != nullptr ? window->hwnd() : nullptr;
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

WORD VirtualKey(Key key) {
  switch (key) {
    case Key::kTab:
      return VK_TAB;
    case Key::kReturn:
      return VK_RETURN;
    case Key::kEscape:
      return VK_ESCAPE;
    case Key::kSpace:
      return VK_SPACE;
    case Key::kUp:
      return VK_UP;
    case Key::kDown:
      return VK_DOWN;
    case Key::kLeft:
      return VK_LEFT;
    case Key::kRight:
      return VK_RIGHT;
    case Key::kHome:
      return VK_HOME;
    case Key::kEnd:
      return VK_END;
    case Key::kDelete:
      return VK_DELETE;
    case Key::kBackspace:
      return VK_BACK;
    case Key::kF4:
      return VK_F4;
  }
  return 0;
}

// The navigation keys are the extended ones of a full keyboard, not those of the number pad.
bool Extended(WORD key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
      return true;
    default:
      return false;
  }
}

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0U) | (Extended(key) ? KEYEVENTF_EXTENDEDKEY : 0U);
  Send(input);
}

// Presses `key` with the modifier keys of `modifiers` held, then releases them all.
void Chord(WORD key, unsigned modifiers) {
  const struct {
    unsigned flag;
    WORD key;
  } held[] = {{kShift, VK_SHIFT}, {kControl, VK_CONTROL}, {kAlt, VK_MENU}};
  for (const auto& h : held) {
    if ((modifiers & h.flag) != 0) {
      SendKey(h.key, false);
    }
  }
  SendKey(key, false);
  SendKey(key, true);
  for (const auto& h : held) {
    if ((modifiers & h.flag) != 0) {
      SendKey(h.key, true);
    }
  }
  HandleQueued();
}

}  // namespace

void EnsureUiStarted() {
  detail::StartUi(0, nullptr, nullptr);
}

bool BringToFront(const CWnd& window) {
  return BringToFront(HandleOf(window));
}

bool ClickAt(const CWnd& control, double fx, double fy) {
  return Click(HandleOf(control), fx, fy);
}

void PressKey(Key key, unsigned modifiers) {
  Chord(VirtualKey(key), modifiers);
}

void TypeText(std::string_view text) {
  for (const char c : text) {
    // The low byte is the key, the high byte the shift state that types `c` on this layout.
    const SHORT scan = ::VkKeyScanW(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    if (scan == -1) {
      continue;
    }
    const unsigned shift = (scan & 0x100) != 0 ? kShift : kNoModifier;
    Chord(static_cast<WORD>(scan & 0xFF), shift);
  }
}

int FocusedId(const CWnd& dialog) {
  const HWND dlg = HandleOf(dialog);
  // A picker's drop-down is a pop-up whose parent is the picker.
  for (HWND part = ::GetFocus(); part != nullptr; part = ::GetParent(part)) {
    if (::GetParent(part) == dlg) {
      return ::GetDlgCtrlID(part);
    }
  }
  return 0;
}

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

// A message-only window that counts the turns of LetTheLoopTurn: each posted turn posts the next.
constexpr UINT kTurn = WM_APP + 1;

LRESULT CALLBACK TurnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kTurn) {
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  int& left = *reinterpret_cast<int*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (--left > 0) {
    ::PostMessageW(hwnd, kTurn, 0, 0);
  }
  return 0;
}

}  // namespace

bool LetTheLoopTurn(int turns) {
  static const ATOM kClass = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = TurnProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"WakeminderTestTurns";
    return ::RegisterClassW(&windowClass);
  }();
  const HWND counter = ::CreateWindowExW(0, MAKEINTRESOURCEW(kClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (counter == nullptr) {
    return false;
  }
  int left = turns;
  ::SetWindowLongPtrW(counter, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&left));
  ::PostMessageW(counter, kTurn, 0, 0);
  const bool done = RunUntil([&] { return left <= 0; });
  // Destroying the window drops a turn still queued, so it never finds `left` gone.
  ::DestroyWindow(counter);
  return done;
}

namespace {

MessageBoxCloser* g_closer = nullptr;  // UI thread only

// The buttons and the icon that box `hwnd` shows, as the MB_ flags that ask for them.
UINT TypeShown(HWND hwnd) {
  const auto has = [hwnd](int id) { return ::GetDlgItem(hwnd, id) != nullptr; };
  UINT type = MB_OK;
  if (has(IDYES)) {
    type = has(IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
  } else if (has(IDABORT)) {
    type = MB_ABORTRETRYIGNORE;
  } else if (has(IDRETRY)) {
    type = MB_RETRYCANCEL;
  } else if (has(IDCANCEL)) {
    type = MB_OKCANCEL;
  }
  // The platform's boxes show the shared system icons, so the handles compare equal.
  const struct {
    WORD icon;
    UINT flag;
  } icons[] = {{32513, MB_ICONHAND},  // IDI_HAND, IDI_QUESTION, ... as numbers, for the W call
               {32514, MB_ICONQUESTION},
               {32515, MB_ICONEXCLAMATION},
               {32516, MB_ICONASTERISK}};
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const auto shown = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON || shown == nullptr) {
      continue;
    }
    for (const auto& i : icons) {
      if (::LoadIconW(nullptr, MAKEINTRESOURCEW(i.icon)) == shown) {
        type |= i.flag;
      }
    }
  }
  return type;
}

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
    g_closer->m_shown.push_back(
        {message != nullptr ? text(message) : std::string(), text(hwnd), TypeShown(hwnd)});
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

namespace {

// The calendar window of `picker`'s drop-down while it is shown; nullptr while it is closed. The
// platform makes that window on opening and destroys it on closing; Wine keeps it, hidden, for
// the picker's whole life, so that its handle alone tells nothing.
HWND ShownDropDown(const CWnd& picker) {
  const auto calendar =
      reinterpret_cast<HWND>(::SendMessageW(HandleOf(picker), DTM_GETMONTHCAL, 0, 0));
  return calendar != nullptr && ::IsWindowVisible(calendar) != FALSE ? calendar : nullptr;
}

}  // namespace

bool DropDownOpen(const CWnd& picker) {
  return ShownDropDown(picker) != nullptr;
}

bool FocusInDropDown(const CWnd& picker) {
  const HWND calendar = ShownDropDown(picker);
  const HWND focus = ::GetFocus();
  return calendar != nullptr && (focus == calendar || ::IsChild(calendar, focus) != FALSE);
}

}  // namespace platform::ui::test
