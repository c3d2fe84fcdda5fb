// The UI thread's windows by handle, for both backends: a backend's window is registered under its
// handle while it exists, and WindowFromHandle (backend.h) finds it there.
//
//   RegisterHandle(hwnd, window);     // WindowFromHandle(hwnd) == window
//   UnregisterHandle(hwnd);           // WindowFromHandle(hwnd) == nullptr
//
// UI thread only.
#pragma once

#include "platform/ui/detail/backend.h"

namespace platform::ui::detail {

// `window` is found under `hwnd` from now on, in place of any window before it.
void RegisterHandle(HWND hwnd, Window* window);
// Nothing is found under `hwnd` any more.
void UnregisterHandle(HWND hwnd);

}  // namespace platform::ui::detail
