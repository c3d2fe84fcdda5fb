// Style bits of windows, dialogs and controls, and the window class names of the controls.
//
// A dialog template describes each control as a window class plus style bits: a group box is
// `WC_BUTTON` with `BS_GROUPBOX`, a centred text `WC_STATIC` with `SS_CENTER`, an up-down control
// `UPDOWN_CLASS` with its `UDS_` bits. The library builds the matching widget from these bits; bits
// that have no meaning for a widget are kept and can be read back with `GetWindowLong(hwnd,
// GWL_STYLE)`.
#pragma once

#include "platform/ui/ui_types.h"

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;

// Extended window styles.
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Button styles (window class WC_BUTTON). The low four bits are the kind.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_RIGHT = 0x0200;

// Static styles (window class WC_STATIC). The low five bits are the kind.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;

// Edit styles (window class WC_EDIT).
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NUMBER = 0x2000;

// Up-down styles (window class UPDOWN_CLASS).
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;

// Date-time picker styles (window class DATETIMEPICK_CLASS). DTS_TIMEFORMAT includes DTS_UPDOWN.
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
inline constexpr DWORD DTS_RIGHTALIGN = 0x0020;

// Month calendar styles (window class MONTHCAL_CLASS).
inline constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
inline constexpr DWORD MCS_NOTODAY = 0x0010;

// Window class names of the predefined controls and the common controls.
inline constexpr LPCTSTR WC_BUTTON = "Button";
inline constexpr LPCTSTR WC_STATIC = "Static";
inline constexpr LPCTSTR WC_EDIT = "Edit";
inline constexpr LPCTSTR DATETIMEPICK_CLASS = "SysDateTimePick32";
inline constexpr LPCTSTR MONTHCAL_CLASS = "SysMonthCal32";
inline constexpr LPCTSTR UPDOWN_CLASS = "msctls_updown32";

// Indices of GetWindowLong / SetWindowLong.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_ID = -12;
