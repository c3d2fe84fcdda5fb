#include "platform/ui/detail/qt/hooks.h"

namespace platform::ui::detail {

std::function<void(CDialog&)>& ModalLoopHook() {
  static std::function<void(CDialog&)> hook;
  return hook;
}

std::function<bool(const std::string&, const std::string&, UINT)>& MessageBoxHook() {
  static std::function<bool(const std::string&, const std::string&, UINT)> hook;
  return hook;
}

std::function<void(int, QWidget*, double)>& AnnouncementHook() {
  static std::function<void(int, QWidget*, double)> hook;
  return hook;
}

}  // namespace platform::ui::detail
