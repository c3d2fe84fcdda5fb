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

#ifdef _WIN32
// The platform's window handles and message parameters (<windef.h>, through win_types.h), and its
// WM_USER, spelled exactly as <winuser.h> spells it.
#ifndef WM_USER
#define WM_USER 0x0400
#endif
#else
struct HWND__;
using HWND = HWND__*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr UINT WM_USER = 0x0400;
#endif

// The kernel's functions that carry the platform's names live in an inline namespace: calls read
// as the plain names, and on Windows the declarations stand beside the platform's own (from
// <windows.h>, in either order) instead of clashing with them.
inline namespace wakeminder_kernel {
// Queues one message to `hwnd`. Returns 1 when the window took it, 0 when the handle names no
// registered window or the window's queue refused it (full). On Windows a handle that is not
// registered here is a window of the platform's, and the message goes to its own queue.
// Thread-safe; never waits on the window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace wakeminder_kernel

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
