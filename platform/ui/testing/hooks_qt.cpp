/*
 * Keeps one callback slot per hook in a function-local static and forwards the backend's hooks to
 * it. The accessors return references, so a watcher assigns straight into the slot that the hooks
 * read, and a later assignment replaces the earlier one. The Watches functions report only whether
 * a slot is filled.
 */
#include "platform/ui/testing/hooks_qt.h"

#include "platform/ui/detail/qt/hooks.h"

namespace platform::ui {

std::function<void(CDialog&)>& test::ModalLoopAction() {
  static std::function<void(CDialog&)> action;
  return action;
}

std::function<bool(const std::string&, const std::string&, UINT)>& test::MessageBoxAction() {
  static std::function<bool(const std::string&, const std::string&, UINT)> action;
  return action;
}

std::function<void(int, QWidget*, double)>& test::AnnouncementAction() {
  static std::function<void(int, QWidget*, double)> action;
  return action;
}

bool detail::WatchesModalLoops() {
  return static_cast<bool>(test::ModalLoopAction());
}

void detail::OnModalLoop(CDialog& dialog) {
  if (const auto& action = test::ModalLoopAction()) {
    action(dialog);
  }
}

bool detail::WatchesMessageBoxes() {
  return static_cast<bool>(test::MessageBoxAction());
}

bool detail::OnMessageBox(const std::string& text, const std::string& caption, UINT type) {
  const auto& action = test::MessageBoxAction();
  // The emptiness test comes first because calling an empty std::function throws; an empty slot
  // answers false.
  return action && action(text, caption, type);
}

void detail::OnAnnouncement(int type, QWidget* widget, double value) {
  if (const auto& action = test::AnnouncementAction()) {
    action(type, widget, value);
  }
}

}  // namespace platform::ui
