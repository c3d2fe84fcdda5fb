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

#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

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

  // The window behind a CWnd, nullptr while it has none.
  static Window* Of(const CWnd& wnd) { return wnd.window_; }

  HWND handle() const { return handle_; }
  int id() const { return id_; }
  DWORD style() const;  // WS_DISABLED and WS_VISIBLE follow the widget
  DWORD exStyle() const { return exStyle_; }
  void SetStyle(DWORD style);
  void SetExStyle(DWORD exStyle) { exStyle_ = exStyle; }
  QWidget* widget() const { return widget_; }
  DialogWindow* dialog() const { return dialog_; }
  virtual bool IsDialog() const { return false; }
  virtual bool IsRadioButton() const { return false; }

  // The CWnd whose table gets this window's messages: the attached member, else the library's own.
  CWnd* owner() const;
  // Makes `wnd` stand for this window (DDX_Control, or the dialog object itself).
  void Attach(CWnd& wnd);
  void Detach(CWnd& wnd);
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

  HFONT fontHandle() const { return fontHandle_; }
  CFont* fontMember() const { return fontMember_; }
  void SetFontMember(CFont* font) { fontMember_ = font; }

 protected:
  // Takes `widget` (owned by the dialog's widget tree) as this window's widget.
  void SetWidget(QWidget* widget);
  // Remembers a connection from the widget so that DetachAll can cut it.
  void Track(const QMetaObject::Connection& connection) { connections_.push_back(connection); }
  // Sets what DetachAll calls to silence widget hooks.
  void SetUnhook(std::function<void()> unhook) { unhook_ = std::move(unhook); }
  // Sends WM_COMMAND with `code` from this control to its dialog.
  void NotifyCommand(UINT code);
  // Sends WM_NOTIFY with `header` (code and the rest filled by the caller) to the dialog.
  LRESULT NotifyParent(NMHDR& header);

 private:
  DialogWindow* const dialog_;
  const int id_;
  DWORD style_;
  DWORD exStyle_;
  QWidget* widget_ = nullptr;
  HWND handle_ = nullptr;
  std::unique_ptr<CWnd> ownHandle_;  // controls only
  CWnd* attached_ = nullptr;
  HFONT fontHandle_ = nullptr;
  CFont* fontMember_ = nullptr;
  std::map<UINT_PTR, std::unique_ptr<QTimer>> timers_;
  std::vector<QMetaObject::Connection> connections_;
  std::function<void()> unhook_;
};

// The window registered under `hwnd`, or nullptr.
Window* WindowFromHandle(HWND hwnd);
// Reads text as GetDlgItemInt does. Returns false for unreadable text or a value beyond 32 bits.
bool ParseInteger(const QString& text, bool allowSigned, long long& value);
// Rounded a * b / c, halves away from zero.
int MulDiv(int a, int b, int c);

}  // namespace platform::ui::detail
