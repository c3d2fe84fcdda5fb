// Resource and control identifiers of the demo program.
//
// The numbers are fixed: the dialog template, the dialog class and the tests all reach a control
// by its identifier. The repeat-rule buttons do not follow their order in the template (the third,
// "Repeat by Day of Month", is 1013; the fourth, "Repeat by Weekday", is 1012).
#pragma once

// Resources.
inline constexpr int IDD_DEMO_DIALOG = 102;
inline constexpr int IDI_DEMO_APP = 128;

// Group boxes.
inline constexpr int IDC_GRP_REPEAT = 1047;
inline constexpr int IDC_GRP_INTERVAL = 1048;
inline constexpr int IDC_GRP_DAY_OF_MONTH = 1049;
inline constexpr int IDC_GRP_WEEKDAY = 1050;
inline constexpr int IDC_GRP_END = 1051;
inline constexpr int IDC_GRP_ALARM = 1052;

// Alarm commands, pickers and the display texts.
inline constexpr int IDC_SET_ALARM = 1000;
inline constexpr int IDC_ALARM_TIME = 1002;
inline constexpr int IDC_ALARM_DATE = 1004;
inline constexpr int IDC_ABORT = 1005;
inline constexpr int IDC_STATUS = 1006;
inline constexpr int IDC_TIME = 1007;
inline constexpr int IDC_NEXT_ALARM = 1008;
inline constexpr int IDC_SET_TODAY = 1046;

// Repeat-rule radio group, in template order: 1009, 1010, 1013, 1012.
inline constexpr int IDC_REPEAT_OFF = 1009;
inline constexpr int IDC_REPEAT_INTERVAL = 1010;
inline constexpr int IDC_REPEAT_WEEKDAY = 1012;
inline constexpr int IDC_REPEAT_DAY_OF_MONTH = 1013;

// Interval edits and their up-down controls.
inline constexpr int IDC_HOURS = 1014;
inline constexpr int IDC_MINUTES = 1015;
inline constexpr int IDC_SECONDS = 1016;
inline constexpr int IDC_MILLISECONDS = 1017;
inline constexpr int IDC_HOURS_SPIN = 1018;
inline constexpr int IDC_MINUTES_SPIN = 1019;
inline constexpr int IDC_SECONDS_SPIN = 1020;
inline constexpr int IDC_MILLISECONDS_SPIN = 1021;
inline constexpr int IDC_DAYS = 1022;
inline constexpr int IDC_DAYS_SPIN = 1023;

// Day of month.
inline constexpr int IDC_DAY_OF_MONTH = 1024;
inline constexpr int IDC_DAY_OF_MONTH_SPIN = 1025;

// Weekday check boxes, Sunday first.
inline constexpr int IDC_SUN = 1026;
inline constexpr int IDC_MON = 1027;
inline constexpr int IDC_TUE = 1028;
inline constexpr int IDC_WED = 1029;
inline constexpr int IDC_THU = 1030;
inline constexpr int IDC_FRI = 1031;
inline constexpr int IDC_SAT = 1032;

// End conditions.
inline constexpr int IDC_COUNT_SPIN = 1035;
inline constexpr int IDC_COUNT = 1036;
inline constexpr int IDC_UNTIL_DATE = 1039;
inline constexpr int IDC_REPEAT_FOREVER = 1043;
inline constexpr int IDC_REPEAT_N_TIMES = 1044;
inline constexpr int IDC_REPEAT_UNTIL = 1045;
