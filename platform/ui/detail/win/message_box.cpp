// Message boxes as the platform's own.
#include "platform/ui/detail/win/window.h"

namespace platform::ui::detail {

int ShowMessageBox(const char* text, const char* caption, UINT type, Window* mainWindow) {
  HWND owner = ::GetActiveWindow();
  if (owner == nullptr && mainWindow != nullptr) {
    owner = mainWindow->hwnd();
  }
  return ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), type);
}

}  // namespace platform::ui::detail
