// The demo dialog's tab stops in template order, for the dialog tests of both backends.
//   app_test::kTabStops[1]   // IDC_ALARM_TIME
#pragma once

#include "app/resource.h"

namespace app_test {

inline constexpr int kTabStops[] = {
    IDC_SET_ALARM,    IDC_ALARM_TIME,   IDC_ABORT, IDC_ALARM_DATE, IDC_COUNT,
    IDC_UNTIL_DATE,   IDC_DAYS,         IDC_HOURS, IDC_MINUTES,    IDC_SECONDS,
    IDC_MILLISECONDS, IDC_DAY_OF_MONTH, IDC_SUN,   IDC_MON,        IDC_TUE,
    IDC_WED,          IDC_THU,          IDC_FRI,   IDC_SAT,        IDC_SET_TODAY};

}  // namespace app_test
