// A bare Win32 dialog: the demo dialog's fifty controls from the same template data, the same
// display fonts and a 100 ms timer that writes the three display texts, and nothing else. The
// program's figures under Wine (start to window shown, idle CPU, alarm time to log line) are
// measured against it by bench/wine_figures.sh.
//
//   bare_dialog.exe                                          the dialog; Escape ends it with 0
//   bare_dialog.exe --alarms <unix-ms> <every-ms> <count>    also <count> alarms, the first at
//       <unix-ms> (milliseconds since 1970, UTC): a worker thread waits for each on a waitable
//       timer and posts it to the dialog, which appends the program's log line to Wakeminder.log
//       in the working directory, as the program does.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/resource.h"
#include "bench/bare_dialog_data.h"
#include "platform/ui/detail/win/dialog_template_bytes.h"

namespace {

constexpr UINT_PTR kDisplayTimer = 1;
constexpr UINT kDisplayPeriodMs = 100;
constexpr UINT WM_BARE_ALARM = WM_APP + 1;
constexpr const wchar_t* kWeekdays[7] = {L"SUN", L"MON", L"TUE", L"WED", L"THU", L"FRI", L"SAT"};

// Alarm times as FILETIME ticks (UTC); empty for none.
std::vector<std::int64_t> g_alarms;
HFONT g_bigFont = nullptr;

// On its own thread, with its own copy of the times: it may still wait when the program ends.
void WaitForAlarms(HWND dialog, std::vector<std::int64_t> alarms) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  if (timer == nullptr) {
    return;
  }
  for (const std::int64_t at : alarms) {
    LARGE_INTEGER due;
    due.QuadPart = at;  // positive: absolute, UTC
    if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) ||
        WaitForSingleObject(timer, INFINITE) != WAIT_OBJECT_0 ||
        !PostMessageW(dialog, WM_BARE_ALARM, 0, 0)) {
      break;
    }
  }
  CloseHandle(timer);
}

void AppendAlarmLine() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%ls %02d/%02d/%04d %02d:%02d:%02d\t*** Alarm ***\r\n",
                                   kWeekdays[now.wDayOfWeek % 7], now.wMonth, now.wDay, now.wYear,
                                   now.wHour, now.wMinute, now.wSecond);
  HANDLE file = CreateFileW(L"Wakeminder.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
  CloseHandle(file);
}

void ShowDisplayTexts(HWND dialog) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t text[64];
  std::swprintf(text, 64, L"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
  SetDlgItemTextW(dialog, IDC_TIME, text);
  SetDlgItemTextW(dialog, IDC_STATUS, g_alarms.empty() ? L"Not Armed" : L"Armed");
  SetDlgItemTextW(dialog, IDC_NEXT_ALARM, L"01/01/1601 00:00:00");
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG: {
      const HWND time = GetDlgItem(dialog, IDC_ALARM_TIME);
      SetWindowLongW(time, GWL_STYLE, GetWindowLongW(time, GWL_STYLE) | DTS_TIMEFORMAT);
      // The default format of the new style (Wine's picker keeps its first one otherwise).
      SendMessageW(time, DTM_SETFORMATW, 0, 0);
      g_bigFont = CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                              L"SANS SERIF");
      for (const int id : {IDC_TIME, IDC_STATUS, IDC_NEXT_ALARM}) {
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(g_bigFont), TRUE);
      }
      ShowDisplayTexts(dialog);
      SetTimer(dialog, kDisplayTimer, kDisplayPeriodMs, nullptr);
      if (!g_alarms.empty()) {
        std::thread(WaitForAlarms, dialog, g_alarms).detach();
      }
      return TRUE;
    }
    case WM_TIMER:
      ShowDisplayTexts(dialog);
      return TRUE;
    case WM_BARE_ALARM:
      AppendAlarmLine();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        KillTimer(dialog, kDisplayTimer);
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--alarms") == 0) {
    // Milliseconds since 1970 to 100 ns ticks since 1601.
    constexpr std::int64_t kEpochDifferenceMs = 11644473600000;
    const std::int64_t first = std::atoll(argv[2]);
    const std::int64_t every = std::atoll(argv[3]);
    const int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
      g_alarms.push_back((first + i * every + kEpochDifferenceMs) * 10000);
    }
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: bare_dialog [--alarms <unix-ms> <every-ms> <count>]\n");
    return 2;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_DATE_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::vector<BYTE> dialogTemplate =
      platform::ui::detail::DialogTemplateBytes(BareDialogData(), BareDialogData().style);
  const INT_PTR result = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
      nullptr, DialogProc, 0);
  if (g_bigFont != nullptr) {
    DeleteObject(g_bigFont);
  }
  return result == 0 ? 0 : 1;
}
