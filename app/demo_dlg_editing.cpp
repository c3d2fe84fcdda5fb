// CDemoDlg: the editing of the repeat settings. Every handler writes the dialog's own record
// `m_Repeat`; no range is tested here, only by SetRepeat when "Set Alarm" is pressed.
#include <cstdint>

#include "app/demo_dlg.h"
#include "app/resource.h"

int CDemoDlg::ReadEdit(int nID) const {
  // With no success flag requested, unreadable text looks the same as a typed 0. The cast restores
  // the sign: "-5" comes back as 0xFFFFFFFB and becomes -5.
  return static_cast<int>(GetDlgItemInt(nID, nullptr, TRUE));
}

int CDemoDlg::ReadCountRule() const {
  const int nCount = ReadEdit(IDC_COUNT);
  // Compared as unsigned, so a negative count counts as large and passes unchanged.
  return static_cast<std::uint32_t>(nCount) <= 1 ? 1 : nCount;
}

// `nDay` must be 0 to 6; it is not checked. The boxes toggle themselves before BN_CLICKED arrives,
// so the state read is the new one.
void CDemoDlg::ReadWeekday(int nDay) {
  m_Repeat.bWeekDays[nDay] = IsDlgButtonChecked(IDC_SUN + nDay) == BST_CHECKED ? 1 : 0;
}

// Only the rule changes. The other rules' values stay in the record and reappear when their rule
// is chosen again.
void CDemoDlg::OnRepeatOff() {
  m_Repeat.nRepeatType = REPEAT_OFF;
  RefreshControls();
}

void CDemoDlg::OnRepeatInterval() {
  m_Repeat.nRepeatType = REPEAT_INTERVAL;
  RefreshControls();
}

void CDemoDlg::OnRepeatDayOfMonth() {
  m_Repeat.nRepeatType = REPEAT_DAY_OF_MONTH;
  RefreshControls();
}

void CDemoDlg::OnRepeatWeekday() {
  m_Repeat.nRepeatType = REPEAT_WEEKDAY;
  RefreshControls();
}

// Three fields together encode the end condition, so each end handler writes all of them. Clearing
// `ftUntil` drops a date left by "Repeat Until Date".
void CDemoDlg::OnRepeatForever() {
  m_Repeat.bForever = 1;
  m_Repeat.nRepeatCount = ReadCountRule();
  m_Repeat.ftUntil = FILETIME{0, 0};
  // Brings the clicked button into `m_nEndRadio`. Without it the next display tick would write the
  // old index back and undo the click.
  UpdateData(TRUE);
}

void CDemoDlg::OnRepeatNTimes() {
  m_Repeat.bForever = 0;
  m_Repeat.nRepeatCount = ReadCountRule();
  m_Repeat.ftUntil = FILETIME{0, 0};
  UpdateData(TRUE);
}

void CDemoDlg::OnRepeatUntil() {
  SYSTEMTIME stUntil{};
  m_ctlUntilDate.GetTime(&stUntil);
  m_Repeat.bForever = 0;
  m_Repeat.nRepeatCount = ReadCountRule();
  SystemTimeToFileTime(&stUntil, &m_Repeat.ftUntil);
  UpdateData(TRUE);
}

void CDemoDlg::OnUntilDateChange(NMHDR* pNMHDR, LRESULT* pResult) {
  SYSTEMTIME stUntil = reinterpret_cast<NMDATETIMECHANGE*>(pNMHDR)->st;
  // The end is midnight at the start of the chosen day: 14 March 15:30:20 becomes 14 March
  // 00:00:00.
  stUntil.wHour = 0;
  stUntil.wMinute = 0;
  stUntil.wSecond = 0;
  stUntil.wMilliseconds = 0;
  SystemTimeToFileTime(&stUntil, &m_Repeat.ftUntil);
  m_Alarm.SetRepeatUntil(stUntil);
  *pResult = 0;
}

// Stores the number as typed, so 0 stays 0 here; ReadCountRule is applied only by the
// end-condition handlers.
void CDemoDlg::OnKillFocusCount() {
  m_Repeat.nRepeatCount = ReadEdit(IDC_COUNT);
}

void CDemoDlg::OnKillFocusHours() {
  m_Repeat.nHours = ReadEdit(IDC_HOURS);
}

void CDemoDlg::OnKillFocusMinutes() {
  m_Repeat.nMinutes = ReadEdit(IDC_MINUTES);
}

void CDemoDlg::OnKillFocusSeconds() {
  m_Repeat.nSeconds = ReadEdit(IDC_SECONDS);
}

void CDemoDlg::OnKillFocusMilliseconds() {
  m_Repeat.nMilliseconds = ReadEdit(IDC_MILLISECONDS);
}

void CDemoDlg::OnKillFocusDays() {
  m_Repeat.nDays = ReadEdit(IDC_DAYS);
}

void CDemoDlg::OnKillFocusDayOfMonth() {
  m_Repeat.nDayOfMonth = ReadEdit(IDC_DAY_OF_MONTH);
}

// Stepping an up-down rewrites its edit without an EN_KILLFOCUS, so the new value has to be
// fetched here.
void CDemoDlg::OnVScroll(UINT /*nSBCode*/, UINT /*nPos*/, CWnd* /*pScrollBar*/) {
  // Whichever up-down moved, read all seven edits back.
  OnKillFocusCount();
  OnKillFocusHours();
  OnKillFocusMinutes();
  OnKillFocusSeconds();
  OnKillFocusMilliseconds();
  OnKillFocusDays();
  OnKillFocusDayOfMonth();
}

void CDemoDlg::OnWeekdaySun() {
  ReadWeekday(0);
}

void CDemoDlg::OnWeekdayMon() {
  ReadWeekday(1);
}

void CDemoDlg::OnWeekdayTue() {
  ReadWeekday(2);
}

void CDemoDlg::OnWeekdayWed() {
  ReadWeekday(3);
}

void CDemoDlg::OnWeekdayThu() {
  ReadWeekday(4);
}

void CDemoDlg::OnWeekdayFri() {
  ReadWeekday(5);
}

void CDemoDlg::OnWeekdaySat() {
  ReadWeekday(6);
}
