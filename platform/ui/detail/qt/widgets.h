// What several windows of the Qt backend share in watching their widgets: an event hook, which a
// window installs where it needs a widget's events but does not make the widget (a calendar's
// day grid, a drop-down) or where a hook is simpler than a subclass. UI thread only.
#pragma once

#include <QObject>
#include <functional>
#include <utility>

namespace platform::ui::detail {

// Calls `filter` for each event of the objects it is installed on; true swallows the event.
class EventHook : public QObject {
 public:
  EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> filter)
      : QObject(parent), m_filter(std::move(filter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return m_filter ? m_filter(watched, event) : false;
  }

 private:
  std::function<bool(QObject*, QEvent*)> m_filter;
};

}  // namespace platform::ui::detail
