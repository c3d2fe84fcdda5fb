// The messages, notifications and style bits that only the library speaks in: what its public
// classes send a backend's windows (CWnd::SetWindowText sends WM_SETTEXT, IsDlgButtonChecked
// BM_GETCHECK, ...), what the Qt backend's controls send besides the notifications a program
// takes, and the template style bits the Qt backend honours that no program's template sets.
// A program reaches none of them; its names are those of messages.h and window_styles.h.
//
// The Windows backend's files take the platform's own names from <windows.h> instead, with the
// same values.
#pragma once

#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

// Window messages.
inline constexpr UINT WM_SETTEXT = 0x000C;  // lParam the UTF-8 text
inline constexpr UINT WM_GETICON = 0x007F;  // wParam ICON_SMALL or ICON_BIG; returns the HICON
inline constexpr UINT WM_SETICON = 0x0080;  // the same, lParam the new HICON; returns the old one
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Button messages: the check state, BST_CHECKED or BST_UNCHECKED.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;  // wParam the state

// Edit notifications besides EN_KILLFOCUS.
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_CHANGE = 0x0300;

// Up-down: its buddy's HWND.
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;

// Date-time picker messages. DTM_SETSYSTEMTIME: wParam GDT_VALID, lParam const SYSTEMTIME*;
// returns 1, or 0 (the value kept) for a record outside the picker's range.
inline constexpr UINT DTM_GETSYSTEMTIME = 0x1001;  // lParam SYSTEMTIME*; returns GDT_VALID
inline constexpr UINT DTM_SETSYSTEMTIME = 0x1002;

// Month calendar: the selection into lParam SYSTEMTIME*; returns 1 or 0.
inline constexpr UINT MCM_GETCURSEL = 0x1001;

// Message box results of Retry and Ignore (boxes of a type given by number).
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;

// Window, extended window and control styles the Qt backend honours.
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
inline constexpr DWORD DTS_SHORTDATECENTURYFORMAT = 0x000C;
inline constexpr DWORD MCS_WEEKNUMBERS = 0x0004;
