// Template IDD_DEMO_DIALOG (102), the fifty controls in template order.
#include "app/demo_template.h"

#include <iterator>

#include "app/resource.h"
#include "platform/ui/gdi.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

namespace {

using platform::ui::ControlTemplate;

// Every control is a visible child window; every one starts a group except the radio buttons
// that follow the first of their group. The first radio button of each group is a tab stop, so
// that the keyboard reaches the group (Tab lands on its checked button).
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// A group runs from one WS_GROUP control to the next, so the control after a set of radio buttons
// must carry the style to close the set.
constexpr DWORD kGroup = kChild | WS_GROUP;
constexpr DWORD kTab = kGroup | WS_TABSTOP;

constexpr DWORD kGroupBox = kGroup | BS_GROUPBOX;
// ES_NUMBER lets only digits be typed, so a minus sign cannot be; ES_AUTOHSCROLL lets the text
// grow past the width of the box.
constexpr DWORD kEdit = kTab | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
// UDS_AUTOBUDDY takes the control just before it in z-order as the buddy, so each up-down entry
// must directly follow its edit in kControls. UDS_ALIGNRIGHT then moves it to that edit's right
// edge, whatever its own x: the count's up-down has 264 in the table, its edit 330.
// UDS_SETBUDDYINT writes the position into the edit; the ranges stop at 999, so no thousands
// separator appears.
constexpr DWORD kUpDown = kGroup | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS;
constexpr DWORD kFirstRadio = kTab | BS_AUTORADIOBUTTON;
// Leaves out WS_GROUP: with it each button would be a group of its own, and a click on one would
// not clear the others.
constexpr DWORD kNextRadio = kChild | BS_AUTORADIOBUTTON;
// The box toggles itself before BN_CLICKED is sent, so a handler reads the new state.
constexpr DWORD kCheckBox = kTab | BS_AUTOCHECKBOX;
constexpr DWORD kCentred = kGroup | SS_CENTER;
constexpr DWORD kLeft = kGroup | SS_LEFT;

// The order of the radio buttons fixes the indices the dialog works with: "Repeat Off" is 0 and
// "Repeat by Weekday" 3. The end conditions are 0 to 2, and their group closes at "Set Today", the
// next control with WS_GROUP. IDC_STATIC is shared by several captions, so it cannot identify one
// of them.
const ControlTemplate kControls[] = {
    {IDC_GRP_ALARM, WC_BUTTON, "5: Wakeminder", 7, 7, 157, 247, kGroupBox},
    {IDC_SET_ALARM, WC_BUTTON, "Set Alarm", 93, 18, 62, 22, kTab | BS_DEFPUSHBUTTON},
    {IDC_ALARM_TIME, DATETIMEPICK_CLASS, "", 15, 49, 62, 15, kTab | DTS_UPDOWN | DTS_RIGHTALIGN, 0,
     "Alarm Time"},
    {IDC_ABORT, WC_BUTTON, "ABORT", 93, 49, 62, 15, kTab | BS_PUSHBUTTON},
    {IDC_ALARM_DATE, MONTHCAL_CLASS, "", 15, 75, 140, 90, kTab | MCS_NOTODAYCIRCLE | MCS_NOTODAY,
     WS_EX_STATICEDGE, "Alarm Date"},
    {IDC_STATUS, WC_STATIC, "Status", 15, 176, 140, 13, kCentred, WS_EX_STATICEDGE, {}, "Status",
     true},
    {IDC_STATIC, WC_STATIC, "Current Time", 15, 199, 140, 8, kLeft},
    {IDC_TIME, WC_STATIC, "Time", 15, 208, 140, 13, kCentred, WS_EX_STATICEDGE, {}, "Current Time"},
    {IDC_STATIC, WC_STATIC, "Next Alarm", 15, 225, 140, 8, kLeft},
    {IDC_NEXT_ALARM,
     WC_STATIC,
     "Next Alarm",
     15,
     234,
     140,
     13,
     kCentred,
     WS_EX_STATICEDGE,
     {},
     "Next Alarm"},
    {IDC_GRP_REPEAT, WC_BUTTON, "1: Repeat Settings", 172, 7, 203, 58, kGroupBox},
    {IDC_REPEAT_OFF, WC_BUTTON, "Repeat Off", 181, 18, 185, 10, kFirstRadio},
    {IDC_REPEAT_INTERVAL, WC_BUTTON, "Repeat every DD:HH:MM:SS:MS", 181, 29, 185, 10, kNextRadio},
    {IDC_REPEAT_DAY_OF_MONTH, WC_BUTTON, "Repeat by Day of Month", 181, 40, 185, 10, kNextRadio},
    {IDC_REPEAT_WEEKDAY, WC_BUTTON, "Repeat by Weekday", 181, 51, 185, 10, kNextRadio},
    {IDC_GRP_END, WC_BUTTON, "3: Repeat End Conditions", 172, 193, 203, 59, kGroupBox},
    {IDC_COUNT, WC_EDIT, "", 330, 213, 36, 14, kEdit, 0, "Count"},
    {IDC_COUNT_SPIN, UPDOWN_CLASS, "", 264, 212, 11, 14, kUpDown},
    {IDC_UNTIL_DATE, DATETIMEPICK_CLASS, "", 304, 232, 62, 15,
     kTab | DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN, 0, "Until Date"},
    {IDC_GRP_INTERVAL, WC_BUTTON, "2: Interval (DD:HH:MM:SS:MS)", 172, 65, 203, 68, kGroupBox},
    {IDC_STATIC, WC_STATIC, "Days", 173, 74, 30, 8, kCentred},
    {IDC_DAYS, WC_EDIT, "", 182, 83, 30, 14, kEdit, 0, "Days"},
    {IDC_DAYS_SPIN, UPDOWN_CLASS, "", 212, 83, 13, 14, kUpDown},
    {IDC_STATIC, WC_STATIC, "Hours", 219, 74, 27, 8, kCentred},
    {IDC_HOURS, WC_EDIT, "", 228, 83, 30, 14, kEdit, 0, "Hours"},
    {IDC_HOURS_SPIN, UPDOWN_CLASS, "", 258, 83, 13, 14, kUpDown},
    {IDC_STATIC, WC_STATIC, "Minutes", 265, 74, 29, 8, kCentred},
    {IDC_MINUTES, WC_EDIT, "", 274, 83, 30, 14, kEdit, 0, "Minutes"},
    {IDC_MINUTES_SPIN, UPDOWN_CLASS, "", 306, 83, 13, 14, kUpDown},
    {IDC_STATIC, WC_STATIC, "Seconds", 182, 103, 30, 8, kCentred},
    {IDC_SECONDS, WC_EDIT, "", 182, 112, 30, 14, kEdit, 0, "Seconds"},
    {IDC_SECONDS_SPIN, UPDOWN_CLASS, "", 214, 112, 13, 14, kUpDown},
    {IDC_STATIC, WC_STATIC, "Milliseconds", 227, 103, 45, 8, kCentred},
    {IDC_MILLISECONDS, WC_EDIT, "", 230, 112, 39, 14, kEdit, 0, "Milliseconds"},
    {IDC_MILLISECONDS_SPIN, UPDOWN_CLASS, "", 268, 112, 13, 14, kUpDown},
    {IDC_GRP_DAY_OF_MONTH, WC_BUTTON, "2: Day of Month", 172, 135, 82, 31, kGroupBox},
    {IDC_DAY_OF_MONTH, WC_EDIT, "", 180, 146, 30, 14, kEdit, 0, "Day of Month"},
    {IDC_DAY_OF_MONTH_SPIN, UPDOWN_CLASS, "", 210, 146, 13, 14, kUpDown},
    {IDC_GRP_WEEKDAY, WC_BUTTON, "2: Day of the Week", 172, 166, 203, 26, kGroupBox},
    {IDC_SUN, WC_BUTTON, "Sun", 182, 176, 24, 10, kCheckBox},
    {IDC_MON, WC_BUTTON, "Mon", 208, 176, 26, 10, kCheckBox},
    {IDC_TUE, WC_BUTTON, "Tue", 234, 176, 24, 10, kCheckBox},
    {IDC_WED, WC_BUTTON, "Wed", 260, 176, 26, 10, kCheckBox},
    {IDC_THU, WC_BUTTON, "Thu", 286, 176, 24, 10, kCheckBox},
    {IDC_FRI, WC_BUTTON, "Fri", 312, 176, 24, 10, kCheckBox},
    {IDC_SAT, WC_BUTTON, "Sat", 338, 176, 24, 10, kCheckBox},
    {IDC_REPEAT_FOREVER, WC_BUTTON, "Repeat Forever", 181, 203, 67, 10, kFirstRadio},
    {IDC_REPEAT_N_TIMES, WC_BUTTON, "Repeat N Times", 181, 215, 66, 10, kNextRadio | BS_RIGHT},
    {IDC_REPEAT_UNTIL, WC_BUTTON, "Repeat Until Date", 181, 234, 73, 10, kNextRadio | BS_RIGHT},
    {IDC_SET_TODAY, WC_BUTTON, "Set Today", 15, 18, 50, 14, kTab | BS_PUSHBUTTON},
};

// A control added or removed must change this number too.
static_assert(std::size(kControls) == 50);

}  // namespace

// The size, 382 by 261 dialog units, leaves a margin of 7 beyond the right-hand boxes (172 + 203 =
// 375) and below the left-hand one (7 + 247 = 254). Dialog units follow the font, so another face
// or point size rescales the whole layout. WS_EX_APPWINDOW gives the window a taskbar button.
const platform::ui::DialogTemplate kDemoDialog = {
    " CWakeminder Demo App",
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SHELLFONT,
    WS_EX_APPWINDOW,
    0,
    0,
    382,
    261,
    8,
    "MS Shell Dlg",
    FW_NORMAL,
    FALSE,
    DEFAULT_CHARSET,
    kControls,
};
