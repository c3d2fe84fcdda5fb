/*
 * Gives tests access to the widgets behind windows and controls, and holds the slots through which
 * a test steps into modal dialogs and message boxes. A closer or hook puts itself into its slot
 * when built and takes itself out when destroyed. RecordMessageBox passes each record to the
 * closer in the slot at that moment.
 */
#include "platform/ui/test_seam.h"

#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/test_hooks.h"
#include "platform/ui/detail/ui_start.h"
#include "platform/ui/detail/window.h"
#include "platform/ui/wnd.h"

namespace platform::ui {
namespace test {

struct MessageBoxCloserAccess {
  static void Add(MessageBoxCloser& closer, MessageBoxRecord record) {
    closer.m_shown.push_back(std::move(record));
  }
};

QWidget* WidgetOf(const CWnd& wnd) {
  detail::Window* window = detail::Window::Of(wnd);
  return window != nullptr ? window->widget() : nullptr;
}

QWidget* ControlWidget(const CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  return control != nullptr ? WidgetOf(*control) : nullptr;
}

std::vector<QWidget*> ControlWidgets(const CWnd& dialog) {
  std::vector<QWidget*> widgets;
  detail::Window* window = detail::Window::Of(dialog);
  // The cast below is valid only for a dialog's window, so other windows give an empty list.
  if (window == nullptr || !window->IsDialog()) {
    return widgets;
  }
  for (const auto& control : static_cast<detail::DialogWindow*>(window)->controls()) {
    widgets.push_back(control->widget());
  }
  return widgets;
}

MessageBoxCloser::MessageBoxCloser() {
  detail::ActiveMessageBoxCloser() = this;
}

MessageBoxCloser::~MessageBoxCloser() {
  // An older closer that ends after a newer one took the slot must not clear the newer one's
  // entry.
  if (detail::ActiveMessageBoxCloser() == this) {
    detail::ActiveMessageBoxCloser() = nullptr;
  }
}

ModalDialogHook::ModalDialogHook(std::function<void(CDialog&)> action) {
  detail::ModalHook() = std::move(action);
}

ModalDialogHook::~ModalDialogHook() {
  // Empties the slot whichever hook filled it, so at most one hook may be alive at a time.
  detail::ModalHook() = nullptr;
}

void EnsureUiStarted() {
  detail::EnsureUiStarted();
}

}  // namespace test

namespace detail {

std::function<void(CDialog&)>& ModalHook() {
  // Returned by reference: setting, clearing and calling the hook all work on this one object.
  static std::function<void(CDialog&)> hook;
  return hook;
}

test::MessageBoxCloser*& ActiveMessageBoxCloser() {
  static test::MessageBoxCloser* closer = nullptr;
  return closer;
}

void RecordMessageBox(test::MessageBoxRecord record) {
  // Without a closer the record is dropped.
  if (test::MessageBoxCloser* closer = ActiveMessageBoxCloser()) {
    test::MessageBoxCloserAccess::Add(*closer, std::move(record));
  }
}

}  // namespace detail
}  // namespace platform::ui
