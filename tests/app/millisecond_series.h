// Arms the demo dialog, through its "Set Alarm" command, with a series due from `first` every
// millisecond, `more` times after the first: a burst of notifications when `first` is past.
//
//   ArmMillisecondSeries(dlg, an_hour_ago, 299);  // 300 notifications, posted as fast as they come
#pragma once

#include <cstdint>

#include "app/demo_dlg.h"
#include "app/resource.h"
#include "engine/repeat_parms.h"

namespace app_test {

inline void ArmMillisecondSeries(CDemoDlg& dlg, const SYSTEMTIME& first, std::int32_t more) {
  dlg.m_ctlAlarmDate.SetCurSel(&first);
  dlg.m_ctlAlarmTime.SetTime(&first);
  dlg.m_Repeat = REPEAT_PARMS{};
  dlg.m_Repeat.nRepeatType = REPEAT_INTERVAL;
  dlg.m_Repeat.nMilliseconds = 1;
  dlg.m_Repeat.nRepeatCount = more;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_ALARM, BN_CLICKED), 0);
}

}  // namespace app_test
