// Windows of the platform's user interface, reached through its own message queues.
#include <windows.h>

#include "platform/kernel/window_message_native.h"

namespace platform::native {

BOOL PostToNativeWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return hwnd != nullptr && ::PostMessageW(hwnd, message, wParam, lParam) ? 1 : 0;
}

}  // namespace platform::native
