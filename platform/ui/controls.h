// The control classes: typed handles over a dialog's controls.
//
// A control member is attached to its control by `DDX_Control` and adds no data of its own: each
// call sends the control its message, so a member and the dialog's `GetDlgItem` handle act on
// the same control. Calls on a member that is not attached do nothing and return 0.
//
// Date-time picker: holds a date and time of day, at first the local moment of its creation.
// Its range is 14 September 1752 00:00:00 to 31 December 9999 23:59:59; a value outside it is
// refused and the picker keeps the value it had. It shows a short date, or with DTS_TIMEFORMAT
// the time as HH:mm:ss; DTS_UPDOWN gives spin arrows, otherwise a drop-down calendar. A user's
// change sends DTN_DATETIMECHANGE to the dialog (a value set by the program sends nothing).
//
//   SYSTEMTIME st{2024, 3, 0, 2, 7, 30, 15, 0};
//   picker.SetTime(&st);                         // 1: shows 07:30:15 (time format)
//   SYSTEMTIME old{1700, 1, 0, 1, 0, 0, 0, 0};
//   picker.SetTime(&old);                        // 0: refused, still 2 March 2024 07:30:15
//
// Month calendar: one selected date, 1 January 1601 to 31 December 9999.
//
// Up-down: steps the decimal number in its buddy (the control before it in the template, with
// UDS_AUTOBUDDY) within its range, by its arrows or, with UDS_ARROWKEYS, the Up and Down keys in
// the buddy. Each step that changes the number writes it into the buddy and sends WM_VSCROLL
// (SB_THUMBPOSITION, the new position) to the dialog. A number the user typed beyond the range
// stays until a step brings it back within: 25 with range 0..24 steps up or down to 24.
// Text that is not a number steps from the last position.
//
// On Windows these are the platform's own controls, and where they behave otherwise than above
// theirs holds: the picker shows the time in the user's locale format (h:mm:ss tt in US English)
// and has the platform's range; an up-down reports SB_ENDSCROLL as well when its arrow is
// released, reports a step at a bound too, and leaves a number typed beyond the range in the
// buddy while its position takes the bound. Read an up-down's buddy, not the report's position.
#pragma once

#include "platform/kernel/local_time.h"
#include "platform/ui/ole_date_time.h"
#include "platform/ui/wnd.h"

class CStatic : public CWnd {};

class CDateTimeCtrl : public CWnd {
 public:
  // Fills `st` with the picker's date and time of day, `wDayOfWeek` included. Returns GDT_VALID,
  // or GDT_ERROR when not attached.
  DWORD GetTime(SYSTEMTIME* st) const;
  // Sets the value, date and time. Returns 1; 0 (the value kept) for nullptr, a record that is
  // not a valid date and time, or one outside the range.
  BOOL SetTime(const SYSTEMTIME* st);
  // Same from an automation date; an invalid one is refused.
  BOOL SetTime(const COleDateTime& time);
};

class CMonthCalCtrl : public CWnd {
 public:
  // Fills `st` with the selected date, time fields 0 and `wDayOfWeek` filled. Returns 1.
  BOOL GetCurSel(SYSTEMTIME* st) const;
  // Selects the date of `st` (its time fields are ignored). Returns 0 and keeps the selection
  // for an invalid date or one outside the range.
  BOOL SetCurSel(const SYSTEMTIME* st);
};

class CSpinButtonCtrl : public CWnd {
 public:
  void GetRange32(int& lower, int& upper) const;
  CWnd* GetBuddy() const;
};
