// Window messages, control notifications and the records they carry.
//
// Every event of a window reaches its class's message table as a message number with two
// parameters, just as the dialog code expects:
//
//   click on control 1000        WM_COMMAND, wParam MAKEWPARAM(1000, BN_CLICKED), lParam its HWND
//   edit 1036 loses the focus    WM_COMMAND, wParam MAKEWPARAM(1036, EN_KILLFOCUS)
//   picker 1039 changes its date WM_NOTIFY, lParam points to an NMDATETIMECHANGE, code
//                                DTN_DATETIMECHANGE, idFrom 1039
//   an up-down steps to 7        WM_VSCROLL, wParam MAKEWPARAM(SB_THUMBPOSITION, 7), lParam its
//                                HWND
//   window timer 0 expires       WM_TIMER, wParam 0
#pragma once

#include <cstddef>

#include "platform/kernel/local_time.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {
// How many posted messages a window's queue holds (CWnd::PostMessage, wnd.h).
inline constexpr std::size_t kPostedMessageLimit = 10'000;
}  // namespace platform::ui

// Window messages.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_VSCROLL = 0x0115;
// The window's DPI has changed (moved to another monitor, or the user's scale changed): wParam
// holds the new DPI in both words, lParam points to the RECT the window should take.
inline constexpr UINT WM_DPICHANGED = 0x02E0;

// Button states and notifications.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BN_CLICKED = 0;

// Edit notifications.
inline constexpr UINT EN_KILLFOCUS = 0x0200;

// Scroll codes of WM_VSCROLL.
inline constexpr UINT SB_THUMBPOSITION = 4;

// Up-down messages. UDM_SETRANGE: lParam MAKELONG(upper, lower), both signed 16-bit.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // wParam int* lower, lParam int* upper

// Date-time picker value states, as CDateTimeCtrl::GetTime returns them and DTN_DATETIMECHANGE
// carries them.
inline constexpr DWORD GDT_ERROR = 0xFFFFFFFF;
inline constexpr DWORD GDT_VALID = 0;

// Month calendar messages: lParam const SYSTEMTIME*; returns 1 or 0.
inline constexpr UINT MCM_SETCURSEL = 0x1002;

// The header of every WM_NOTIFY record.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// Date-time picker notifications.
inline constexpr UINT DTN_FIRST2 = 0U - 753U;
inline constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;

// The record of DTN_DATETIMECHANGE: the header, the status (GDT_VALID) and the new value.
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;
  SYSTEMTIME st;
};

// Command identifiers of the standard buttons and of help.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDC_STATIC = -1;
inline constexpr UINT ID_HELP = 0xE146;  // 57670

// Message box buttons and icons.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
