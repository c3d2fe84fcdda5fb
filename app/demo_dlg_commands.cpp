// CDemoDlg: the alarm commands "Set Alarm", "ABORT" and "Set Today", the display refresh, the
// alarm notification and the alarm log.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/demo_dlg.h"
#include "app/resource.h"
#include "platform/kernel/file_append.h"
#include "platform/sound/beep.h"

namespace {

constexpr LPCTSTR kLogFile = "Wakeminder.log";
constexpr std::size_t kLogBufferSize = 1024;

constexpr LPCTSTR kInvalidRepeatText =
    "Error: there is at least one invalid item in the\nREPEAT_PARMS structure.";

// Indexed by the calendar record's day of the week, 0 = Sunday.
constexpr LPCTSTR kWeekdayNames[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

constexpr DWORD kBeepFrequency = 8000;
constexpr DWORD kBeepDurationMs = 100;

}  // namespace

void CDemoDlg::OnSetAlarm() {
  SYSTEMTIME stDate{};
  SYSTEMTIME stTime{};
  m_ctlAlarmDate.GetCurSel(&stDate);
  m_ctlAlarmTime.GetTime(&stTime);

  SYSTEMTIME stAlarm{};
  stAlarm.wYear = stDate.wYear;
  stAlarm.wMonth = stDate.wMonth;
  stAlarm.wDayOfWeek = stDate.wDayOfWeek;
  stAlarm.wDay = stDate.wDay;
  stAlarm.wHour = stTime.wHour;
  stAlarm.wMinute = stTime.wMinute;
  stAlarm.wSecond = stTime.wSecond;
  stAlarm.wMilliseconds = 0;
  FILETIME ftAlarm{};
  SystemTimeToFileTime(&stAlarm, &ftAlarm);

  const REPEAT_PARMS repeat = m_Repeat;
  if (!m_Alarm.SetRepeat(repeat)) {
    AfxMessageBox(kInvalidRepeatText, MB_OK | MB_ICONERROR);
    RefreshControls();
    return;
  }
  m_Alarm.SetAlarm(ftAlarm, GetSafeHwnd(), 0);
  RefreshControls();
}

void CDemoDlg::OnAbort() {
  if (m_Alarm.Abort()) {
    // The worker has ended, so every notification it posted is already queued: a fence posted now
    // comes after the last of them.
    m_bSkipBeeps = TRUE;
    m_bFencePosted = PostMessage(WM_ALARM_NOTIFY, 0, 0);
  }
  RefreshControls();
}

void CDemoDlg::OnSetToday() {
  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  m_ctlAlarmDate.SetCurSel(&stNow);
  m_ctlAlarmTime.SetTime(&stNow);
}

void CDemoDlg::OnTimer(UINT_PTR /*nIDEvent*/) {
  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  m_strTime.Format("%02d:%02d:%02d", stNow.wHour, stNow.wMinute, stNow.wSecond);

  const BOOL bArmed = m_Alarm.IsArmed();
  m_strStatus = bArmed ? "Armed" : "Not Armed";

  const FILETIME ftAlarm = m_Alarm.GetAlarmTime();
  SYSTEMTIME stAlarm{};
  FileTimeToSystemTime(&ftAlarm, &stAlarm);
  m_strNextAlarm.Format("%02d/%02d/%04d %02d:%02d:%02d", stAlarm.wMonth, stAlarm.wDay,
                        stAlarm.wYear, stAlarm.wHour, stAlarm.wMinute, stAlarm.wSecond);

  // The worker marks itself disarmed only after posting its last notification, so that
  // notification's refresh may still have found it armed. Catch up here; the refresh ends with
  // the same transfer.
  if ((bArmed != 0) != (m_bControlsArmed != 0)) {
    RefreshControls();
  } else {
    UpdateData(FALSE);
  }
}

LRESULT CDemoDlg::OnAlarmNotify(WPARAM wParam, LPARAM /*lParam*/) {
  // A real notification names the alarm object in wParam; the fence of OnAbort names none.
  if (wParam == 0) {
    m_bSkipBeeps = FALSE;
    return 0;
  }

  // Every alarm that fired leaves its line, even one aborted while its notification was queued.
  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  LogToFile("%s %02d/%02d/%04d %02d:%02d:%02d\t*** Alarm ***\r\n",
            kWeekdayNames[stNow.wDayOfWeek % 7], stNow.wMonth, stNow.wDay, stNow.wYear, stNow.wHour,
            stNow.wMinute, stNow.wSecond);
  if (m_bSkipBeeps) {
    // Queued before the ABORT: thousands of these would otherwise beep on for minutes.
    if (!m_bFencePosted) {
      m_bFencePosted = PostMessage(WM_ALARM_NOTIFY, 0, 0);
    }
    return 0;
  }
  Beep(kBeepFrequency, kBeepDurationMs);
  RefreshControls();
  return 0;
}

void CDemoDlg::LogToFile(LPCTSTR format, ...) {
  char buffer[kLogBufferSize] = {};
  va_list args;
  va_start(args, format);
  // Bounded: a longer text is cut to 1023 bytes and the terminator always fits.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  platform::AppendToFile(kLogFile, buffer, std::strlen(buffer));
}
