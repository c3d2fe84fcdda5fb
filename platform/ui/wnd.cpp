/*
 * Implements a window handle that forwards to a library `Window`, and the global functions that do
 * the same from an HWND. A sent message runs through WindowProc, which tries the class's message
 * tables and then falls back to DefWindowProc and the `Window` itself. The text, icon, font and
 * check mark setters are messages too, so a table row or an overridden WindowProc sees them. The
 * dialog item functions first find the control's CWnd with GetDlgItem, and with no window or
 * control behind them calls mostly do nothing and return 0.
 */
#include "platform/ui/wnd.h"

#include <QWidget>

#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/ui_start.h"
#include "platform/ui/detail/window.h"
#include "platform/ui/gdi.h"

using platform::ui::detail::DialogWindow;
using platform::ui::detail::Window;

namespace {

QWidget* WidgetOfWindow(Window* window) {
  return window != nullptr ? window->widget() : nullptr;
}

}  // namespace

namespace platform::ui::detail {
CWnd* WindowFromScrollParam(CCmdTarget&, LPARAM lParam) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
}
}  // namespace platform::ui::detail

CWnd::~CWnd() {
  if (m_window == nullptr) {
    return;
  }
  // A dialog's window goes with the CWnd that owns it, while in other cases only the link is cut.
  // Derived parts are already destroyed here, so virtual calls reach CWnd's own versions and a
  // derived class's table is no longer consulted.
  if (m_window->IsDialog() && m_window->owner() == this) {
    platform::ui::detail::DestroyDialogWindow(static_cast<DialogWindow*>(m_window));
  } else {
    m_window->Detach(*this);
  }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  Window* window = platform::ui::detail::WindowFromHandle(hwnd);
  return window != nullptr ? window->owner() : nullptr;
}

const platform::ui::MessageTable* CWnd::GetThisMessageMap() {
  static const platform::ui::MessageMap<CWnd, CCmdTarget> table = {};
  return &table;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const platform::ui::detail::DispatchScope scope;
  const CurrentMessage current{message, wParam, lParam};
  // A handler may send this window another message before it returns. Each call therefore keeps
  // the outer message and restores it at the end, so Default() in the outer handler still sees its
  // own parameters, and `m_current` does not keep pointing at a finished call's local.
  const CurrentMessage* const previous = m_current;
  m_current = &current;
  bool handled = false;
  LRESULT result = DispatchThroughTable(message, wParam, lParam, handled);
  if (!handled) {
    result = DefWindowProc(message, wParam, lParam);
  }
  m_current = previous;
  return result;
}

LRESULT CWnd::DispatchThroughTable(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  UINT code = 0;
  UINT id = 0;
  // Commands and notifications are matched by code and control id as well as by message. For
  // example, a WM_COMMAND with wParam 0x00010005 gives code 1 and id 5. Other messages are looked
  // up with both at 0.
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
    id = LOWORD(wParam);
  } else if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Without a header there is no code or id to match, so the message is left to the default
    // handling.
    if (header == nullptr) {
      handled = false;
      return 0;
    }
    code = header->code;
    id = static_cast<UINT>(header->idFrom);
  }
  // GetMessageMap is virtual, so the search starts at the most derived class and moves to its
  // bases. The first matching row ends it: a derived row hides a base row, and the message counts
  // as handled even if the handler returns 0.
  for (const platform::ui::MessageTable* table = GetMessageMap(); table != nullptr;
       table = table->Base()) {
    if (const platform::ui::MessageEntry* entry = table->Find(message, code, id)) {
      handled = true;
      return entry->call(*this, wParam, lParam);
    }
  }
  handled = false;
  return 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_window != nullptr ? m_window->DefaultProc(message, wParam, lParam) : 0;
}

// Replays the parameters as they arrived, whatever the handler did to its copies. It skips the
// tables, so a handler can call it without being entered again. Outside a message it returns 0.
LRESULT CWnd::Default() {
  return m_current != nullptr
             ? DefWindowProc(m_current->message, m_current->wParam, m_current->lParam)
             : 0;
}

void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
  return GetIcon(TRUE);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_window != nullptr ? WindowProc(message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd != nullptr ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* item = GetDlgItem(id);
  return item != nullptr ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SetWindowText(LPCTSTR text) {
  // Null text is sent as an empty string, so the receiver gets a valid pointer.
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

void CWnd::GetWindowText(CString& text) const {
  text = CString(m_window != nullptr ? m_window->Text().toUtf8().toStdString() : std::string());
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* item = GetDlgItem(id)) {
    item->SetWindowText(text);
  }
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so an unknown control yields empty text and length 0 instead of the caller's
  // old contents.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) {
    item->GetWindowText(text);
  }
  return text.GetLength();
}

UINT CWnd::GetDlgItemInt(int id, BOOL* pTranslated, BOOL bSigned) const {
  // Failure is the preset answer, and TRUE is written only after the text has parsed. A caller
  // that passes no flag can't tell a failed read from a real 0.
  if (pTranslated != nullptr) {
    *pTranslated = FALSE;
  }
  CWnd* item = GetDlgItem(id);
  long long value = 0;
  if (item == nullptr || item->m_window == nullptr ||
      !platform::ui::detail::ParseInteger(item->m_window->Text(), bSigned != 0, value)) {
    return 0;
  }
  if (pTranslated != nullptr) {
    *pTranslated = TRUE;
  }
  // A negative number keeps its 32-bit pattern: -7 becomes 4294967289, which reads as -7 again
  // when cast to int.
  return static_cast<UINT>(value);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL bSigned) {
  CString text;
  // The flag decides how the same bits are written: 4294967289 appears as "-7" when signed and as
  // "4294967289" when not.
  if (bSigned != 0) {
    text.Format("%d", static_cast<int>(value));
  } else {
    text.Format("%u", value);
  }
  SetDlgItemText(id, text);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(const_cast<CWnd*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

void CWnd::CheckDlgButton(int id, UINT check) {
  SendDlgItemMessage(id, BM_SETCHECK, check);
}

CWnd* CWnd::GetDlgItem(int id) const {
  // The cast below is valid only for a dialog, so asking a control for an item gives nullptr.
  if (m_window == nullptr || !m_window->IsDialog()) {
    return nullptr;
  }
  Window* control = static_cast<DialogWindow*>(m_window)->FindControl(id);
  return control != nullptr ? control->owner() : nullptr;
}

int CWnd::GetDlgCtrlID() const {
  return m_window != nullptr ? m_window->id() : 0;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  if (WidgetOfWindow(m_window) == nullptr) {
    return FALSE;
  }
  // Read before the change, because the result reports the earlier state.
  const BOOL wasDisabled = m_window->IsEnabled() ? FALSE : TRUE;
  m_window->SetEnabled(enable != 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  return WidgetOfWindow(m_window) != nullptr && m_window->IsEnabled() ? TRUE : FALSE;
}

DWORD CWnd::GetStyle() const {
  return m_window != nullptr ? m_window->style() : 0;
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT,
              reinterpret_cast<WPARAM>(font != nullptr ? static_cast<HFONT>(*font) : nullptr),
              redraw);
  // The message goes first, and the window's font handle then shows whether a font is in effect.
  // Only in that case is the CFont object recorded for GetFont; otherwise the record is cleared.
  if (m_window != nullptr) {
    m_window->SetFontMember(m_window->fontHandle() != nullptr ? font : nullptr);
  }
}

CFont* CWnd::GetFont() const {
  return m_window != nullptr && m_window->fontHandle() != nullptr ? m_window->fontMember()
                                                                  : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon != 0 ? ICON_BIG : ICON_SMALL,
                                             reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
  return reinterpret_cast<HICON>(
      const_cast<CWnd*>(this)->SendMessage(WM_GETICON, bigIcon != 0 ? ICON_BIG : ICON_SMALL, 0));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void* /*timerProc*/) {
  return m_window != nullptr ? m_window->SetTimer(id, elapseMs) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  return m_window != nullptr ? m_window->KillTimer(id) : FALSE;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  // The exchange object carries the direction to the derived class's DoDataExchange override,
  // which does the transfers. The result is TRUE whatever happens there.
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::DestroyWindow() {
  if (m_window == nullptr || !m_window->IsDialog()) {
    return FALSE;
  }
  platform::ui::detail::DestroyDialogWindow(static_cast<DialogWindow*>(m_window));
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Going through the CWnd lets a derived WindowProc and its tables handle the message, just as
  // with the member function.
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd != nullptr ? wnd->SendMessage(message, wParam, lParam) : 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* window = platform::ui::detail::WindowFromHandle(hwnd);
  if (window == nullptr) {
    return 0;
  }
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(window->style());
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->exStyle());
    case GWL_ID:
      return window->id();
    default:
      return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* window = platform::ui::detail::WindowFromHandle(hwnd);
  if (window == nullptr) {
    return 0;
  }
  // The old value must be read before the write. Indices other than the two styles, such as
  // GWL_ID, change nothing but still return what GetWindowLong reads.
  const LONG old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    window->SetStyle(static_cast<DWORD>(value));
  } else if (index == GWL_EXSTYLE) {
    window->SetExStyle(static_cast<DWORD>(value));
  }
  return old;
}

HWND GetDlgItem(HWND dialog, int id) {
  CWnd* wnd = CWnd::FromHandle(dialog);
  CWnd* item = wnd != nullptr ? wnd->GetDlgItem(id) : nullptr;
  return item != nullptr ? item->m_hWnd : nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  return wnd != nullptr ? wnd->EnableWindow(enable) : FALSE;
}

BOOL IsWindow(HWND hwnd) {
  return platform::ui::detail::WindowFromHandle(hwnd) != nullptr ? TRUE : FALSE;
}
