// Window handles and posted messages.
//
// A window is anything that can take posted messages into its own event loop. The user-interface
// layer registers each window it creates and gets an opaque `HWND`; any thread may then post a
// message to that handle. Posting never waits for the window: the window's deliver function only
// queues the message, and the window handles it later on its own thread. Once the window is
// unregistered, posting to its handle fails and none of its deliver functions runs any more.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/kernel/win_types.h"

#if defined(_WIN32)
struct HWND__;  // the platform's own handle type, as <windows.h> declares it
using HWND = HWND__*;
#else
namespace platform {
struct WindowHandle;  // never defined: a handle only names a registered window
}  // namespace platform
using HWND = platform::WindowHandle*;
#endif
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr UINT WM_USER = 0x0400;

// Queues one message to `hwnd`. Returns 1 when the window took it, 0 when the handle names no
// registered window or the window's queue refused it (full). Thread-safe; never waits on the window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform {

// Queues one message into a window's own event loop; returns 1 if queued, 0 if refused (a full
// queue). Runs on the posting thread, so it must only queue, never wait or call back into posting.
using DeliverFunction = std::function<BOOL(UINT, WPARAM, LPARAM)>;

// Registers a window and returns its new, never reused handle. Thread-safe.
HWND RegisterWindow(DeliverFunction deliver);

// Unregisters a window. When this returns, no deliver function of `hwnd` is running or will run.
// Must not be called from inside that window's deliver function. Unknown handles are ignored.
void UnregisterWindow(HWND hwnd);

}  // namespace platform
