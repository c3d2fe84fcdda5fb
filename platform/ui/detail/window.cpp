/*
 * Connects a Qt widget with the handle, style bits, timers and messages that dialog code expects
 * of a window. Send passes a message straight to the WindowProc of the window's CWnd, the attached
 * member if there is one and else the window's own, and DefaultProc answers the text and font
 * messages from the widget. Register creates the handle and enters it in a map for this thread,
 * through which WindowFromHandle finds the window. Before a window goes away its callbacks are cut
 * first and its handle is given up after them, as the destructor does.
 */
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
  // Multiplies in 64 bits and, for a positive c, rounds halves away from zero: 7 * 1 / 2 gives (7
  // + 1) / 2 = 4 and -7 * 1 / 2 gives -4. c must not be zero.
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
  // Empty text and a sign on its own are not numbers.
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
    // Tested after each digit, so that a long run of digits stops here well before the 64-bit
    // value could overflow.
    if (magnitude > 0xFFFF'FFFFLL) {
      return false;
    }
  }
  // Stored before the range test, so value may have changed even when the result is false.
  // 3000000000 passes as an unsigned number and fails as a signed one.
  value = negative ? -magnitude : magnitude;
  const long long low = allowSigned ? std::numeric_limits<std::int32_t>::min() : 0;
  const long long high = allowSigned ? std::numeric_limits<std::int32_t>::max() : 0xFFFF'FFFFLL;
  return value >= low && value <= high;
}

Window::Window(DialogWindow* dialog, int id, DWORD style, DWORD exStyle)
    : m_dialog(dialog), m_id(id), m_style(style), m_exStyle(exStyle) {
  // A window without a dialog gets no CWnd of its own; until one is attached, Send returns 0. The
  // handle is still null at this point, and Register fills it in later.
  if (dialog != nullptr) {
    m_ownHandle = std::make_unique<CWnd>();
    Attach(*m_ownHandle);
  }
}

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

DWORD Window::style() const {
  // The two state bits come from the widget, which may have changed since m_style was set.
  // isHidden is the control's own state, so a control shown inside a hidden dialog still counts as
  // visible.
  DWORD style = m_style & ~(WS_DISABLED | WS_VISIBLE);
  if (m_widget != nullptr) {
    style |= IsEnabled() ? 0 : WS_DISABLED;
    style |= m_widget->isHidden() ? 0 : WS_VISIBLE;
  }
  return style;
}

void Window::SetStyle(DWORD style) {
  const DWORD old = m_style;
  m_style = style;
  SetEnabled((style & WS_DISABLED) == 0);
  // Called last, with the earlier bits, so that an override can compare them with the new style
  // already in place.
  StyleChanged(old);
}

CWnd* Window::owner() const {
  return m_attached != nullptr ? m_attached : m_ownHandle.get();
}

void Window::Attach(CWnd& wnd) {
  // A CWnd belongs to one window at a time: one that is bound already is left as it is, and a
  // second member is turned away below.
  if (wnd.m_window != nullptr) {
    return;
  }
  // The library's own handle always refers to the window; one member may take over its
  // messages, as with subclassing.
  if (&wnd != m_ownHandle.get()) {
    if (m_attached != nullptr) {
      return;
    }
    m_attached = &wnd;
  }
  wnd.m_window = this;
  wnd.m_hWnd = m_handle;
}

void Window::Detach(CWnd& wnd) {
  if (wnd.m_window != this) {
    return;
  }
  wnd.m_window = nullptr;
  wnd.m_hWnd = nullptr;
  // With the member gone, owner() falls back to the window's own CWnd, which takes the messages
  // again.
  if (m_attached == &wnd) {
    m_attached = nullptr;
  }
}

// Signals and widget hooks are cut before the CWnds are released, so that no callback meets a
// half-detached window. Each step clears what it has undone, so the destructor can run this again.
void Window::DetachAll() {
  for (const QMetaObject::Connection& connection : m_connections) {
    QObject::disconnect(connection);
  }
  m_connections.clear();
  if (m_unhook) {
    m_unhook();
    m_unhook = nullptr;
  }
  StopTimers();
  if (m_attached != nullptr) {
    Detach(*m_attached);
  }
  if (m_ownHandle != nullptr) {
    Detach(*m_ownHandle);
  }
}

void Window::Register(const std::shared_ptr<PostedQueue>& queue) {
  Unregister();
  // The callback shares ownership of the queue but holds the window as a plain pointer, so the
  // handle must be unregistered before the window is destroyed.
  m_handle = platform::RegisterWindow([queue, target = this](UINT message, WPARAM w, LPARAM l) {
    return queue->Post(target, message, w, l);
  });
  Handles()[m_handle] = this;
  if (m_ownHandle != nullptr && m_ownHandle->m_window == this) {
    m_ownHandle->m_hWnd = m_handle;
  }
  if (m_attached != nullptr) {
    m_attached->m_hWnd = m_handle;
  }
}

void Window::Unregister() {
  // Makes a repeated call harmless; Register relies on this when it drops an earlier handle first.
  if (m_handle == nullptr) {
    return;
  }
  platform::UnregisterWindow(m_handle);
  Handles().erase(m_handle);
  m_handle = nullptr;
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* target = owner();
  return target != nullptr ? target->WindowProc(message, wParam, lParam) : 0;
}

void Window::NotifyCommand(UINT code) {
  if (m_dialog != nullptr) {
    // The control's id goes in the low word and the notification code in the high word, each cut
    // to 16 bits.
    m_dialog->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_id), static_cast<WORD>(code)),
                   reinterpret_cast<LPARAM>(m_handle));
  }
}

LRESULT Window::NotifyParent(NMHDR& header) {
  // The sender's fields are filled in here, so a caller sets only the code and its own data. The
  // dialog's answer is returned.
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
  // A name set on the widget wins. Otherwise the caption serves, without the mnemonic mark: &Name
  // is read as Name.
  if (!m_widget->accessibleName().isEmpty()) {
    return m_widget->accessibleName();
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
      // wParam counts the terminator too: with room for 4, Hello is stored as Hel plus the zero,
      // and 3 is returned.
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
      // A handle that no longer yields a font is not kept, so WM_GETFONT then returns null.
      m_fontHandle = qfont != nullptr ? font : nullptr;
      if (m_widget != nullptr) {
        // No font (or a released one): back to the dialog's font, never a group box's.
        QFont font = qfont != nullptr ? *qfont : QFont();
        if (qfont == nullptr && m_dialog != nullptr && m_dialog->widget() != nullptr) {
          font = m_dialog->widget()->font();
          // Marks each property as set explicitly, which keeps the font of an enclosing group box
          // from showing through.
          font.setResolveMask(QFont::AllPropertiesResolved);
        }
        m_widget->setFont(font);
        if (lParam != 0) {
          m_widget->update();
        }
      }
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_fontHandle);
    default:
      return 0;
  }
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
  // Setting an id that exists reuses its QTimer, and the start below begins anew with the new
  // interval.
  std::unique_ptr<QTimer>& timer = m_timers[id];
  if (timer == nullptr) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                     [this, id] { Send(WM_TIMER, static_cast<WPARAM>(id), 0); });
  }
  // QTimer takes an int, so a longer interval is held at the largest int instead of turning
  // negative.
  timer->start(static_cast<int>(std::min<UINT>(elapseMs, std::numeric_limits<int>::max())));
  return id != 0 ? id : 1;
}

BOOL Window::KillTimer(UINT_PTR id) {
  const auto it = m_timers.find(id);
  // A stopped timer stays in the map, so killing it a second time has to be told by its inactive
  // state.
  if (it == m_timers.end() || !it->second->isActive()) {
    return FALSE;
  }
  // Stopped, not deleted: KillTimer may run inside this timer's own handler.
  it->second->stop();
  return TRUE;
}

void Window::StopTimers() {
  for (auto& [id, timer] : m_timers) {
    // Stopped and kept, because this too may run from inside a timer's handler.
    timer->stop();
  }
}

}  // namespace platform::ui::detail
