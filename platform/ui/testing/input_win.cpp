#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ui/testing/input_win.h"

#include "platform/ui/detail/win/window.h"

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

// The point (`fx`, `fy`) of `hwnd`'s window rectangle, in screen pixels.
bool PointIn(HWND hwnd, double fx, double fy, POINT& point) {
  RECT rect{};
  if (!::IsWindow(hwnd) || !::GetWindowRect(hwnd, &rect)) {
    return false;
  }
  point = {rect.left + static_cast<LONG>((rect.right - rect.left) * fx),
           rect.top + static_cast<LONG>((rect.bottom - rect.top) * fy)};
  return true;
}

// Whether `part` is `hwnd` or one of its child windows.
bool IsPartOf(HWND part, HWND hwnd) {
  return part == hwnd || ::IsChild(hwnd, part) != FALSE;
}

// Whether the window under `point` is `hwnd` or a part of it.
bool Under(HWND hwnd, POINT point) {
  return IsPartOf(::WindowFromPoint(point), hwnd);
}

// Handles one queued message as the library's loops take it, keys through the dialog manager of
// the active window; false when none was queued.
bool HandleOne() {
  MSG msg;
  const int got = detail::TakeMessage(msg, false);
  if (got < 0) {
    return false;
  }
  if (got == 0) {
    ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside the test's
    return false;
  }
  const HWND active = ::GetActiveWindow();
  if (active == nullptr || !::IsDialogMessageW(active, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

// Whether input for this thread is waiting in its queue.
bool InputWaiting() {
  return HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
}

// Whether the next queued message is one the platform makes itself (paint, timers, pointer
// moves, focus changes), not one a program posted (WM_USER upwards).
bool PlatformMessageNext() {
  MSG msg;
  return ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message < WM_USER;
}

// Handles the input just sent and what the platform queued in answer, within a bound; messages
// that programs posted (a flood of alarm notifications among them) are left to RunUntil.
void HandleQueued() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (InputWaiting() && std::chrono::steady_clock::now() < deadline) {
    HandleOne();
  }
  while (std::chrono::steady_clock::now() < deadline && PlatformMessageNext()) {
    HandleOne();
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

bool WindowsCanBeShown() {
  const HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) {
    return false;
  }
  ::DestroyWindow(probe);
  return true;
}

bool BringToFront(const CWnd& window) {
  return BringToFront(HandleOf(window));
}

bool ClickAt(const CWnd& control, double fx, double fy) {
  return Click(HandleOf(control), fx, fy);
}

bool QueueClickAt(const CWnd& control, double fx, double fy) {
  const HWND hwnd = HandleOf(control);
  POINT point{};
  if (!PointIn(hwnd, fx, fy, point) || !Under(hwnd, point)) {
    return false;
  }
  PressAt(point);
  return true;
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
  const HWND focus = ::GetFocus();
  // A picker's drop-down is a pop-up of its own (under Wine owned by the dialog): it belongs to
  // the picker whose calendar it is.
  for (HWND child = ::GetWindow(dlg, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!detail::IsOfClass(child, DATETIMEPICK_CLASSW)) {
      continue;
    }
    const auto calendar = reinterpret_cast<HWND>(::SendMessageW(child, DTM_GETMONTHCAL, 0, 0));
    if (calendar != nullptr && IsPartOf(focus, calendar)) {
      return ::GetDlgCtrlID(child);
    }
  }
  for (HWND part = focus; part != nullptr; part = ::GetParent(part)) {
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
  POINT point{};
  if (!PointIn(hwnd, fx, fy, point)) {
    return false;
  }
  // The press goes to whatever is under the point: wait (bounded) until that is `hwnd` or a part
  // of it, so that a window still closing in another program cannot take it.
  if (!RunUntil([&] { return Under(hwnd, point); }, std::chrono::seconds(5))) {
    return false;
  }
  // A person clicks at what the screen shows: what is still to be drawn is drawn first (a control
  // lays its parts out as it paints them, a picker its fields).
  ::RedrawWindow(::GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  PressAt(point);
  HandleQueued();
  return true;
}

bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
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
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return done();
    }
    if (HandleOne()) {
      continue;
    }
    // Wakes for the next message or after a short slice, whichever comes first.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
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
  const HWND counter =
      ::CreateWindowExW(0, MAKEINTRESOURCEW(kClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                        ::GetModuleHandleW(nullptr), nullptr);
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
    // A box is a dialog of the platform's that is none of the library's windows.
    if (!detail::IsOfClass(hwnd, L"#32770") || !::IsWindowVisible(hwnd) ||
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

ModalDialogWatcher* g_watcher = nullptr;  // UI thread only

// Clicks screen pixel `point` of `hwnd`, through Click's fractions of its window rectangle.
bool ClickAtScreenPoint(HWND hwnd, POINT point) {
  RECT rect{};
  if (!::GetWindowRect(hwnd, &rect) || rect.right <= rect.left || rect.bottom <= rect.top) {
    return false;
  }
  // The middle of the pixel, so that Click's rounding down lands on it.
  const double fx = (point.x - rect.left + 0.5) / (rect.right - rect.left);
  const double fy = (point.y - rect.top + 0.5) / (rect.bottom - rect.top);
  return Click(hwnd, fx, fy);
}

// The middle of the client points of `hwnd` that `matches`, in screen pixels, asking the window
// what is at each point (every other pixel); nothing when none matches.
template <typename Matches>
std::optional<POINT> MiddleOf(HWND hwnd, const Matches& matches) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  RECT found{client.right, client.bottom, -1, -1};
  for (LONG y = 0; y < client.bottom; y += 2) {
    for (LONG x = 0; x < client.right; x += 2) {
      if (matches(POINT{x, y})) {
        found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                 std::max(found.bottom, y)};
      }
    }
  }
  if (found.right < 0) {
    return std::nullopt;
  }
  POINT middle{(found.left + found.right) / 2, (found.top + found.bottom) / 2};
  if (!matches(middle)) {
    return std::nullopt;  // not one region (a day shown twice): no honest middle
  }
  ::ClientToScreen(hwnd, &middle);
  return middle;
}

// The month calendar of a month calendar control, or the open drop-down of a date-time picker.
HWND MonthCalendarOf(const CWnd& control) {
  const HWND hwnd = HandleOf(control);
  if (detail::IsOfClass(hwnd, MONTHCAL_CLASSW)) {
    return hwnd;
  }
  return detail::IsOfClass(hwnd, DATETIMEPICK_CLASSW)
             ? reinterpret_cast<HWND>(::SendMessageW(hwnd, DTM_GETMONTHCAL, 0, 0))
             : nullptr;
}

// What the month calendar `hwnd` reports at client point `point`.
MCHITTESTINFO HitTest(HWND hwnd, POINT point) {
  MCHITTESTINFO hit{};
  hit.cbSize = MCHITTESTINFO_V1_SIZE;  // the form every version of the control answers
  hit.pt = point;
  ::SendMessageW(hwnd, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit;
}

// The calendar window of `picker`'s drop-down while it is shown; nullptr while it is closed. The
// platform makes that window on opening and destroys it on closing; Wine keeps it, hidden, for
// the picker's whole life, so that its handle alone tells nothing.
HWND ShownDropDown(const CWnd& picker) {
  const auto calendar =
      reinterpret_cast<HWND>(::SendMessageW(HandleOf(picker), DTM_GETMONTHCAL, 0, 0));
  return calendar != nullptr && ::IsWindowVisible(calendar) != FALSE ? calendar : nullptr;
}

}  // namespace

// Looks for the shown modal dialog at each tick of a thread timer, which also ticks inside the
// dialog's modal loop.
struct ModalDialogWatch {
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM found) {
    const detail::Window* window = detail::WindowFromHandle(hwnd);
    if (window == nullptr || !window->isDialog() || window->ended || window->owner() == nullptr ||
        !::IsWindowVisible(hwnd)) {
      return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_watcher == nullptr || g_watcher->m_acting) {
      return;
    }
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Visit, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr || found == g_watcher->m_acted) {
      return;
    }
    g_watcher->m_acted = found;
    g_watcher->m_acting = true;
    g_watcher->m_action(*detail::WindowFromHandle(found)->owner());
    g_watcher->m_acting = false;
  }
};

ModalDialogWatcher::ModalDialogWatcher(std::function<void(CWnd& dialog)> action)
    : m_action(std::move(action)) {
  g_watcher = this;
  m_timer = ::SetTimer(nullptr, 0, 50, ModalDialogWatch::Tick);
}

ModalDialogWatcher::~ModalDialogWatcher() {
  ::KillTimer(nullptr, m_timer);
  g_watcher = nullptr;
}

bool IsShown(const CWnd& window) {
  return IsShown(HandleOf(window));
}

bool ClickCloseBox(const CWnd& window) {
  const HWND hwnd = HandleOf(window);
  RECT rect{};
  if (!::GetWindowRect(hwnd, &rect)) {
    return false;
  }
  // The window itself says where its close box is; only the caption's band is asked.
  const LONG band = ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
  RECT found{rect.right, rect.bottom, rect.left - 1, rect.top - 1};
  for (LONG y = rect.top; y < std::min(rect.bottom, rect.top + band); ++y) {
    for (LONG x = rect.left; x < rect.right; ++x) {
      if (::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                 std::max(found.bottom, y)};
      }
    }
  }
  if (found.right < found.left) {
    return false;
  }
  return ClickAtScreenPoint(hwnd,
                            POINT{(found.left + found.right) / 2, (found.top + found.bottom) / 2});
}

bool ClickMonthArrow(const CWnd& calendar, MonthArrow arrow) {
  const HWND hwnd = MonthCalendarOf(calendar);
  if (hwnd == nullptr || !::IsWindowVisible(hwnd)) {
    return false;
  }
  const UINT wanted = arrow == MonthArrow::kNext ? MCHT_TITLEBTNNEXT : MCHT_TITLEBTNPREV;
  const auto point = MiddleOf(hwnd, [&](POINT p) { return HitTest(hwnd, p).uHit == wanted; });
  return point.has_value() && ClickAtScreenPoint(hwnd, *point);
}

bool ClickCalendarDay(const CWnd& calendar, int day) {
  const HWND hwnd = MonthCalendarOf(calendar);
  if (hwnd == nullptr || !::IsWindowVisible(hwnd) || day < 8 || day > 20) {
    return false;
  }
  // A day of the month shown, not of the neighbours' days in grey around it.
  const auto point = MiddleOf(hwnd, [&](POINT p) {
    const MCHITTESTINFO hit = HitTest(hwnd, p);
    return hit.uHit == MCHT_CALENDARDATE && hit.st.wDay == day;
  });
  return point.has_value() && ClickAtScreenPoint(hwnd, *point);
}

bool DropDownOpen(const CWnd& picker) {
  return ShownDropDown(picker) != nullptr;
}

bool FocusInDropDown(const CWnd& picker) {
  const HWND calendar = ShownDropDown(picker);
  return calendar != nullptr && IsPartOf(::GetFocus(), calendar);
}

std::string AccessibleName(HWND hwnd) {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::string result = "(no accessible object)";
  IAccessible* access = nullptr;
  if (SUCCEEDED(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&access))) &&
      access != nullptr) {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    result = "(no name)";
    if (access->get_accName(self, &name) == S_OK && name != nullptr) {
      result = detail::Utf8(std::wstring_view(name, ::SysStringLen(name)));
      ::SysFreeString(name);
    }
    access->Release();
  }
  if (SUCCEEDED(com)) {
    ::CoUninitialize();
  }
  return result;
}

HWND PreviousInZOrder(HWND hwnd) {
  return ::GetWindow(hwnd, GW_HWNDPREV);
}

std::string ClassName(HWND hwnd) {
  wchar_t name[64] = {};
  const int length = ::GetClassNameW(hwnd, name, 64);
  return detail::Utf8(std::wstring_view(name, static_cast<std::size_t>(std::max(length, 0))));
}

std::string WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  const int length = ::GetWindowTextW(hwnd, text, 256);
  return detail::Utf8(std::wstring_view(text, static_cast<std::size_t>(std::max(length, 0))));
}

int FontHeight(HWND hwnd) {
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  return font != nullptr && ::GetObjectW(font, sizeof description, &description) != 0
             ? static_cast<int>(description.lfHeight)
             : 0;
}

RECT WindowRect(HWND hwnd) {
  RECT rect{};
  ::GetWindowRect(hwnd, &rect);
  return rect;
}

}  // namespace platform::ui::test
