// Message tables: one static table per class, binding messages and notifications to handlers.
//
// A class that handles messages declares its table and hands it out; the table's rows name the
// message (and for commands and notifications the code and the control identifier) and the
// member function that handles it:
//
//   class CMyDlg : public CDialog {
//    protected:
//     using MessageMap = platform::ui::MessageMap<CMyDlg, CDialog>;
//     static const MessageMap messageMap;
//     const platform::ui::MessageTable* GetMessageMap() const override { return &messageMap; }
//   };
//
//   const CMyDlg::MessageMap CMyDlg::messageMap = {
//       OnMessage(WM_ALARM_NOTIFY, &CMyDlg::OnAlarmNotify),  // LRESULT (WPARAM, LPARAM)
//       OnTimerMessage(&CMyDlg::OnTimer),                    // void (UINT_PTR id)
//       OnVScrollMessage(&CMyDlg::OnVScroll),                // void (UINT code, UINT pos, CWnd*)
//       OnDestroyMessage(&CMyDlg::OnDestroy),                // void ()
//       OnCommand(BN_CLICKED, IDC_SET_ALARM, &CMyDlg::OnSetAlarm),     // void ()
//       OnNotify(DTN_DATETIMECHANGE, IDC_UNTIL_DATE, &CMyDlg::OnDate), // void (NMHDR*, LRESULT*)
//   };
//
// Every message a window gets goes through its class's table, then the base classes' tables;
// the first row that matches runs its handler. A message no row matches gets the library's
// default handling (for a dialog: WM_CLOSE and IDCANCEL end it, IDOK ends it with IDOK).
// Commands no window row handles go on to the application object's table. Handlers run on the
// UI thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ui/messages.h"

class CCmdTarget;
class CWnd;

namespace platform::ui {

// One row of a table: what it matches and the function that calls the member handler.
struct MessageEntry {
  UINT message;  // WM_COMMAND and WM_NOTIFY rows also match `code` and `id`
  UINT code;     // notification code (BN_CLICKED, EN_KILLFOCUS, DTN_DATETIMECHANGE)
  UINT id;       // control or command identifier
  std::function<LRESULT(CCmdTarget& target, WPARAM wParam, LPARAM lParam)> call;
};

// A class's rows in order, and the table of its base class, searched next.
class MessageTable {
 public:
  MessageTable(const MessageTable* base, std::initializer_list<MessageEntry> entries)
      : m_base(base), m_entries(entries) {}
  MessageTable(const MessageTable&) = delete;
  MessageTable& operator=(const MessageTable&) = delete;

  // The first row that matches, in this table and then in its bases'; nullptr if none does.
  const MessageEntry* Find(UINT message, UINT code, UINT id) const;

 private:
  const MessageTable* m_base;
  std::vector<MessageEntry> m_entries;
};

// The table of class `T`, chained to the table of its base class `Base`.
template <class T, class Base>
class MessageMap : public MessageTable {
 public:
  MessageMap(std::initializer_list<MessageEntry> entries)  // NOLINT: written as a braced list
      : MessageTable(Base::GetThisMessageMap(), entries) {}
};

}  // namespace platform::ui

// The root of everything that has a message table: windows and the application object.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // The table of the object's most derived class that declares one.
  virtual const platform::ui::MessageTable* GetMessageMap() const { return GetThisMessageMap(); }
  static const platform::ui::MessageTable* GetThisMessageMap();

  // Routes WM_COMMAND's (`code`, `id`) through the tables; returns true if a row handled it.
  bool RouteCommand(UINT code, UINT id);
};

// Row builders. `T` is deduced from the handler, so base-class handlers fit too
// (OnCommand(ID_HELP, &CWinApp::OnHelp)).
template <class T>
platform::ui::MessageEntry OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
  return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
            return (static_cast<T&>(t).*handler)(w, l);
          }};
}

template <class T>
platform::ui::MessageEntry OnTimerMessage(void (T::*handler)(UINT_PTR)) {
  return {WM_TIMER, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM) -> LRESULT {
            (static_cast<T&>(t).*handler)(static_cast<UINT_PTR>(w));
            return 0;
          }};
}

namespace platform::ui::detail {
// The window of a WM_VSCROLL's lParam (an HWND) as the dialog's CWnd of that control.
CWnd* WindowFromScrollParam(CCmdTarget& target, LPARAM lParam);
}  // namespace platform::ui::detail

template <class T>
platform::ui::MessageEntry OnVScrollMessage(void (T::*handler)(UINT, UINT, CWnd*)) {
  return {WM_VSCROLL, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T&>(t).*handler)(LOWORD(w),
                                          static_cast<UINT>(static_cast<SHORT>(HIWORD(w))),
                                          platform::ui::detail::WindowFromScrollParam(t, l));
            return 0;
          }};
}

namespace platform::ui::detail {
// A row for `message` whose handler takes no parameters and whose result is 0.
template <class T>
platform::ui::MessageEntry OnPlainMessage(UINT message, void (T::*handler)()) {
  return {message, 0, 0, [handler](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T&>(t).*handler)();
            return 0;
          }};
}
}  // namespace platform::ui::detail

template <class T>
platform::ui::MessageEntry OnDestroyMessage(void (T::*handler)()) {
  return platform::ui::detail::OnPlainMessage(WM_DESTROY, handler);
}

template <class T>
platform::ui::MessageEntry OnPaintMessage(void (T::*handler)()) {
  return platform::ui::detail::OnPlainMessage(WM_PAINT, handler);
}

template <class T>
platform::ui::MessageEntry OnQueryDragIconMessage(HCURSOR (T::*handler)()) {
  return {WM_QUERYDRAGICON, 0, 0, [handler](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
            return reinterpret_cast<LRESULT>((static_cast<T&>(t).*handler)());
          }};
}

// A command with a notification code from control `id`: OnCommand(BN_CLICKED, IDC_ABORT, ...).
template <class T>
platform::ui::MessageEntry OnCommand(UINT code, int id, void (T::*handler)()) {
  return {WM_COMMAND, code, static_cast<UINT>(id), [handler](CCmdTarget& t, WPARAM, LPARAM) {
            (static_cast<T&>(t).*handler)();
            return LRESULT{0};
          }};
}

// A menu or accelerator command (code 0): OnCommand(ID_HELP, &CWinApp::OnHelp).
template <class T>
platform::ui::MessageEntry OnCommand(UINT id, void (T::*handler)()) {
  return OnCommand(0, static_cast<int>(id), handler);
}

// A WM_NOTIFY from control `id` with notification `code`; the handler gets the record's header
// and the notification's result to fill.
template <class T>
platform::ui::MessageEntry OnNotify(UINT code, int id, void (T::*handler)(NMHDR*, LRESULT*)) {
  return {WM_NOTIFY, code, static_cast<UINT>(id), [handler](CCmdTarget& t, WPARAM, LPARAM l) {
            LRESULT result = 0;
            (static_cast<T&>(t).*handler)(reinterpret_cast<NMHDR*>(l), &result);
            return result;
          }};
}
