// CWnd: a window — a dialog or one of its controls — as the dialog code sees it.
//
// A CWnd is a thin handle: the window itself (its widget, text, state) lives in the library.
// A dialog's CWnd is the dialog object; a control's CWnd is either the dialog's own handle for
// that control (`GetDlgItem`) or a member that `DDX_Control` attached to it. While a window
// exists it has an `HWND` (on Qt one the library registers in the kernel's window registry, on
// Windows the platform's own), so any thread may `PostMessage` to it; the message is handled later
// on the UI thread, through the window's message table, at most one posted message per turn of the
// event loop and after input that is already waiting, so that a flood of posted messages cannot
// starve a click. A window's queue holds at most `platform::ui::kPostedMessageLimit` messages;
// posting to a full queue fails, and messages still queued when the window is destroyed are
// dropped. On Windows the platform's queue of the UI thread holds them, with the platform's limit
// (10,000 a thread; Wine keeps none), and every loop of the library takes waiting input, a due
// timer and painting before them.
//
// Everything here must be called on the UI thread, except the global `PostMessage` (kernel).
//
//   GetDlgItem(IDC_COUNT)->SetWindowText("7");
//   GetDlgItemInt(IDC_COUNT, nullptr, TRUE)        // 7
//   SetDlgItemText(IDC_COUNT, "-12");  GetDlgItemInt(IDC_COUNT)   // (UINT)-12, as int -12
//   SetDlgItemText(IDC_COUNT, "x");    GetDlgItemInt(IDC_COUNT)   // 0
//   SetTimer(0, 100);   // WM_TIMER with wParam 0 every 100 ms, through the table
#pragma once

#include "platform/ui/cstring.h"
#include "platform/ui/message_map.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

class CDataExchange;
class CFont;

namespace platform::ui {
namespace detail {
class Window;
void BindWnd(CWnd& wnd, Window* window, HWND hwnd);
Window* WindowOf(const CWnd& wnd);
}  // namespace detail
}  // namespace platform::ui

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;  // a top-level window still open is destroyed; a control is detached

  // The registered handle while the window exists, else nullptr.
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // --- Messages -------------------------------------------------------------------------------
  // Handles a message at once, through the table (and the default handling). Returns its result.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Queues a message for this window (see the overview). Returns 1, or 0 when refused.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendDlgItemMessageA(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(id, message, wParam, lParam);
  }

  // --- Text, numbers, check marks -------------------------------------------------------------
  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, CString& text) const;  // returns the length
  // Reads control `id`'s text as a decimal integer: optional blanks, an optional minus sign when
  // `bSigned`, digits; nothing after them but blanks. Unreadable text, an unknown control or a
  // value outside 32 bits gives 0 and *pTranslated = 0; else *pTranslated = 1.
  //   "42" -> 42, " -7 " -> (UINT)-7 (signed), "-7" unsigned -> 0, "12a" -> 0, "" -> 0
  UINT GetDlgItemInt(int id, BOOL* pTranslated = nullptr, BOOL bSigned = TRUE) const;
  // BST_CHECKED (1) or BST_UNCHECKED (0); 0 for a control that is not a check box or radio.
  UINT IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, UINT check);

  // --- Controls, state, look ------------------------------------------------------------------
  CWnd* GetDlgItem(int id) const;  // nullptr if the window has no control `id`
  int GetDlgCtrlID() const;        // the control's identifier; 0 for a dialog
  // Enables or disables the window; returns nonzero if it was disabled before.
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  DWORD GetStyle() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;  // the font given with SetFont, or nullptr for the dialog's own
  HICON SetIcon(HICON icon, BOOL bigIcon);  // returns the icon it had
  HICON GetIcon(BOOL bigIcon) const;

  // --- Timers ---------------------------------------------------------------------------------
  // Starts (or restarts) window timer `id`: WM_TIMER with wParam `id` every `elapseMs` ms until
  // KillTimer or the window's destruction. No timer procedure is supported (pass nullptr).
  // Returns `id`, or 1 for id 0; 0 when the window does not exist.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* timerProc = nullptr);
  BOOL KillTimer(UINT_PTR id);  // 1 if the timer ran, else 0

  // --- Data exchange and life -----------------------------------------------------------------
  // Runs DoDataExchange: FALSE member to control, TRUE control to member. Returns 1.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);
  // Destroys a dialog's window: WM_DESTROY through the table, timers stopped, posted messages
  // dropped, members detached, handles unregistered. Called from one of the dialog's own
  // handlers, the widgets go at the event loop's next turn. Returns 1, or 0 if there was no
  // window. Controls live as long as their dialog: for a control it does nothing and returns 0.
  virtual BOOL DestroyWindow();

  // --- Default handlers, for the tables of derived classes ------------------------------------
  void OnDestroy();           // the base destroy handling
  void OnPaint();             // the default painting
  HCURSOR OnQueryDragIcon();  // the window's big icon
  // The default handling of the message now being handled.
  LRESULT Default();

  const platform::ui::MessageTable* GetMessageMap() const override { return GetThisMessageMap(); }
  static const platform::ui::MessageTable* GetThisMessageMap();

  // Handles one message: the table rows first, then DefWindowProc. Overridable.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The library's default handling of a message.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend void platform::ui::detail::BindWnd(CWnd& wnd, platform::ui::detail::Window* window,
                                            HWND hwnd);
  friend platform::ui::detail::Window* platform::ui::detail::WindowOf(const CWnd& wnd);
  // The backend's window behind this handle, nullptr while there is none.
  platform::ui::detail::Window* m_window = nullptr;

  // Looks `message` up in the tables; sets `handled`.
  LRESULT DispatchThroughTable(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const CurrentMessage* m_current = nullptr;  // the message being handled, for Default()
};

// The same services by handle, for code that holds an HWND.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(hwnd, message, wParam, lParam);
}
// Reads GWL_STYLE, GWL_EXSTYLE or GWL_ID; 0 for an unknown handle.
LONG GetWindowLong(HWND hwnd, int index);
inline LONG GetWindowLongA(HWND hwnd, int index) {
  return GetWindowLong(hwnd, index);
}
// Writes GWL_STYLE or GWL_EXSTYLE and returns the old value. A date-time picker takes a new
// DTS_ format at once (DTS_TIMEFORMAT: HH:mm:ss). 0 for an unknown handle.
LONG SetWindowLong(HWND hwnd, int index, LONG value);
inline LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return SetWindowLong(hwnd, index, value);
}
