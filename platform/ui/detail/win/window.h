// The Windows backend's side of a window: the platform's window and the CWnds that stand for it.
//
// The platform creates the dialog and its controls from an in-memory dialog template and runs
// them: every control keeps its own window procedure (a control member sends it the control's
// own messages), and the dialog's procedure hands each message to its CDialog's table. One
// Window exists per dialog and per control while the platform's window exists. UI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/win/text.h"
#include "platform/ui/detail/wnd_binding.h"

namespace platform::ui::detail {

class Window {
 public:
  // A control of `dialog`, with the library's own CWnd bound to it; or, with no dialog, a dialog.
  // WindowFromHandle(hwnd) finds it while it exists.
  Window(HWND hwnd, Window* dialog);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return m_hwnd; }
  Window* dialog() const { return m_dialog; }
  bool isDialog() const { return m_dialog == nullptr; }

  CWnd* owner() const { return m_binding.owner(); }
  void Attach(CWnd& wnd) { m_binding.Attach(wnd); }
  void Detach(CWnd& wnd) { m_binding.Detach(wnd); }
  WndBinding& binding() { return m_binding; }
  const WndBinding& binding() const { return m_binding; }
  // Every CWnd loses its handle.
  void DetachAll() { m_binding.DetachAll(); }

  CFont* font = nullptr;  // as given with SetFont

  // A dialog's state.
  std::vector<std::unique_ptr<Window>> controls;  // in template order
  bool ended = false;
  bool endPosted = false;     // the modal loop ends at its marker, posted behind the queue
  bool focusFirst = false;    // put the focus on the first tab stop when shown
  bool wantsDefault = false;  // the message being handled goes on to the platform's handling

 private:
  const HWND m_hwnd;
  Window* const m_dialog;
  WndBinding m_binding;
};

// Takes this thread's next message into `msg` as every loop of the library does: input that is
// already waiting, a due timer and painting before any posted message (the platform's own order
// puts posted messages first, so a flood of them would starve a click, the "ABORT" of a
// catching-up alarm included, and freeze the display).
// Waits for a message when `wait`; returns 1 for a message, 0 for WM_QUIT, -1 when nothing was
// queued (and not `wait`) or the platform failed.
int TakeMessage(MSG& msg, bool wait);

// Whether `hwnd` is a window of the platform's class `name` ("Button", DATETIMEPICK_CLASSW, ...).
bool IsOfClass(HWND hwnd, const wchar_t* name);

// Makes `name` what a screen reader reads for `control` (through the platform's accessibility,
// oleacc), every other property staying the platform's; for a control the platform cannot name
// from a label (it names a control without a caption by the text just before it in z-order).
// UI thread; holds until the control is destroyed.
void NameForScreenReaders(HWND control, std::string_view name);

}  // namespace platform::ui::detail
