// The library's side of a window: its widget, handle, styles, timers and default handling.
//
// One Window exists per dialog and per control while the window exists. It owns the library's own
// CWnd handle for a control (what GetDlgItem returns before DDX_Control attaches a member), knows
// which CWnd currently stands for it, and turns widget events into messages through that CWnd.
// UI thread only, except that the deliver function registered for its HWND may run on any thread
// and only queues.
#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/internal_messages.h"
#include "platform/ui/detail/wnd_binding.h"
#include "platform/ui/dialog_template.h"

class QTimer;
class QWidget;

namespace platform::ui::detail {

class DialogWindow;
class PostedQueue;

class Window {
 public:
  Window(DialogWindow* dialog, int id, DWORD style, DWORD exStyle);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND handle() const { return m_handle; }
  int id() const { return m_id; }
  DWORD style() const;  // WS_DISABLED and WS_VISIBLE follow the widget
  DWORD exStyle() const { return m_exStyle; }
  void SetStyle(DWORD style);
  void SetExStyle(DWORD exStyle) { m_exStyle = exStyle; }
  QWidget* widget() const { return m_widget; }
  DialogWindow* dialog() const { return m_dialog; }
  virtual bool IsDialog() const { return false; }
  virtual bool IsRadioButton() const { return false; }
  virtual bool IsGroupBox() const { return false; }
  // EnableWindow and IsWindowEnabled: the widget's enabled state, for most kinds.
  virtual void SetEnabled(bool enabled);
  virtual bool IsEnabled() const;

  // The CWnd whose table gets this window's messages: the attached member, else the library's own.
  CWnd* owner() const { return m_binding.owner(); }
  // Makes `wnd` stand for this window (DDX_Control, or the dialog object itself).
  void Attach(CWnd& wnd) { m_binding.Attach(wnd); }
  void Detach(CWnd& wnd) { m_binding.Detach(wnd); }
  WndBinding& binding() { return m_binding; }
  const WndBinding& binding() const { return m_binding; }
  // Every CWnd loses its handle; hooks from the widget stop calling back.
  void DetachAll();

  // Registers the handle; posted messages go into `queue` with this window as their target.
  void Register(const std::shared_ptr<PostedQueue>& queue);
  void Unregister();

  // Handles a message through the owner's table (as SendMessage does).
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // The library's default handling; kinds add their own messages.
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  virtual QString Text() const;
  virtual void SetText(const QString& text);
  // Called after SetStyle changed the style bits.
  virtual void StyleChanged(DWORD /*oldStyle*/) {}
  // The name a screen reader announces, as given or derived.
  QString AccessibleName() const;

  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);
  void StopTimers();

  HFONT fontHandle() const { return m_fontHandle; }
  CFont* fontMember() const { return m_fontMember; }
  void SetFontMember(CFont* font) { m_fontMember = font; }

 protected:
  // Takes `widget` (owned by the dialog's widget tree) as this window's widget.
  void SetWidget(QWidget* widget);
  // Remembers a connection from the widget so that DetachAll can cut it.
  void Track(const QMetaObject::Connection& connection) { m_connections.push_back(connection); }
  // Sets what DetachAll calls to silence widget hooks.
  void SetUnhook(std::function<void()> unhook) { m_unhook = std::move(unhook); }
  // Sends WM_COMMAND with `code` from this control to its dialog.
  void NotifyCommand(UINT code);
  // Sends WM_NOTIFY with `header` (code and the rest filled by the caller) to the dialog.
  LRESULT NotifyParent(NMHDR& header);

 private:
  DialogWindow* const m_dialog;
  const int m_id;
  DWORD m_style;
  DWORD m_exStyle;
  QWidget* m_widget = nullptr;
  HWND m_handle = nullptr;
  WndBinding m_binding;
  HFONT m_fontHandle = nullptr;
  CFont* m_fontMember = nullptr;
  std::map<UINT_PTR, std::unique_ptr<QTimer>> m_timers;
  std::vector<QMetaObject::Connection> m_connections;
  std::function<void()> m_unhook;
};

// Reads text as GetDlgItemInt does. Returns false for unreadable text or a value beyond 32 bits.
bool ParseInteger(const QString& text, bool allowSigned, long long& value);

}  // namespace platform::ui::detail
