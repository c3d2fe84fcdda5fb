// What both orders do with the two headers together: the platform's records and handles go to
// the alarm object and the kernel's services, and the platform's own calls stay reachable.
#pragma once

#include <type_traits>

inline int UseBoth() {
  static_assert(std::is_same_v<decltype(FILETIME{}.dwLowDateTime), DWORD>);
  static_assert(WM_ALARM_NOTIFY == WM_USER + 1);
  SYSTEMTIME platformNow{};
  ::GetSystemTime(&platformNow);  // the platform's own
  SYSTEMTIME st{2024, 5, 0, 7, 14, 5, 9, 0};
  FILETIME ft{};
  if (wakeminder_kernel::SystemTimeToFileTime(&st, &ft) == 0 ||
      ft.dwHighDateTime != 133'595'643'090'000'000ULL >> 32) {
    return 1;
  }
  REPEAT_PARMS repeat{};
  repeat.nRepeatType = REPEAT_INTERVAL;
  repeat.nHours = 25;
  repeat.nRepeatCount = 1;
  if (ValidateRepeatParms(repeat) != 0) {
    return 2;
  }
  CWakeminder alarm;
  const HWND none = nullptr;
  if (alarm.SetAlarm(ft, none, 0) != 0 && alarm.Abort() == 0) {
    return 3;
  }
  return platformNow.wYear >= 1601 ? 0 : 4;
}
