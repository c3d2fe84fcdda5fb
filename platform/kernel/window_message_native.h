// The system's own windows, for handles that the window registry does not know. Each system
// has one source file of it (window_message_posix.cpp, window_message_win.cpp). Not installed.
#pragma once

#include "platform/kernel/window_message.h"

namespace platform::native {

// Posts to a window of the platform's own: on Windows the system's PostMessage; elsewhere there
// are none, and it returns 0. Thread-safe.
BOOL PostToNativeWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::native
