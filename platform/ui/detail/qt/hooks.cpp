/*
 * Does nothing at each hook point: both questions answer false, so ShowMessageBox never queues a
 * call to OnMessageBox.
 */
#include "platform/ui/detail/qt/hooks.h"

namespace platform::ui::detail {

bool WatchesModalLoops() {
  return false;
}

void OnModalLoop(CDialog&) {}

bool WatchesMessageBoxes() {
  return false;
}

bool OnMessageBox(const std::string&, const std::string&, UINT) {
  return false;
}

void OnAnnouncement(int, QWidget*, double) {}

}  // namespace platform::ui::detail
