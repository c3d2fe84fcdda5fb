// The demo dialog's tab stops in template order, and the names a person knows its controls by (a
// button's caption, an edit's or a date control's label: what a screen reader says on reaching
// it), for the dialog tests of both backends. The keyboard tests list the focus by these names, so
// that a failure reads as the dialog does.
//
//   app_test::kTabStops[1]             // IDC_ALARM_TIME
//   app_test::TabStopName(IDC_COUNT)   // "Count"
//   app_test::TabStopName(0)           // "(no focus)"
#pragma once

#include <string>

#include "app/resource.h"

namespace app_test {

inline constexpr int kTabStops[] = {
    IDC_SET_ALARM,    IDC_ALARM_TIME,   IDC_ABORT, IDC_ALARM_DATE, IDC_COUNT,
    IDC_UNTIL_DATE,   IDC_DAYS,         IDC_HOURS, IDC_MINUTES,    IDC_SECONDS,
    IDC_MILLISECONDS, IDC_DAY_OF_MONTH, IDC_SUN,   IDC_MON,        IDC_TUE,
    IDC_WED,          IDC_THU,          IDC_FRI,   IDC_SAT,        IDC_SET_TODAY};

// The name of control `id`; "(no focus)" for 0, "control <id>" for a control not named here.
inline std::string TabStopName(int id) {
  static const struct {
    int id;
    const char* name;
  } kNames[] = {
      {IDC_SET_ALARM, "Set Alarm"},
      {IDC_ALARM_TIME, "Alarm Time"},
      {IDC_ABORT, "ABORT"},
      {IDC_ALARM_DATE, "Alarm Date"},
      {IDC_REPEAT_OFF, "Repeat Off"},
      {IDC_REPEAT_INTERVAL, "Repeat every DD:HH:MM:SS:MS"},
      {IDC_REPEAT_DAY_OF_MONTH, "Repeat by Day of Month"},
      {IDC_REPEAT_WEEKDAY, "Repeat by Weekday"},
      {IDC_COUNT, "Count"},
      {IDC_UNTIL_DATE, "Until Date"},
      {IDC_DAYS, "Days"},
      {IDC_HOURS, "Hours"},
      {IDC_MINUTES, "Minutes"},
      {IDC_SECONDS, "Seconds"},
      {IDC_MILLISECONDS, "Milliseconds"},
      {IDC_DAY_OF_MONTH, "Day of Month"},
      {IDC_SUN, "Sun"},
      {IDC_MON, "Mon"},
      {IDC_TUE, "Tue"},
      {IDC_WED, "Wed"},
      {IDC_THU, "Thu"},
      {IDC_FRI, "Fri"},
      {IDC_SAT, "Sat"},
      {IDC_REPEAT_FOREVER, "Repeat Forever"},
      {IDC_REPEAT_N_TIMES, "Repeat N Times"},
      {IDC_REPEAT_UNTIL, "Repeat Until Date"},
      {IDC_SET_TODAY, "Set Today"},
  };
  if (id == 0) {
    return "(no focus)";
  }
  for (const auto& entry : kNames) {
    if (entry.id == id) {
      return entry.name;
    }
  }
  return "control " + std::to_string(id);
}

}  // namespace app_test
