// Dialogs on the platform's dialog manager: the library's template as an in-memory extended
// dialog template (font, styles and dialog units as they stand), the controls created by the
// platform, and one dialog procedure that hands every message to the CDialog's table.
#include "platform/ui/detail/win/window.h"

#include <commctrl.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/local_time.h"
#include "platform/ui/detail/win/dialog_template_bytes.h"
#include "platform/ui/dialog_template.h"

namespace platform::ui::detail {
namespace {

// The wParam of the WM_NULL that marks where a modal loop ends in the queue (EndModalLoop).
constexpr WPARAM kEndOfPosted = 0x454E44;

// The dialog being built, between CreateDialogIndirectParam and its return.
struct Building {
  CDialog* dialog;
  std::span<const ControlTemplate> controls;
  Window* window = nullptr;
};

bool IsClass(std::string_view windowClass, const char* name) {
  return windowClass.size() == std::strlen(name) &&
         ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, windowClass.data(),
                          static_cast<int>(windowClass.size()), name,
                          static_cast<int>(windowClass.size())) == CSTR_EQUAL;
}

// The name a screen reader reads for control `i`, as on every backend: its accessible name, or
// for an up-down its buddy's (the control before it) followed by " up-down"; empty where the
// platform's own name is the one (a caption).
std::string NameOf(std::span<const ControlTemplate> controls, std::size_t i) {
  const ControlTemplate& control = controls[i];
  if (!control.accessibleName.empty()) {
    return std::string(control.accessibleName);
  }
  if (IsClass(control.windowClass, "msctls_updown32") && i > 0) {
    std::string buddy = NameOf(controls, i - 1);
    return (buddy.empty() ? std::string(controls[i - 1].caption) : buddy) + " up-down";
  }
  return {};
}

// Whether the platform names control `i` `name` by itself: a text by what it shows (a display
// text says its state, not its label), any other control by a text just before it.
bool PlatformNames(std::span<const ControlTemplate> controls, std::size_t i,
                   std::string_view name) {
  if (IsClass(controls[i].windowClass, "Static")) {
    return true;
  }
  return i > 0 && IsClass(controls[i - 1].windowClass, "Static") && controls[i - 1].caption == name;
}

void NameControl(HWND control, std::span<const ControlTemplate> controls, std::size_t i) {
  if (i >= controls.size()) {
    return;
  }
  const std::string name = NameOf(controls, i);
  if (!name.empty() && !PlatformNames(controls, i, name)) {
    NameForScreenReaders(control, name);
  }
}

// Messages whose result the dialog procedure returns itself rather than through DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  return message == WM_INITDIALOG || message == WM_QUERYDRAGICON || message == WM_CHARTOITEM ||
         message == WM_VKEYTOITEM || message == WM_COMPAREITEM ||
         (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Whether a command is the default button's press by Return: the dialog manager sends it with
// the focus left where it was, which a click never does.
bool DefaultButtonByKey(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto button = reinterpret_cast<HWND>(lParam);
  return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && button != nullptr &&
         (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
         ::GetFocus() != button && ::IsWindowEnabled(button) != FALSE;
}

// A date-time picker starts at the library's local moment (the one clock of the program, which
// tests may replace), as on every backend, not at the platform's own clock.
void StartAtTheLocalMoment(HWND control) {
  if (IsOfClass(control, DATETIMEPICK_CLASSW)) {
    SYSTEMTIME now{};
    wakeminder_kernel::GetLocalTime(&now);
    ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&now));
  }
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = WindowFromHandle(hwnd);
  if (window == nullptr) {
    if (message != WM_INITDIALOG) {
      return FALSE;  // before the dialog is ours: the platform's handling
    }
    // The platform's own WM_INITDIALOG, once every control exists: take them in template order.
    auto* building = reinterpret_cast<Building*>(lParam);
    auto dialog = std::make_unique<Window>(hwnd, nullptr);
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      NameControl(child, building->controls, dialog->controls.size());
      dialog->controls.push_back(std::make_unique<Window>(child, dialog.get()));
      StartAtTheLocalMoment(child);
    }
    dialog->Attach(WndOfDialog(*building->dialog));
    building->window = dialog.release();
    return FALSE;  // the library sends WM_INITDIALOG through the table and sets the focus
  }
  if (message == WM_NULL && wParam == kEndOfPosted) {
    // Whichever loop takes it (a message box's as well): what was posted before the end of the
    // modal loop has been handled.
    window->endPosted = false;
    return TRUE;
  }
  if (message == WM_NCDESTROY) {
    for (const auto& control : window->controls) {
      control->DetachAll();
    }
    window->DetachAll();
    delete window;
    return FALSE;
  }
  CWnd* owner = window->owner();
  if (owner == nullptr) {
    return FALSE;
  }
  if (DefaultButtonByKey(message, wParam, lParam)) {
    // The default button's command reads what the controls show: the focus moves to the button
    // first, as a click moves it, so that the focused edit's kill-focus stores its value.
    const auto button = reinterpret_cast<HWND>(lParam);
    ::SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
    // The kill-focus handler may have disabled the button, or ended the dialog.
    if (WindowFromHandle(hwnd) != window || ::IsWindowEnabled(button) == FALSE) {
      return TRUE;
    }
  }
  const bool outer = window->wantsDefault;
  window->wantsDefault = false;
  const LRESULT result = DispatchToWnd(*owner, message, wParam, lParam);
  // A handler may have destroyed the dialog.
  if (WindowFromHandle(hwnd) != window) {
    return TRUE;
  }
  const bool toPlatform = window->wantsDefault;
  window->wantsDefault = outer;
  if (toPlatform) {
    return FALSE;
  }
  if (ReturnsDirectly(message)) {
    return static_cast<INT_PTR>(result);
  }
  ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

void FocusFirst(Window& dialog) {
  dialog.focusFirst = false;
  if (HWND first = ::GetNextDlgTabItem(dialog.hwnd(), nullptr, FALSE)) {
    ::SendMessageW(dialog.hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  }
}

}  // namespace

Window* BuildDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, Window* parent) {
  // Hidden at first: the library shows the dialog once it is initialised.
  const std::vector<BYTE> bytes =
      DialogTemplateBytes(dialogTemplate, dialogTemplate.style & ~WS_VISIBLE);
  Building building{&dialog, dialogTemplate.controls};
  const HWND hwnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                                 reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                                 parent != nullptr ? parent->hwnd() : nullptr,
                                                 DialogProc, reinterpret_cast<LPARAM>(&building));
  if (hwnd == nullptr) {
    return nullptr;  // a control the platform cannot create: nothing is left behind
  }
  return building.window;
}

void FocusFirstTabStop(Window& dialog) {
  if (::IsWindowVisible(dialog.hwnd())) {
    FocusFirst(dialog);
  } else {
    dialog.focusFirst = true;
  }
}

void ShowDialog(Window& dialog) {
  ::ShowWindow(dialog.hwnd(), SW_SHOW);
  if (dialog.focusFirst) {
    FocusFirst(dialog);
  }
}

void RunModalLoop(Window& dialog, CDialog&) {
  const HWND hwnd = dialog.hwnd();
  ShowDialog(dialog);
  for (;;) {
    Window* window = WindowFromHandle(hwnd);
    if (window == nullptr || (window->ended && !window->endPosted)) {
      return;
    }
    MSG msg;
    const int got = TakeMessage(msg, true);
    if (got <= 0) {
      if (got == 0) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside this one
      }
      return;
    }
    if (!::IsDialogMessageW(hwnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

void EndModalLoop(Window& dialog, int /*result*/) {
  ::ShowWindow(dialog.hwnd(), SW_HIDE);
  if (dialog.ended) {
    return;
  }
  dialog.ended = true;
  // The loop ends at this message, which comes out of the queue after every message posted
  // before it (the alarms' notifications among them), so those are still handled before the
  // window goes. A queue too full to take it ends the loop at once.
  dialog.endPosted = ::PostMessageW(dialog.hwnd(), WM_NULL, kEndOfPosted, 0) != FALSE;
}

void DestroyDialog(Window& dialog) {
  // WM_DESTROY goes through the table; WM_NCDESTROY, the last, releases the Window.
  ::DestroyWindow(dialog.hwnd());
}

}  // namespace platform::ui::detail
