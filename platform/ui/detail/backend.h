// The one interface between the class library's public classes and its backend.
//
// The public classes (CWnd, CDialog, the controls, data exchange, CWinApp, fonts, icons, message
// boxes) keep the message tables, data exchange and every rule of the library; what a window is
// and how it draws, takes input and runs its loop belongs to the backend, one per operating
// system, chosen in CMake, each in a folder of its own: Qt 6 Widgets on Linux (detail/qt/), the
// Windows user interface on Windows (detail/win/). A backend knows a public CWnd only through
// the few functions of the first block, which the public side defines, and reaches no public
// class otherwise; the public side knows a backend's window only as the opaque `Window` and the
// functions of the last block, which each backend defines. What both backends' windows share is
// written once, here in detail/: the CWnds that stand for a window (wnd_binding.h, with the
// second block) and the windows by handle (window_handles.h).
//
// This header names nothing of Qt or of <windows.h>, and none of its functions carries a name
// that the platform's headers turn into a macro, so the Windows backend can include it after
// <windows.h>. UI thread only, like the classes above it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

class CDialog;
class CFont;
class CWnd;

namespace platform::ui {
struct DialogTemplate;
}

namespace platform::ui::detail {

class Window;  // a dialog or a control, as its backend keeps it

// --- Defined by the public side, for the backends -----------------------------------------------

// Makes `wnd` stand for `window` under `hwnd`; (nullptr, nullptr) leaves it standing for none.
void BindWnd(CWnd& wnd, Window* window, HWND hwnd);
// The window `wnd` stands for, nullptr while it has none.
Window* WindowOf(const CWnd& wnd);
// The CWnd that a CDialog is.
CWnd& WndOfDialog(CDialog& dialog);
// Handles one message through `wnd`'s tables and default handling (CWnd::WindowProc).
LRESULT DispatchToWnd(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
// The library's own CWnd of a control, made and released by the control's WndBinding.
CWnd* NewControlHandle();
void DeleteControlHandle(CWnd* wnd);
// A command no window row took goes on to the application object's table.
void RouteToApplication(UINT code, UINT id);
// The window of the application's main window (AfxGetMainWnd), nullptr while it has none.
Window* MainWindow();
// Reads decimal text as GetDlgItemInt does: optional blanks, an optional sign (a minus only when
// `allowSigned`), digits, blanks. False for anything else or a value beyond 32 bits.
//   " -7 " signed -> -7; "12a" -> false; "4294967295" unsigned -> 4294967295
bool ParseInteger(std::string_view text, bool allowSigned, long long& value);

// How many window messages are being handled right now, nested. While it is above 0 a dialog
// being destroyed may keep its backend's objects until the loop turns, since a handler up the
// stack may still be inside one of them.
int& DispatchDepth();

class DispatchScope {
 public:
  DispatchScope() { ++DispatchDepth(); }
  ~DispatchScope() { --DispatchDepth(); }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

// --- Defined once for both backends' windows (window_handles.cpp, wnd_binding.cpp) --------------

// The window registered under `hwnd`, or nullptr.
Window* WindowFromHandle(HWND hwnd);
// The CWnd whose table gets the window's messages: the attached member, else the library's own.
CWnd* OwnerOf(const Window& window);
// The same for the window registered under `hwnd`; nullptr for a handle that names no window.
CWnd* OwnerOfHandle(HWND hwnd);
// Makes `wnd` stand for the window and take its messages (DDX_Control); one member at most.
void AttachWnd(Window& window, CWnd& wnd);
// `wnd` stops standing for the window (the member goes before its control).
void DetachWnd(Window& window, CWnd& wnd);
bool IsDialogWindow(const Window& window);

// --- Defined by each backend ---------------------------------------------------------------------

// BindingOf (wnd_binding.h): the WndBinding that each window of the backend keeps.

// Starts the UI on the calling thread if it has not started (argc 0: without the program's
// arguments); `appName` is the application's name.
void StartUi(int argc, char** argv, const char* appName);
// The executable's file name without directory or extension ("wakeminder").
const std::string& ExecutableName();
// Runs the application's own event loop until the main window goes; EndApplicationLoop ends it.
void RunApplicationLoop();
void EndApplicationLoop();

// Messages sent to the window itself (CWnd::SendMessage), answered by the window's own handling:
// for a control its kind's, for a dialog its table. Texts (WM_SETTEXT) are UTF-8.
LRESULT SendToWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling of a message that no table row took.
LRESULT DefaultHandling(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

int ControlIdOf(const Window& window);     // 0 for a dialog
std::string TextOf(const Window& window);  // UTF-8
bool IsEnabled(const Window& window);
void SetEnabled(Window& window, bool enabled);
DWORD StyleOf(const Window& window);  // WS_DISABLED and WS_VISIBLE as the window is now
DWORD ExStyleOf(const Window& window);
void SetStyleOf(Window& window, DWORD style);
void SetExStyleOf(Window& window, DWORD exStyle);
// The CFont last given with SetFont while the window draws with it, else nullptr.
void RememberFont(Window& window, CFont* font);
CFont* RememberedFont(const Window& window);

// Window timers: WM_TIMER with wParam `id` every `elapseMs` through the table. StartTimer
// returns `id`, or 1 for id 0; StopTimer returns 1 if the timer ran.
std::uintptr_t StartTimer(Window& window, std::uintptr_t id, UINT elapseMs);
BOOL StopTimer(Window& window, std::uintptr_t id);

// Builds the dialog of `dialogTemplate` and all its controls, hidden, every handle registered
// and `dialog` attached; nullptr (nothing left behind) when it cannot be built.
Window* BuildDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, Window* parent);
Window* FindControl(const Window& dialog, int id);
// The radio buttons of the group that starts at `first`, up to the next WS_GROUP control.
std::vector<Window*> RadioGroupOf(const Window& first);
void FocusFirstTabStop(Window& dialog);
void ShowDialog(Window& dialog);
// Shows the dialog and runs its modal loop until EndModalLoop, which hides it at once, and the
// messages posted to it before EndModalLoop have been handled.
void RunModalLoop(Window& dialog, CDialog& owner);
void EndModalLoop(Window& dialog, int result);
// Dialog units to pixels with the dialog font's base units, each edge rounded.
void DialogUnitsToPixels(const Window& dialog, RECT& rect);
// WM_DESTROY through the table, timers stopped, posted messages dropped, every CWnd detached,
// handles unregistered, and the window released (at the loop's next turn inside a handler).
void DestroyDialog(Window& dialog);

// Fonts (negative height: character height in pixels, positive: cell height, 0: default size)
// and icon resources; handles as the gdi.h functions give them out.
HFONT MakeFont(int height, int weight, bool italic, bool underline, bool strikeOut,
               const char* face);
BOOL ReleaseFont(HGDIOBJ font);
UINT DpiOfWindow(HWND hwnd);  // as GetDpiForWindow (gdi.h)
HICON LoadIconResource(int id);
HINSTANCE ResourceModule();

// A modal message box over `mainWindow` (or the active window); returns the button's IDOK, ...
int ShowMessageBox(const char* text, const char* caption, UINT type, Window* mainWindow);

}  // namespace platform::ui::detail
