// The backend interface over the platform's windows: handles, texts, state, styles and timers.
#include "platform/ui/detail/win/window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/ui/detail/window_handles.h"

namespace platform::ui::detail {
namespace {

// A control given a font of the program's keeps it when the DPI changes: the platform's dialog
// handling would give it the template's font at the new DPI, and the program makes its own
// fonts again (WM_DPICHANGED). From Windows 10 1703 on; before, the platform changes no font.
void KeepFontOverDpiChanges(HWND control) {
  using Behaviour = BOOL(WINAPI*)(HWND, DWORD, DWORD);
  static const auto setBehaviour = reinterpret_cast<Behaviour>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetDialogControlDpiChangeBehavior")));
  constexpr DWORD kDisableFontUpdate = 0x0001;  // DCDC_DISABLE_FONTUPDATE
  if (setBehaviour != nullptr) {
    setBehaviour(control, kDisableFontUpdate, kDisableFontUpdate);
  }
}

}  // namespace

Window::Window(HWND hwnd, Window* dialog)
    : m_hwnd(hwnd), m_dialog(dialog), m_binding(this, dialog != nullptr, hwnd) {
  RegisterHandle(hwnd, this);
}

Window::~Window() {
  DetachAll();
  UnregisterHandle(m_hwnd);
}

bool IsOfClass(HWND hwnd, const wchar_t* name) {
  wchar_t windowClass[32] = {};
  ::GetClassNameW(hwnd, windowClass, 32);
  return ::lstrcmpiW(windowClass, name) == 0;
}

WndBinding& BindingOf(Window& window) {
  return window.binding();
}

const WndBinding& BindingOf(const Window& window) {
  return window.binding();
}

LRESULT SendToWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    const std::wstring text = Wide(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
    return ::SendMessageW(window.hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  const LRESULT result = ::SendMessageW(window.hwnd(), message, wParam, lParam);
  if (message == MCM_GETCURSEL && result != 0 && lParam != 0) {
    // A month calendar's selection is a date: the platform's keeps the time fields it was given.
    auto& st = *reinterpret_cast<SYSTEMTIME*>(lParam);
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  }
  return result;
}

LRESULT DefaultHandling(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window.isDialog()) {
    return 0;  // a control's own procedure has answered already
  }
  if (message == WM_DPICHANGED && lParam != 0) {
    // The rectangle the platform suggests for the new DPI; its dialog handling then scales the
    // template's font and layout (per-monitor awareness, version 2).
    const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
    ::SetWindowPos(window.hwnd(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (message == WM_COMMAND) {
    // Commands no window row takes go on to the application object.
    RouteToApplication(HIWORD(wParam), LOWORD(wParam));
  }
  // The dialog's procedure then leaves the message to the platform's dialog handling.
  window.wantsDefault = true;
  return 0;
}

int ControlIdOf(const Window& window) {
  return window.isDialog() ? 0 : ::GetDlgCtrlID(window.hwnd());
}

std::string TextOf(const Window& window) {
  const int length = ::GetWindowTextLengthW(window.hwnd());
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = ::GetWindowTextW(window.hwnd(), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return Utf8(text);
}

bool IsEnabled(const Window& window) {
  return ::IsWindowEnabled(window.hwnd()) != FALSE;
}

void SetEnabled(Window& window, bool enabled) {
  // Disabling the control with the focus would leave the focus nowhere and the keyboard dead
  // (not even Escape would reach the dialog): it moves on to the next tab stop first.
  if (!enabled && window.dialog() != nullptr && ::GetFocus() == window.hwnd()) {
    ::SendMessageW(window.dialog()->hwnd(), WM_NEXTDLGCTL, 0, FALSE);
  }
  ::EnableWindow(window.hwnd(), enabled ? TRUE : FALSE);
}

DWORD StyleOf(const Window& window) {
  return static_cast<DWORD>(::GetWindowLongW(window.hwnd(), GWL_STYLE));
}

DWORD ExStyleOf(const Window& window) {
  return static_cast<DWORD>(::GetWindowLongW(window.hwnd(), GWL_EXSTYLE));
}

void SetStyleOf(Window& window, DWORD style) {
  const DWORD old = StyleOf(window);
  ::SetWindowLongW(window.hwnd(), GWL_STYLE, static_cast<LONG>(style));
  // A date-time picker takes a new DTS_ format at once: the default format of its new style.
  constexpr DWORD kFormats = DTS_TIMEFORMAT | DTS_SHORTDATECENTURYFORMAT | DTS_LONGDATEFORMAT;
  if (((old ^ style) & kFormats) != 0 && IsOfClass(window.hwnd(), DATETIMEPICK_CLASSW)) {
    ::SendMessageW(window.hwnd(), DTM_SETFORMATW, 0, 0);
  }
}

void SetExStyleOf(Window& window, DWORD exStyle) {
  ::SetWindowLongW(window.hwnd(), GWL_EXSTYLE, static_cast<LONG>(exStyle));
}

void RememberFont(Window& window, CFont* font) {
  window.font = ::SendMessageW(window.hwnd(), WM_GETFONT, 0, 0) != 0 ? font : nullptr;
  if (window.font != nullptr && !window.isDialog()) {
    KeepFontOverDpiChanges(window.hwnd());
  }
}

CFont* RememberedFont(const Window& window) {
  return window.font;
}

std::uintptr_t StartTimer(Window& window, std::uintptr_t id, UINT elapseMs) {
  if (::SetTimer(window.hwnd(), id, elapseMs, nullptr) == 0) {
    return 0;
  }
  return id != 0 ? id : 1;
}

BOOL StopTimer(Window& window, std::uintptr_t id) {
  return ::KillTimer(window.hwnd(), id) != FALSE ? TRUE : FALSE;
}

Window* FindControl(const Window& dialog, int id) {
  for (const auto& control : dialog.controls) {
    if (::GetDlgCtrlID(control->hwnd()) == id) {
      return control.get();
    }
  }
  return nullptr;
}

std::vector<Window*> RadioGroupOf(const Window& first) {
  std::vector<Window*> group;
  const Window* dialog = first.dialog();
  if (dialog == nullptr) {
    return group;
  }
  bool inGroup = false;
  for (const auto& control : dialog->controls) {
    const DWORD style = StyleOf(*control);
    if (control.get() == &first) {
      inGroup = true;
    } else if (inGroup && (style & WS_GROUP) != 0) {
      break;
    }
    const DWORD kind = style & BS_TYPEMASK;
    if (inGroup && (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) &&
        IsOfClass(control->hwnd(), L"Button")) {
      group.push_back(control.get());
    }
  }
  return group;
}

void DialogUnitsToPixels(const Window& dialog, RECT& rect) {
  ::MapDialogRect(dialog.hwnd(), &rect);
}

}  // namespace platform::ui::detail
