// Windows of the platform's user interface, reached through their own message queues. A
// process that has not loaded the user interface has no such windows, so the kernel does not
// link it: PostMessageW is looked up only where user32 is already loaded.
#include <windows.h>

#include "platform/kernel/window_message_native.h"

namespace platform::native {

BOOL PostToNativeWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using PostFunction = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
  const HMODULE user = ::GetModuleHandleW(L"user32.dll");
  const auto post = user != nullptr ? reinterpret_cast<PostFunction>(reinterpret_cast<void*>(
                                          ::GetProcAddress(user, "PostMessageW")))
                                    : nullptr;
  return hwnd != nullptr && post != nullptr && post(hwnd, message, wParam, lParam) ? 1 : 0;
}

}  // namespace platform::native
