/*
 * Finds the Qt widgets behind the library's window objects, and fills the library's announcement
 * hook for as long as a recorder lives.
 */
#include "platform/ui/testing/test_seam.h"

#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/window.h"
#include "platform/ui/testing/hooks_qt.h"
#include "platform/ui/wnd.h"

namespace platform::ui {
namespace test {

QWidget* WidgetOf(const CWnd& wnd) {
  detail::Window* window = detail::WindowOf(wnd);
  return window != nullptr ? window->widget() : nullptr;
}

QWidget* ControlWidget(const CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  return control != nullptr ? WidgetOf(*control) : nullptr;
}

std::vector<QWidget*> ControlWidgets(const CWnd& dialog) {
  std::vector<QWidget*> widgets;
  detail::Window* window = detail::WindowOf(dialog);
  if (window == nullptr || !window->IsDialog()) {
    return widgets;
  }
  // The downcast holds only because IsDialog() was checked above; the loop keeps the order of
  // controls().
  for (const auto& control : static_cast<detail::DialogWindow*>(window)->controls()) {
    widgets.push_back(control->widget());
  }
  return widgets;
}

AnnouncementRecorder::AnnouncementRecorder() {
  // The hook captures `this`, so the recorder must stay at one address.
  AnnouncementAction() = [this](int type, QWidget* widget, double value) {
    m_heard.push_back({type, widget, value});
  };
}

AnnouncementRecorder::~AnnouncementRecorder() {
  // Empties the hook instead of restoring an earlier one, so an outer recorder would hear nothing
  // more.
  AnnouncementAction() = nullptr;
}

}  // namespace test
}  // namespace platform::ui
