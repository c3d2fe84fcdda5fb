// What a screen reader follows of the dialog, from the events Qt itself sends. While a ReaderView
// exists Qt's accessibility is switched on, as a screen reader switches it on (Qt's own widgets
// send nothing otherwise, on the offscreen platform too), and every event that would reach the
// platform is recorded with the object it is about, resolved as the platform's bridge resolves
// it: an event with a child index is about that child of its object.
//
//   ReaderView reader;
//   Key(Qt::Key_Right);                               // in the month calendar
//   reader.Focus()->text(QAccessible::Value)          // "Monday 4 January 2027"
//   reader.StrayFocus()                               // focus events not about the keyboard's
//   focus
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace app_test {

class ReaderView {
 public:
  // One event as the reader received it.
  struct Event {
    QAccessible::Event type;
    QAccessible::Id about;  // the object the event is about, child resolved
    QAccessible::Role role;
    QString name;
    QString value;
    bool onFocusWidget;  // about the widget with the keyboard focus, or one of its children
    QString focusName;   // the name of that widget, for the failure message
  };

  ReaderView() {
    s_view = this;
    m_previous = QAccessible::installUpdateHandler(&Record);
    if (QPlatformAccessibility* platform = Platform()) {
      platform->setActive(true);
    }
  }
  ~ReaderView() {
    if (QPlatformAccessibility* platform = Platform()) {
      platform->setActive(false);
    }
    QAccessible::installUpdateHandler(m_previous);
    s_view = nullptr;
  }
  ReaderView(const ReaderView&) = delete;
  ReaderView& operator=(const ReaderView&) = delete;

  static bool Active() { return QAccessible::isActive(); }

  const std::vector<Event>& Events() const { return m_events; }
  void Clear() { m_events.clear(); }

  // Where the reader's focus is: the object of the last focus event; nullptr before any.
  QAccessibleInterface* Focus() const { return QAccessible::accessibleInterface(m_focus); }

  // The focus events since the last Clear that were about something other than the widget with
  // the keyboard focus, or a child of it, as "role name (focus on ...)".
  std::vector<std::string> StrayFocus() const {
    std::vector<std::string> stray;
    for (const Event& event : m_events) {
      if (event.type == QAccessible::Focus && !event.onFocusWidget) {
        stray.push_back(Describe(event));
      }
    }
    return stray;
  }

  // The events since the last Clear about a child of `widget` (a cell of a day grid), described.
  std::vector<std::string> AboutChildrenOf(QWidget* widget) const {
    std::vector<std::string> found;
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(widget);
    for (const Event& event : m_events) {
      QAccessibleInterface* about = QAccessible::accessibleInterface(event.about);
      if (about != nullptr && parent != nullptr && about != parent && about->parent() == parent) {
        found.push_back(Describe(event));
      }
    }
    return found;
  }

 private:
  static QPlatformAccessibility* Platform() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration != nullptr ? integration->accessibility() : nullptr;
  }

  static std::string Describe(const Event& event) {
    return "event " + std::to_string(static_cast<int>(event.type)) + " about role " +
           std::to_string(static_cast<int>(event.role)) + " \"" + event.name.toStdString() +
           "\" value \"" + event.value.toStdString() + "\" (keyboard focus on \"" +
           event.focusName.toStdString() + "\")";
  }

  static void Record(QAccessibleEvent* event) {
    if (s_view == nullptr) {
      return;
    }
    QAccessibleInterface* about = event->accessibleInterface();
    if (about == nullptr) {
      return;
    }
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* focused =
        focus != nullptr ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    const bool onFocus = focused != nullptr && (about == focused || about->parent() == focused);
    const Event seen{event->type(),
                     QAccessible::uniqueId(about),
                     about->role(),
                     about->text(QAccessible::Name),
                     about->text(QAccessible::Value),
                     onFocus,
                     focused != nullptr ? focused->text(QAccessible::Name) : QString()};
    s_view->m_events.push_back(seen);
    if (event->type() == QAccessible::Focus) {
      s_view->m_focus = seen.about;
    }
  }

  static inline ReaderView* s_view = nullptr;  // the one recording; tests run on one thread
  QAccessible::UpdateHandler m_previous = nullptr;
  std::vector<Event> m_events;
  QAccessible::Id m_focus = 0;
};

}  // namespace app_test
