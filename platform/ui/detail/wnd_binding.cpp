/*
 * Keeps two records in step: the link each CWnd holds to its window, and the binding's note of
 * which member is attached. The backend interface's free functions reach the same logic through
 * BindingOf.
 */
#include "platform/ui/detail/wnd_binding.h"

namespace platform::ui::detail {

WndBinding::WndBinding(Window* window, bool control, HWND hwnd)
    : m_window(window), m_own(control ? NewControlHandle() : nullptr), m_hwnd(hwnd) {
  if (m_own != nullptr) {
    BindWnd(*m_own, m_window, hwnd);
  }
}

WndBinding::~WndBinding() {
  DeleteControlHandle(m_own);
}

void WndBinding::Attach(CWnd& wnd) {
  if (WindowOf(wnd) != nullptr) {
    return;
  }
  // The own CWnd skips the member slot, so binding it again never displaces an attached member as
  // owner().
  if (&wnd != m_own) {
    if (m_attached != nullptr) {
      return;
    }
    m_attached = &wnd;
  }
  BindWnd(wnd, m_window, m_hwnd);
}

void WndBinding::Detach(CWnd& wnd) {
  if (WindowOf(wnd) != m_window) {
    return;
  }
  BindWnd(wnd, nullptr, nullptr);
  if (m_attached == &wnd) {
    m_attached = nullptr;
  }
}

void WndBinding::DetachAll() {
  if (m_attached != nullptr) {
    Detach(*m_attached);
  }
  if (m_own != nullptr) {
    Detach(*m_own);
  }
}

void WndBinding::Rebind(HWND hwnd) {
  m_hwnd = hwnd;
  // After DetachAll the own CWnd still exists but is unbound; this test keeps a later Rebind from
  // binding it again.
  if (m_own != nullptr && WindowOf(*m_own) == m_window) {
    BindWnd(*m_own, m_window, hwnd);
  }
  if (m_attached != nullptr) {
    BindWnd(*m_attached, m_window, hwnd);
  }
}

CWnd* OwnerOf(const Window& window) {
  return BindingOf(window).owner();
}

void AttachWnd(Window& window, CWnd& wnd) {
  BindingOf(window).Attach(wnd);
}

void DetachWnd(Window& window, CWnd& wnd) {
  BindingOf(window).Detach(wnd);
}

bool IsDialogWindow(const Window& window) {
  return !BindingOf(window).control();
}

}  // namespace platform::ui::detail
