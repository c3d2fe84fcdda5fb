// Which CWnds stand for one backend window; both backends' windows keep one.
//
// A control has the library's own CWnd (what GetDlgItem returns before DDX_Control attaches a
// member), made with the binding and bound until DetachAll. One member more may be attached, and
// then takes the window's messages, as with subclassing; a dialog has no own CWnd, and its CDialog
// is the attached member:
//
//   WndBinding binding(window, /*control=*/true, hwnd);   // owner(): the own CWnd
//   binding.Attach(m_ctlCount, hwnd);                      // owner(): m_ctlCount
//   binding.Attach(m_other, hwnd);                         // refused: one member at most
//   binding.DetachAll();                                   // neither stands for the window now
//
// UI thread only.
#pragma once

#include "platform/ui/detail/backend.h"

namespace platform::ui::detail {

class WndBinding {
 public:
  // For `window`; `control` makes the library's own CWnd, bound under `hwnd` (which may be
  // nullptr until the window is registered, see Rebind).
  WndBinding(Window* window, bool control, HWND hwnd);
  // Releases the own CWnd (DetachAll has unbound it by then).
  ~WndBinding();
  WndBinding(const WndBinding&) = delete;
  WndBinding& operator=(const WndBinding&) = delete;

  // The CWnd whose table gets the window's messages: the attached member, else the own one.
  CWnd* owner() const { return m_attached != nullptr ? m_attached : m_own; }
  // Makes `wnd` stand for the window under `hwnd`. Nothing happens when `wnd` already stands for a
  // window, or when it is a member and another member is attached.
  void Attach(CWnd& wnd, HWND hwnd);
  // `wnd` stops standing for the window, if it did.
  void Detach(CWnd& wnd);
  // Every CWnd loses its handle.
  void DetachAll();
  // Every CWnd still standing for the window stands for it under `hwnd` now.
  void Rebind(HWND hwnd);

 private:
  Window* const m_window;
  CWnd* const m_own;  // controls only
  CWnd* m_attached = nullptr;
};

}  // namespace platform::ui::detail
