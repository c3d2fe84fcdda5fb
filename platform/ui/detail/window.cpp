#include "platform/ui/detail/window.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/gdi_internal.h"
#include "platform/ui/detail/posted_queue.h"
#include "platform/ui/gdi.h"

namespace platform::ui::detail {
namespace {

// Handles of this thread's windows; UI thread only.
std::unordered_map<HWND, Window*>& Handles() {
  static std::unordered_map<HWND, Window*> handles;
  return handles;
}

}  // namespace

Window* WindowFromHandle(HWND hwnd) {
  const auto it = Handles().find(hwnd);
  return it != Handles().end() ? it->second : nullptr;
}

int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

bool ParseInteger(const QString& text, bool allowSigned, long long& value) {
  const QString trimmed = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == u'-' || trimmed[i] == u'+')) {
    negative = trimmed[i] == u'-';
    if (negative && !allowSigned) {
      return false;
    }
    ++i;
  }
  if (i == trimmed.size()) {
    return false;
  }
  long long magnitude = 0;
  for (; i < trimmed.size(); ++i) {
    const char16_t c = trimmed[i].unicode();
    if (c < u'0' || c > u'9') {
      return false;
    }
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > 0xFFFF'FFFFLL) {
      return false;
    }
  }
  value = negative ? -magnitude : magnitude;
  const long long low = allowSigned ? std::numeric_limits<std::int32_t>::min() : 0;
  const long long high = allowSigned ? std::numeric_limits<std::int32_t>::max() : 0xFFFF'FFFFLL;
  return value >= low && value <= high;
}

Window::Window(DialogWindow* dialog, int id, DWORD style, DWORD exStyle)
    : dialog_(dialog), id_(id), style_(style), exStyle_(exStyle) {
  if (dialog != nullptr) {
    ownHandle_ = std::make_unique<CWnd>();
    Attach(*ownHandle_);
  }
}

Window::~Window() {
  DetachAll();
  Unregister();
}

void Window::SetWidget(QWidget* widget) {
  widget_ = widget;
}

DWORD Window::style() const {
  DWORD style = style_ & ~(WS_DISABLED | WS_VISIBLE);
  if (widget_ != nullptr) {
    style |= widget_->isEnabled() ? 0 : WS_DISABLED;
    style |= widget_->isHidden() ? 0 : WS_VISIBLE;
  }
  return style;
}

void Window::SetStyle(DWORD style) {
  const DWORD old = style_;
  style_ = style;
  if (widget_ != nullptr) {
    widget_->setEnabled((style & WS_DISABLED) == 0);
  }
  StyleChanged(old);
}

CWnd* Window::owner() const {
  return attached_ != nullptr ? attached_ : ownHandle_.get();
}

void Window::Attach(CWnd& wnd) {
  if (wnd.window_ != nullptr) {
    return;
  }
  // The library's own handle always refers to the window; one member may take over its
  // messages, as with subclassing.
  if (&wnd != ownHandle_.get()) {
    if (attached_ != nullptr) {
      return;
    }
    attached_ = &wnd;
  }
  wnd.window_ = this;
  wnd.m_hWnd = handle_;
}

void Window::Detach(CWnd& wnd) {
  if (wnd.window_ != this) {
    return;
  }
  wnd.window_ = nullptr;
  wnd.m_hWnd = nullptr;
  if (attached_ == &wnd) {
    attached_ = nullptr;
  }
}

void Window::DetachAll() {
  for (const QMetaObject::Connection& connection : connections_) {
    QObject::disconnect(connection);
  }
  connections_.clear();
  if (unhook_) {
    unhook_();
    unhook_ = nullptr;
  }
  StopTimers();
  if (attached_ != nullptr) {
    Detach(*attached_);
  }
  if (ownHandle_ != nullptr) {
    Detach(*ownHandle_);
  }
}

void Window::Register(const std::shared_ptr<PostedQueue>& queue) {
  Unregister();
  handle_ = platform::RegisterWindow([queue, target = this](UINT message, WPARAM w, LPARAM l) {
    return queue->Post(target, message, w, l);
  });
  Handles()[handle_] = this;
  if (ownHandle_ != nullptr && ownHandle_->window_ == this) {
    ownHandle_->m_hWnd = handle_;
  }
  if (attached_ != nullptr) {
    attached_->m_hWnd = handle_;
  }
}

void Window::Unregister() {
  if (handle_ == nullptr) {
    return;
  }
  platform::UnregisterWindow(handle_);
  Handles().erase(handle_);
  handle_ = nullptr;
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* target = owner();
  return target != nullptr ? target->WindowProc(message, wParam, lParam) : 0;
}

void Window::NotifyCommand(UINT code) {
  if (dialog_ != nullptr) {
    dialog_->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id_), static_cast<WORD>(code)),
                  reinterpret_cast<LPARAM>(handle_));
  }
}

LRESULT Window::NotifyParent(NMHDR& header) {
  header.hwndFrom = handle_;
  header.idFrom = static_cast<UINT_PTR>(id_);
  return dialog_ != nullptr
             ? dialog_->Send(WM_NOTIFY, static_cast<WPARAM>(id_), reinterpret_cast<LPARAM>(&header))
             : 0;
}

QString Window::Text() const {
  return widget_ != nullptr ? widget_->windowTitle() : QString();
}

void Window::SetText(const QString& text) {
  if (widget_ != nullptr) {
    widget_->setWindowTitle(text);
  }
}

QString Window::AccessibleName() const {
  if (widget_ == nullptr) {
    return {};
  }
  if (!widget_->accessibleName().isEmpty()) {
    return widget_->accessibleName();
  }
  QString text = Text();
  return text.remove(u'&');
}

LRESULT Window::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      SetText(QString::fromUtf8(lParam != 0 ? reinterpret_cast<LPCTSTR>(lParam) : ""));
      return TRUE;
    case WM_GETTEXT: {
      const QByteArray text = Text().toUtf8();
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) {
        return 0;
      }
      const std::size_t length = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.constData(), length);
      buffer[length] = '\0';
      return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Text().toUtf8().size());
    case WM_SETFONT: {
      const auto font = reinterpret_cast<HFONT>(wParam);
      const QFont* qfont = FontFromHandle(font);
      fontHandle_ = qfont != nullptr ? font : nullptr;
      if (widget_ != nullptr) {
        // No font (or a released one): back to the dialog's font.
        widget_->setFont(qfont != nullptr ? *qfont : QFont());
        if (lParam != 0) {
          widget_->update();
        }
      }
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(fontHandle_);
    default:
      return 0;
  }
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
  std::unique_ptr<QTimer>& timer = timers_[id];
  if (timer == nullptr) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                     [this, id] { Send(WM_TIMER, static_cast<WPARAM>(id), 0); });
  }
  timer->start(static_cast<int>(std::min<UINT>(elapseMs, std::numeric_limits<int>::max())));
  return id != 0 ? id : 1;
}

BOOL Window::KillTimer(UINT_PTR id) {
  const auto it = timers_.find(id);
  if (it == timers_.end() || !it->second->isActive()) {
    return FALSE;
  }
  // Stopped, not deleted: KillTimer may run inside this timer's own handler.
  it->second->stop();
  return TRUE;
}

void Window::StopTimers() {
  for (auto& [id, timer] : timers_) {
    timer->stop();
  }
}

}  // namespace platform::ui::detail
