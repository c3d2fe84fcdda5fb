#include "platform/kernel/window_message_native.h"

namespace platform::native {

BOOL PostToNativeWindow(HWND, UINT, WPARAM, LPARAM) {
  return 0;  // every window here is one of the registry's
}

}  // namespace platform::native
