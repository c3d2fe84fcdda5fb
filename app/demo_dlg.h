// CDemoDlg: the demo program's only window, a modal dialog that drives one alarm object.
//
// The user picks a date in the month calendar and a time in the time picker, edits the dialog's
// own repeat record `m_Repeat` through the repeat-rule, interval, day-of-month, weekday and
// end-condition controls, and presses "Set Alarm": a copy of the record goes to `m_Alarm` and,
// if it is accepted, the alarm is armed with this dialog's window as the receiver of
// WM_ALARM_NOTIFY. Each notification appends one line to "Wakeminder.log" in the working directory
// and beeps; ten times a second the dialog shows the current time, the armed state and the alarm
// time. "ABORT" disarms at any time. While the alarm is armed every editing control is disabled.
//
//   CDemoDlg dlg;        // the alarm object is constructed, disarmed
//   dlg.DoModal();       // OnInitDialog: "Repeat Off", "Repeat Forever", count 1, today, now
//
// Threads: everything here runs on the user-interface thread. The alarm's worker reaches the
// dialog only by posting WM_ALARM_NOTIFY, which the message table delivers on that thread. The
// dialog takes none of the alarm object's locks.
#pragma once

#include "engine/repeat_parms.h"
#include "engine/wakeminder.h"
#include "platform/ui/class_library.h"

class CDemoDlg : public CDialog {
 public:
  // Loads the application icon; the window is built later, by DoModal.
  explicit CDemoDlg(CWnd* pParent = nullptr);
  // Destroys a window still open, then the members; the alarm object last, which aborts an armed
  // alarm and joins its worker.
  ~CDemoDlg() override;

  // Writes `m_Repeat` into the edits, check boxes and end-date picker, enables or disables the
  // controls by the armed state and the repeat rule, and transfers members to controls.
  //   disarmed, REPEAT_INTERVAL: the end and interval groups enabled, day-of-month and weekday off
  //   armed: every editing control, "Set Alarm", "Set Today" and both pickers disabled
  void RefreshControls();
  // Each enables (non-zero) or disables (0) one fixed list of controls, in list order.
  void EnableEndControls(BOOL bEnable);
  void EnableIntervalControls(BOOL bEnable);
  void EnableDayOfMonthControls(BOOL bEnable);
  void EnableWeekdayControls(BOOL bEnable);

  // Formats (printf notation) into a 1024-byte buffer and appends the text to "Wakeminder.log"
  // in the working directory. Text longer than 1023 bytes is cut there; a file that cannot be
  // opened is skipped in silence.
  //   LogToFile("%s\r\n", "TUE");   // appends the 5 bytes "TUE\r\n"
  static void LogToFile(LPCTSTR format, ...) __attribute__((format(printf, 1, 2)));

  HICON m_hIcon;                 // the shared application icon, never released
  CWakeminder m_Alarm;           // the alarm object
  CDateTimeCtrl m_ctlAlarmTime;  // IDC_ALARM_TIME: the alarm's time of day
  CMonthCalCtrl m_ctlAlarmDate;  // IDC_ALARM_DATE: the alarm's date
  CString m_strStatus;           // IDC_STATUS: "Armed" or "Not Armed"
  CString m_strTime;             // IDC_TIME: the current local time
  CString m_strNextAlarm;        // IDC_NEXT_ALARM: the alarm time
  CDateTimeCtrl m_ctlUntilDate;  // IDC_UNTIL_DATE: the end date of "Repeat Until Date"
  CFont m_fontBig;               // 16-pixel bold, the three display texts
  CFont m_fontSmall;             // 12-pixel bold, the six group boxes
  int m_nRepeatRadio;            // index of the selected repeat-rule button
  int m_nEndRadio;               // index of the selected end-condition button
  REPEAT_PARMS m_Repeat;         // the dialog's own repeat record; set by OnInitDialog
  CStatic m_grpRepeat;           // IDC_GRP_REPEAT
  CStatic m_grpInterval;         // IDC_GRP_INTERVAL
  CStatic m_grpDayOfMonth;       // IDC_GRP_DAY_OF_MONTH
  CStatic m_grpWeekday;          // IDC_GRP_WEEKDAY
  CStatic m_grpEnd;              // IDC_GRP_END
  CStatic m_grpAlarm;            // IDC_GRP_ALARM

  // The armed state that the last RefreshControls found. The display tick refreshes the controls
  // when the alarm's state has changed since, so that the end of a series always re-enables them.
  BOOL m_bControlsArmed = FALSE;
  // After an "ABORT" that stopped an alarm, notifications still queued from it write their log
  // lines but neither beep nor refresh, until the fence posted behind them comes through.
  // `m_bFencePosted` is 0 while the queue was too full to take the fence; the next such
  // notification makes room and posts it.
  BOOL m_bSkipBeeps = FALSE;
  BOOL m_bFencePosted = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // Window messages.
  LRESULT OnAlarmNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR nIDEvent);
  void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
  void OnDestroy();

  // Alarm commands.
  void OnSetAlarm();
  void OnAbort();
  void OnSetToday();

  // Repeat settings.
  void OnRepeatOff();
  void OnRepeatInterval();
  void OnRepeatDayOfMonth();
  void OnRepeatWeekday();
  void OnKillFocusCount();
  void OnKillFocusHours();
  void OnKillFocusMinutes();
  void OnKillFocusSeconds();
  void OnKillFocusMilliseconds();
  void OnKillFocusDays();
  void OnKillFocusDayOfMonth();
  void OnWeekdaySun();
  void OnWeekdayMon();
  void OnWeekdayTue();
  void OnWeekdayWed();
  void OnWeekdayThu();
  void OnWeekdayFri();
  void OnWeekdaySat();
  void OnUntilDateChange(NMHDR* pNMHDR, LRESULT* pResult);
  void OnRepeatForever();
  void OnRepeatNTimes();
  void OnRepeatUntil();

  using MessageMap = platform::ui::MessageMap<CDemoDlg, CDialog>;
  static const MessageMap messageMap;

 public:
  const platform::ui::MessageTable* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageTable* GetThisMessageMap() { return &messageMap; }

 private:
  // Makes the two fonts for `nDpi` (their heights are those at 96 DPI) and gives them to the
  // display texts and the group boxes, releasing the fonts they replace.
  void MakeFonts(UINT nDpi);
  // An edit's text as a signed decimal integer; empty or unreadable text gives 0.
  int ReadEdit(int nID) const;
  // The count edit by the count rule: 0 or 1 (as unsigned) gives 1, anything else passes.
  //   "" -> 1, "0" -> 1, "7" -> 7
  int ReadCountRule() const;
  // Sets the flag of weekday `nDay` (0 Sunday) from the state of its check box.
  void ReadWeekday(int nDay);
};
