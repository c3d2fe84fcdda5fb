/*
 * Gives a dialog or control its message behaviour on top of a Qt widget. Register ties the window
 * to a handle whose posted messages go to a queue, while Send passes a message straight to the
 * CWnd that currently owns the window. Notifications and timer ticks take the Send path too, and
 * DefaultProc holds the default handling of text and font messages. DetachAll cuts the ways back
 * from the widget and the timers, and the destructor runs it before giving up the handle.
 */
#include "platform/ui/detail/qt/window.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>
#include <limits>

#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/gdi_internal.h"
#include "platform/ui/detail/qt/posted_queue.h"
#include "platform/ui/detail/window_handles.h"

namespace platform::ui::detail {

bool ParseInteger(const QString& text, bool allowSigned, long long& value) {
  // The array must outlive the call, since the string view only points into it.
  const QByteArray utf8 = text.toUtf8();
  return ParseInteger(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                      allowSigned, value);
}

Window::Window(DialogWindow* dialog, int id, DWORD style, DWORD exStyle)
    : m_dialog(dialog),
      m_id(id),
      m_style(style),
      m_exStyle(exStyle),
      m_binding(this, dialog != nullptr, nullptr) {}

Window::~Window() {
  DetachAll();
  Unregister();
}

void Window::SetWidget(QWidget* widget) {
  m_widget = widget;
}

void Window::SetEnabled(bool enabled) {
  if (m_widget != nullptr) {
    m_widget->setEnabled(enabled);
  }
}

bool Window::IsEnabled() const {
  return m_widget != nullptr && m_widget->isEnabled();
}

// The stored enabled and visible bits may be stale, so both are rebuilt from the widget. isHidden
// is used rather than isVisible so that a control not explicitly hidden counts as visible even
// before its dialog is shown.
DWORD Window::style() const {
  DWORD style = m_style & ~(WS_DISABLED | WS_VISIBLE);
  if (m_widget != nullptr) {
    style |= IsEnabled() ? 0 : WS_DISABLED;
    style |= m_widget->isHidden() ? 0 : WS_VISIBLE;
  }
  return style;
}

// StyleChanged receives the raw stored bits, whose WS_DISABLED and WS_VISIBLE may differ from what
// style() reported.
void Window::SetStyle(DWORD style) {
  const DWORD old = m_style;
  m_style = style;
  SetEnabled((style & WS_DISABLED) == 0);
  StyleChanged(old);
}

void Window::DetachAll() {
  for (const QMetaObject::Connection& connection : m_connections) {
    QObject::disconnect(connection);
  }
  m_connections.clear();
  if (m_unhook) {
    m_unhook();
    // Cleared after use because DetachAll may run again, at the latest from the destructor.
    m_unhook = nullptr;
  }
  StopTimers();
  m_binding.DetachAll();
}

void Window::Register(const std::shared_ptr<PostedQueue>& queue) {
  Unregister();
  // The lambda shares ownership of the queue, so a post still finds it while the handle is
  // registered. The window pointer is only handed on as the target.
  m_handle = platform::RegisterWindow([queue, target = this](UINT message, WPARAM w, LPARAM l) {
    return queue->Post(target, message, w, l);
  });
  RegisterHandle(m_handle, this);
  m_binding.Rebind(m_handle);
}

void Window::Unregister() {
  if (m_handle == nullptr) {
    return;
  }
  platform::UnregisterWindow(m_handle);
  UnregisterHandle(m_handle);
  m_handle = nullptr;
  m_binding.SetHandle(nullptr);
}

// Without an owner the result is 0 and DefaultProc is not tried.
LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* target = owner();
  return target != nullptr ? DispatchToWnd(*target, message, wParam, lParam) : 0;
}

void Window::NotifyCommand(UINT code) {
  // The id goes in the low word and the code in the high: id 5 with code 2 gives 0x00020005.
  if (m_dialog != nullptr) {
    m_dialog->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_id), static_cast<WORD>(code)),
                   reinterpret_cast<LPARAM>(m_handle));
  }
}

LRESULT Window::NotifyParent(NMHDR& header) {
  header.hwndFrom = m_handle;
  header.idFrom = static_cast<UINT_PTR>(m_id);
  return m_dialog != nullptr ? m_dialog->Send(WM_NOTIFY, static_cast<WPARAM>(m_id),
                                              reinterpret_cast<LPARAM>(&header))
                             : 0;
}

QString Window::Text() const {
  return m_widget != nullptr ? m_widget->windowTitle() : QString();
}

void Window::SetText(const QString& text) {
  if (m_widget != nullptr) {
    m_widget->setWindowTitle(text);
  }
}

QString Window::AccessibleName() const {
  if (m_widget == nullptr) {
    return {};
  }
  if (!m_widget->accessibleName().isEmpty()) {
    return m_widget->accessibleName();
  }
  QString text = Text();
  // The accelerator mark is not spoken: "&Width" becomes "Width".
  return text.remove(u'&');
}

LRESULT Window::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      SetText(QString::fromUtf8(lParam != 0 ? reinterpret_cast<LPCTSTR>(lParam) : ""));
      return TRUE;
    case WM_SETFONT: {
      const auto font = reinterpret_cast<HFONT>(wParam);
      const QFont* qfont = FontFromHandle(font);
      m_fontHandle = qfont != nullptr ? font : nullptr;
      if (m_widget != nullptr) {
        // No font (or a released one): back to the dialog's font, never a group box's.
        QFont font = qfont != nullptr ? *qfont : QFont();
        if (qfont == nullptr && m_dialog != nullptr && m_dialog->widget() != nullptr) {
          font = m_dialog->widget()->font();
          // Marks every property as set explicitly; otherwise the widget would fill the unset ones
          // from its parent, which may be a group box with its own font.
          font.setResolveMask(QFont::AllPropertiesResolved);
        }
        m_widget->setFont(font);
        if (lParam != 0) {
          m_widget->update();
        }
      }
      return 0;
    }
    default:
      return 0;
  }
}

// A known id reuses its timer, which restarts with the new interval.
UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
  std::unique_ptr<QTimer>& timer = m_timers[id];
  if (timer == nullptr) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                     [this, id] { Send(WM_TIMER, static_cast<WPARAM>(id), 0); });
  }
  // QTimer takes an int, so larger values are capped at 2147483647 instead of turning negative.
  timer->start(static_cast<int>(std::min<UINT>(elapseMs, std::numeric_limits<int>::max())));
  return id != 0 ? id : 1;
}

// Returns FALSE for an unknown id and for a timer that is already stopped.
BOOL Window::KillTimer(UINT_PTR id) {
  const auto it = m_timers.find(id);
  if (it == m_timers.end() || !it->second->isActive()) {
    return FALSE;
  }
  // Stopped, not deleted: KillTimer may run inside this timer's own handler.
  it->second->stop();
  return TRUE;
}

void Window::StopTimers() {
  for (auto& [id, timer] : m_timers) {
    timer->stop();
  }
}

}  // namespace platform::ui::detail
