// Which CWnds stand for one backend window, and under which handle; both backends' windows keep
// one, and the backend interface's OwnerOf, AttachWnd, DetachWnd and IsDialogWindow are this
// class's, once for both (each backend gives only BindingOf).
//
// A control has the library's own CWnd (what GetDlgItem returns before DDX_Control attaches a
// member), made with the binding and bound until DetachAll. One member more may be attached, and
// then takes the window's messages, as with subclassing; a dialog has no own CWnd, and its CDialog
// is the attached member:
//
//   WndBinding binding(window, /*control=*/true, hwnd);   // owner(): the own CWnd
//   binding.Attach(m_ctlCount);                            // owner(): m_ctlCount
//   binding.Attach(m_other);                               // refused: one member at most
//   binding.DetachAll();                                   // neither stands for the window now
//
// UI thread only.
#pragma once

#include "platform/ui/detail/backend.h"

namespace platform::ui::detail {

class WndBinding {
 public:
  // For `window`; `control` makes the library's own CWnd, bound under `hwnd` (which may be
  // nullptr until the window is registered, see Rebind). A dialog's binding has no own CWnd.
  WndBinding(Window* window, bool control, HWND hwnd);
  // Releases the own CWnd (DetachAll has unbound it by then).
  ~WndBinding();
  WndBinding(const WndBinding&) = delete;
  WndBinding& operator=(const WndBinding&) = delete;

  // The CWnd whose table gets the window's messages: the attached member, else the own one.
  CWnd* owner() const { return m_attached != nullptr ? m_attached : m_own; }
  // Whether the window is a control (it has the library's own CWnd), not a dialog.
  bool control() const { return m_own != nullptr; }
  // Makes `wnd` stand for the window under the binding's handle. Nothing happens when `wnd`
  // already stands for a window, or when it is a member and another member is attached.
  void Attach(CWnd& wnd);
  // `wnd` stops standing for the window, if it did.
  void Detach(CWnd& wnd);
  // Every CWnd loses its handle.
  void DetachAll();
  // Every CWnd still standing for the window stands for it under `hwnd` now, and so does each
  // CWnd attached later.
  void Rebind(HWND hwnd);
  // CWnds attached from now on stand for the window under `hwnd`; those standing keep theirs.
  void SetHandle(HWND hwnd) { m_hwnd = hwnd; }

 private:
  Window* const m_window;
  CWnd* const m_own;  // controls only
  CWnd* m_attached = nullptr;
  HWND m_hwnd;
};

// The binding of a backend's window; each backend defines these.
WndBinding& BindingOf(Window& window);
const WndBinding& BindingOf(const Window& window);

}  // namespace platform::ui::detail
