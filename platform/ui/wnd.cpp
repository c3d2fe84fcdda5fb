/*
 * Connects CWnd handles to the backend windows behind them. A message sent to a window arrives
 * through DispatchToWnd at WindowProc, which tries the message table and falls back to
 * DefWindowProc; most other methods turn into a message or a backend call on m_window. Without a
 * window they do nothing or return zero, null or empty text, so callers may use a handle whose
 * window is gone. Item methods find the control's CWnd with GetDlgItem first. The global functions
 * at the end start from an HWND instead.
 */
#include "platform/ui/wnd.h"

#include <limits>

#include "platform/ui/data_exchange.h"
#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/internal_messages.h"
#include "platform/ui/gdi.h"
#include "platform/ui/win_app.h"

namespace backend = platform::ui::detail;
using platform::ui::detail::Window;

namespace platform::ui::detail {

// Unbinding with a null window also clears the handle, whatever `hwnd` holds, so m_window and
// m_hWnd are never left half set.
void BindWnd(CWnd& wnd, Window* window, HWND hwnd) {
  wnd.m_window = window;
  wnd.m_hWnd = window != nullptr ? hwnd : nullptr;
}

Window* WindowOf(const CWnd& wnd) {
  return wnd.m_window;
}

LRESULT DispatchToWnd(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return wnd.WindowProc(message, wParam, lParam);
}

CWnd* NewControlHandle() {
  return new CWnd;
}

void DeleteControlHandle(CWnd* wnd) {
  delete wnd;
}

void RouteToApplication(UINT code, UINT id) {
  if (CWinApp* app = AfxGetApp()) {
    app->RouteCommand(code, id);
  }
}

// Trims blanks, takes one optional sign, then needs at least one digit and nothing else: " -7 "
// signed gives -7, while "-" and "12a" fail. A plus sign is accepted in both modes, a minus only
// when signed. `value` may already be written when the range check at the end fails, so use it
// only after a true result.
bool ParseInteger(std::string_view text, bool allowSigned, long long& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    if (negative && !allowSigned) {
      return false;
    }
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return false;
  }
  long long magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the next step starts from at most 4294967295 and cannot
    // overflow 64 bits, however long the text is.
    if (magnitude > 0xFFFF'FFFFLL) {
      return false;
    }
  }
  value = negative ? -magnitude : magnitude;
  // The digit loop lets 4294967295 through in both modes; this range refuses it when signed, where
  // the limits are -2147483648 and 2147483647.
  const long long low = allowSigned ? std::numeric_limits<std::int32_t>::min() : 0;
  const long long high = allowSigned ? std::numeric_limits<std::int32_t>::max() : 0xFFFF'FFFFLL;
  return value >= low && value <= high;
}

int& DispatchDepth() {
  static int depth = 0;
  return depth;
}

CWnd* WindowFromScrollParam(CCmdTarget&, LPARAM lParam) {
  return OwnerOfHandle(reinterpret_cast<HWND>(lParam));
}

}  // namespace platform::ui::detail

CWnd::~CWnd() {
  if (m_window == nullptr) {
    return;
  }
  // Only the CWnd that owns a dialog window takes the window down with it; for anything else, such
  // as a control, just the link between window and handle is cut.
  if (backend::IsDialogWindow(*m_window) && backend::OwnerOf(*m_window) == this) {
    backend::DestroyDialog(*m_window);
  } else {
    backend::DetachWnd(*m_window, *this);
  }
}

const platform::ui::MessageTable* CWnd::GetThisMessageMap() {
  static const platform::ui::MessageMap<CWnd, CCmdTarget> table = {};
  return &table;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const backend::DispatchScope scope;
  // The record lives on this call's stack and m_current points to it only while the message is
  // handled. A handler that sends its own window another message nests a second record; putting
  // `previous` back lets a later Default() in the outer handler still see the outer message.
  const CurrentMessage current{message, wParam, lParam};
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

// Commands and notifications are looked up by code and id as well as by message; for other
// messages both stay 0. A WM_COMMAND with wParam 0x0001'03E7 has code 1 and id 999.
LRESULT CWnd::DispatchThroughTable(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  UINT code = 0;
  UINT id = 0;
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
    id = LOWORD(wParam);
  } else if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // With no header there is no code or id to look up, so the message is left to the default
    // handling.
    if (header == nullptr) {
      handled = false;
      return 0;
    }
    code = header->code;
    id = static_cast<UINT>(header->idFrom);
  }
  const platform::ui::MessageTable* table = GetMessageMap();
  const platform::ui::MessageEntry* entry =
      table != nullptr ? table->Find(message, code, id) : nullptr;
  // Finding a row is what counts, not its result: a handler that returns 0 still keeps
  // DefWindowProc from running.
  handled = entry != nullptr;
  return entry != nullptr ? entry->call(*this, wParam, lParam) : 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_window != nullptr ? backend::DefaultHandling(*m_window, message, wParam, lParam) : 0;
}

// Passes the recorded parameters straight to DefWindowProc and skips the table, so a handler can
// call it without being entered again. Outside any message it returns 0.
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
  return m_window != nullptr ? backend::SendToWindow(*m_window, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The `::` is needed: inside the class the plain name finds this member, not the global function
  // that takes a handle.
  return m_hWnd != nullptr ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* item = GetDlgItem(id);
  return item != nullptr ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SetWindowText(LPCTSTR text) {
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

void CWnd::GetWindowText(CString& text) const {
  text = CString(m_window != nullptr ? backend::TextOf(*m_window) : std::string());
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* item = GetDlgItem(id)) {
    item->SetWindowText(text);
  }
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so an unknown control yields empty text and length 0 rather than the caller's
  // old string.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) {
    item->GetWindowText(text);
  }
  return text.GetLength();
}

// The flag is cleared before anything can fail and set only after a successful parse, which is how
// a caller tells a real 0 from unreadable text. A negative number comes back as its 32-bit
// pattern: -7 as 0xFFFFFFF9.
UINT CWnd::GetDlgItemInt(int id, BOOL* pTranslated, BOOL bSigned) const {
  if (pTranslated != nullptr) {
    *pTranslated = FALSE;
  }
  CWnd* item = GetDlgItem(id);
  long long value = 0;
  if (item == nullptr || item->m_window == nullptr ||
      !backend::ParseInteger(backend::TextOf(*item->m_window), bSigned != 0, value)) {
    return 0;
  }
  if (pTranslated != nullptr) {
    *pTranslated = TRUE;
  }
  return static_cast<UINT>(value);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(const_cast<CWnd*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

void CWnd::CheckDlgButton(int id, UINT check) {
  SendDlgItemMessage(id, BM_SETCHECK, check);
}

// Only a dialog is searched, so calling this on a control's handle gives nullptr, and the item
// methods built on it then do nothing or return 0.
CWnd* CWnd::GetDlgItem(int id) const {
  if (m_window == nullptr || !backend::IsDialogWindow(*m_window)) {
    return nullptr;
  }
  Window* control = backend::FindControl(*m_window, id);
  return control != nullptr ? backend::OwnerOf(*control) : nullptr;
}

int CWnd::GetDlgCtrlID() const {
  return m_window != nullptr ? backend::ControlIdOf(*m_window) : 0;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  if (m_window == nullptr) {
    return FALSE;
  }
  // Read before the change, because the result reports the earlier state.
  const BOOL wasDisabled = backend::IsEnabled(*m_window) ? FALSE : TRUE;
  backend::SetEnabled(*m_window, enable != 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  return m_window != nullptr && backend::IsEnabled(*m_window) ? TRUE : FALSE;
}

DWORD CWnd::GetStyle() const {
  return m_window != nullptr ? backend::StyleOf(*m_window) : 0;
}

// The message carries just the HFONT; the CFont object is handed over separately so that GetFont
// can return it. A null font sends a null handle and clears what GetFont reports.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT,
              reinterpret_cast<WPARAM>(font != nullptr ? static_cast<HFONT>(*font) : nullptr),
              redraw);
  if (m_window != nullptr) {
    backend::RememberFont(*m_window, font);
  }
}

CFont* CWnd::GetFont() const {
  return m_window != nullptr ? backend::RememberedFont(*m_window) : nullptr;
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
  return m_window != nullptr ? backend::StartTimer(*m_window, id, elapseMs) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  return m_window != nullptr ? backend::StopTimer(*m_window, id) : FALSE;
}

// The direction travels in the exchange object, and the virtual DoDataExchange of the derived
// class does the copying. The result is TRUE whatever happens there.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::DestroyWindow() {
  if (m_window == nullptr || !backend::IsDialogWindow(*m_window)) {
    return FALSE;
  }
  backend::DestroyDialog(*m_window);
  return TRUE;
}

// Goes through the CWnd that owns the handle, so a handle without one gets 0 and no handler runs.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = backend::OwnerOfHandle(hwnd);
  return wnd != nullptr ? wnd->SendMessage(message, wParam, lParam) : 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* window = backend::WindowFromHandle(hwnd);
  if (window == nullptr) {
    return 0;
  }
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(backend::StyleOf(*window));
    case GWL_EXSTYLE:
      return static_cast<LONG>(backend::ExStyleOf(*window));
    case GWL_ID:
      return backend::ControlIdOf(*window);
    default:
      return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* window = backend::WindowFromHandle(hwnd);
  if (window == nullptr) {
    return 0;
  }
  // Taken before the write so the caller gets the previous value. An index other than the two
  // style ones writes nothing: GWL_ID just returns the current identifier.
  const LONG old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    backend::SetStyleOf(*window, static_cast<DWORD>(value));
  } else if (index == GWL_EXSTYLE) {
    backend::SetExStyleOf(*window, static_cast<DWORD>(value));
  }
  return old;
}
