// CDemoDlg: construction, data exchange, initialisation, shut-down, the enabling of the controls
// and the message table. The alarm commands and the display are in demo_dlg_commands.cpp, the
// editing of the repeat settings in demo_dlg_editing.cpp.
#include "app/demo_dlg.h"

#include "app/demo_template.h"
#include "app/resource.h"

namespace {

// Display timer 0 ticks ten times a second.
constexpr UINT_PTR kDisplayTimer = 0;
constexpr UINT kDisplayPeriodMs = 100;

// Up-down ranges, set at start-up in this order. The upper bounds of the interval and the day of
// month are the largest values the repeat check accepts (24 hours, 60 minutes, not 23 and 59).
struct SpinRange {
  int nID;
  WORD wLower;
  WORD wUpper;
};
constexpr SpinRange kSpinRanges[] = {
    {IDC_COUNT_SPIN, 1, 999},       {IDC_DAYS_SPIN, 0, 365},   {IDC_HOURS_SPIN, 0, 24},
    {IDC_MINUTES_SPIN, 0, 60},      {IDC_SECONDS_SPIN, 0, 60}, {IDC_MILLISECONDS_SPIN, 0, 999},
    {IDC_DAY_OF_MONTH_SPIN, 1, 31},
};

}  // namespace

// The base constructor receives only the template's number; the template itself is looked up
// later, when the window is built, so registering it in the body is early enough.
CDemoDlg::CDemoDlg(CWnd* pParent)
    : CDialog(IDD_DEMO_DIALOG, pParent),
      m_hIcon(nullptr),
      m_nRepeatRadio(0),
      m_nEndRadio(0),
      m_Repeat{} {
  // Our resources live in the class library's registry rather than in the executable's image, so
  // make sure they are there before anything asks for them.
  RegisterDemoResources();
  m_hIcon = ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDI_DEMO_APP), RT_GROUP_ICON),
                        MAKEINTRESOURCE(IDI_DEMO_APP));
}

// While this body runs the object is still a CDemoDlg, so the virtual GetMessageMap yields this
// class's table and WM_DESTROY reaches OnDestroy. Left to a base destructor, the same call would
// no longer find these handlers.
CDemoDlg::~CDemoDlg() {
  // Normally the window is gone already (the modal run destroys it). If a modeless dialog is
  // destroyed with its window open, destroy the window here, while the handlers' members live.
  DestroyWindow();
}

// The first run, from CDialog::OnInitDialog, attaches the control members to their windows, so
// that base call must precede any use of them. DDX_Radio counts the buttons of a group in template
// order, not by identifier: index 2 is "Repeat by Day of Month" (1013) and index 3 is "Repeat by
// Weekday" (1012).
void CDemoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ALARM_TIME, m_ctlAlarmTime);
  DDX_Control(pDX, IDC_ALARM_DATE, m_ctlAlarmDate);
  DDX_Text(pDX, IDC_STATUS, m_strStatus);
  DDX_Text(pDX, IDC_TIME, m_strTime);
  DDX_Text(pDX, IDC_NEXT_ALARM, m_strNextAlarm);
  DDX_Control(pDX, IDC_UNTIL_DATE, m_ctlUntilDate);
  DDX_Radio(pDX, IDC_REPEAT_OFF, m_nRepeatRadio);
  DDX_Radio(pDX, IDC_REPEAT_FOREVER, m_nEndRadio);
  DDX_Control(pDX, IDC_GRP_REPEAT, m_grpRepeat);
  DDX_Control(pDX, IDC_GRP_INTERVAL, m_grpInterval);
  DDX_Control(pDX, IDC_GRP_DAY_OF_MONTH, m_grpDayOfMonth);
  DDX_Control(pDX, IDC_GRP_WEEKDAY, m_grpWeekday);
  DDX_Control(pDX, IDC_GRP_END, m_grpEnd);
  DDX_Control(pDX, IDC_GRP_ALARM, m_grpAlarm);
}

BOOL CDemoDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  SetIcon(m_hIcon, TRUE);

  // The time format is added to the style the picker already has, so the template's DTS_RIGHTALIGN
  // and other bits survive.
  const HWND hTime = m_ctlAlarmTime.GetSafeHwnd();
  ::SetWindowLongA(hTime, GWL_STYLE,
                   ::GetWindowLongA(hTime, GWL_STYLE) | static_cast<LONG>(DTS_TIMEFORMAT));

  for (const SpinRange& range : kSpinRanges) {
    // UDM_SETRANGE takes the upper bound in the low word and the lower in the high word: the
    // count's 1 to 999 goes out as 0x000103E7. Swapped bounds would make the up arrow count down.
    SendDlgItemMessageA(range.nID, UDM_SETRANGE, 0, MAKELONG(range.wUpper, range.wLower));
  }

  m_Repeat = REPEAT_PARMS{};
  m_Repeat.nRepeatCount = 1;
  m_Repeat.bForever = 1;
  m_Repeat.ftUntil = FILETIME{0, 0};
  m_nRepeatRadio = 0;
  m_nEndRadio = 0;

  MakeFonts(GetDpiForWindow(m_hWnd));

  SYSTEMTIME stNow{};
  GetLocalTime(&stNow);
  m_ctlAlarmDate.SetCurSel(&stNow);
  m_ctlAlarmTime.SetTime(&stNow);

  // Needs the record set above. It also stores the armed state that OnTimer compares against, so
  // it runs before the timer starts.
  RefreshControls();

  SetTimer(kDisplayTimer, kDisplayPeriodMs, nullptr);
  return TRUE;
}

// A negative height sets the character height rather than the cell height. MulDiv scales it from
// 96 DPI with rounding: at 144 DPI, 16 becomes 24 and 12 becomes 18.
void CDemoDlg::MakeFonts(UINT nDpi) {
  // The controls copy what they need of a font, so the old ones can go before the new arrive.
  m_fontBig.DeleteObject();
  m_fontSmall.DeleteObject();
  m_fontBig.Attach(::CreateFontA(-MulDiv(16, static_cast<int>(nDpi), USER_DEFAULT_SCREEN_DPI), 0, 0,
                                 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "SANS SERIF"));
  m_fontSmall.Attach(::CreateFontA(-MulDiv(12, static_cast<int>(nDpi), USER_DEFAULT_SCREEN_DPI), 0,
                                   0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                   "SANS SERIF"));

  GetDlgItem(IDC_NEXT_ALARM)->SetFont(&m_fontBig, TRUE);
  GetDlgItem(IDC_TIME)->SetFont(&m_fontBig, TRUE);
  GetDlgItem(IDC_STATUS)->SetFont(&m_fontBig, TRUE);
  m_grpRepeat.SetFont(&m_fontSmall, TRUE);
  m_grpInterval.SetFont(&m_fontSmall, TRUE);
  m_grpDayOfMonth.SetFont(&m_fontSmall, TRUE);
  m_grpWeekday.SetFont(&m_fontSmall, TRUE);
  m_grpEnd.SetFont(&m_fontSmall, TRUE);
  m_grpAlarm.SetFont(&m_fontSmall, TRUE);
}

// The low word of wParam is the new horizontal DPI, equal to the vertical one in the high word.
// Default passes the message on with its original parameters, including the suggested rectangle in
// lParam.
LRESULT CDemoDlg::OnDpiChanged(WPARAM wParam, LPARAM /*lParam*/) {
  MakeFonts(LOWORD(wParam));
  // The platform moves the dialog to the rectangle it suggests and scales the template's font
  // and layout.
  return Default();
}

// The window handle is still valid during WM_DESTROY, so the timer can be stopped after the base
// handler has run.
void CDemoDlg::OnDestroy() {
  CDialog::OnDestroy();
  KillTimer(kDisplayTimer);
}

// Data goes one way here, from the record to the controls: text typed into an edit but not yet
// read into m_Repeat is overwritten. OnSetAlarm, OnAbort, OnAlarmNotify and OnTimer call this when
// the armed state may have changed.
void CDemoDlg::RefreshControls() {
  const struct {
    int nID;
    int nValue;
  } edits[] = {
      {IDC_COUNT, m_Repeat.nRepeatCount},
      {IDC_DAYS, m_Repeat.nDays},
      {IDC_HOURS, m_Repeat.nHours},
      {IDC_MINUTES, m_Repeat.nMinutes},
      {IDC_SECONDS, m_Repeat.nSeconds},
      {IDC_MILLISECONDS, m_Repeat.nMilliseconds},
      {IDC_DAY_OF_MONTH, m_Repeat.nDayOfMonth},
  };
  for (const auto& edit : edits) {
    CString strValue;
    strValue.Format("%d", edit.nValue);
    GetDlgItem(edit.nID)->SetWindowText(strValue);
  }

  // Relies on the check boxes' identifiers running without a gap from Sunday: nDay 3 is 1026 + 3 =
  // 1029, IDC_WED.
  for (int nDay = 0; nDay < 7; ++nDay) {
    CheckDlgButton(IDC_SUN + nDay, m_Repeat.bWeekDays[nDay] != 0 ? BST_CHECKED : BST_UNCHECKED);
  }

  COleDateTime dtUntil;
  SYSTEMTIME stUntil{};
  DATE dateUntil = 0.0;
  // The FILETIME goes through calendar fields to a DATE, with no time-zone shift. The second call
  // runs only if the first succeeded; a failure of either marks the value invalid.
  if (FileTimeToSystemTime(&m_Repeat.ftUntil, &stUntil) &&
      SystemTimeToVariantTime(&stUntil, &dateUntil)) {
    dtUntil = COleDateTime(dateUntil);
  } else {
    dtUntil.SetStatus(COleDateTime::invalid);
  }
  m_ctlUntilDate.SetTime(dtUntil);

  // Read once: the worker can disarm the alarm at any moment, and a second read could store a
  // state that differs from what the controls show. OnTimer would then miss the change and leave
  // them disabled.
  const BOOL bArmed = m_Alarm.IsArmed();
  m_bControlsArmed = bArmed;

  const BOOL bEnable = bArmed ? FALSE : TRUE;
  // IDC_ABORT is absent from this list and stays enabled, so an armed alarm can be stopped.
  GetDlgItem(IDC_REPEAT_OFF)->EnableWindow(bEnable);
  GetDlgItem(IDC_REPEAT_INTERVAL)->EnableWindow(bEnable);
  GetDlgItem(IDC_REPEAT_DAY_OF_MONTH)->EnableWindow(bEnable);
  GetDlgItem(IDC_REPEAT_WEEKDAY)->EnableWindow(bEnable);
  GetDlgItem(IDC_SET_ALARM)->EnableWindow(bEnable);
  GetDlgItem(IDC_SET_TODAY)->EnableWindow(bEnable);
  m_ctlAlarmDate.EnableWindow(bEnable);
  m_ctlAlarmTime.EnableWindow(bEnable);

  if (bArmed) {
    EnableEndControls(FALSE);
    EnableIntervalControls(FALSE);
    EnableDayOfMonthControls(FALSE);
    EnableWeekdayControls(FALSE);
  } else {
    // Each rule but REPEAT_OFF uses the end conditions plus one group of its own. Each case sets
    // all four groups, since the previous rule may have left another one enabled.
    switch (m_Repeat.nRepeatType) {
      case REPEAT_OFF:
        m_nRepeatRadio = 0;
        EnableEndControls(FALSE);
        EnableIntervalControls(FALSE);
        EnableDayOfMonthControls(FALSE);
        EnableWeekdayControls(FALSE);
        break;
      case REPEAT_INTERVAL:
        m_nRepeatRadio = 1;
        EnableEndControls(TRUE);
        EnableIntervalControls(TRUE);
        EnableDayOfMonthControls(FALSE);
        EnableWeekdayControls(FALSE);
        break;
      case REPEAT_DAY_OF_MONTH:
        m_nRepeatRadio = 2;
        EnableEndControls(TRUE);
        EnableIntervalControls(FALSE);
        EnableDayOfMonthControls(TRUE);
        EnableWeekdayControls(FALSE);
        break;
      case REPEAT_WEEKDAY:
        m_nRepeatRadio = 3;
        EnableEndControls(TRUE);
        EnableIntervalControls(FALSE);
        EnableDayOfMonthControls(FALSE);
        EnableWeekdayControls(TRUE);
        break;
      default:
        // Only the four rule handlers write the rule; nothing else can reach here.
        break;
    }
  }

  // Comes last because it carries the radio index chosen above to the buttons; it writes the three
  // display texts as well.
  UpdateData(FALSE);
}

void CDemoDlg::EnableEndControls(BOOL bEnable) {
  m_grpEnd.EnableWindow(bEnable);
  GetDlgItem(IDC_COUNT)->EnableWindow(bEnable);
  GetDlgItem(IDC_COUNT_SPIN)->EnableWindow(bEnable);
  m_ctlUntilDate.EnableWindow(bEnable);
  GetDlgItem(IDC_REPEAT_FOREVER)->EnableWindow(bEnable);
  GetDlgItem(IDC_REPEAT_N_TIMES)->EnableWindow(bEnable);
  GetDlgItem(IDC_REPEAT_UNTIL)->EnableWindow(bEnable);
}

void CDemoDlg::EnableIntervalControls(BOOL bEnable) {
  m_grpInterval.EnableWindow(bEnable);
  for (const int nID :
       {IDC_DAYS, IDC_DAYS_SPIN, IDC_HOURS, IDC_HOURS_SPIN, IDC_MINUTES, IDC_MINUTES_SPIN,
        IDC_SECONDS, IDC_SECONDS_SPIN, IDC_MILLISECONDS, IDC_MILLISECONDS_SPIN}) {
    GetDlgItem(nID)->EnableWindow(bEnable);
  }
}

void CDemoDlg::EnableDayOfMonthControls(BOOL bEnable) {
  m_grpDayOfMonth.EnableWindow(bEnable);
  GetDlgItem(IDC_DAY_OF_MONTH)->EnableWindow(bEnable);
  GetDlgItem(IDC_DAY_OF_MONTH_SPIN)->EnableWindow(bEnable);
}

void CDemoDlg::EnableWeekdayControls(BOOL bEnable) {
  m_grpWeekday.EnableWindow(bEnable);
  for (int nDay = 0; nDay < 7; ++nDay) {
    GetDlgItem(IDC_SUN + nDay)->EnableWindow(bEnable);
  }
}

// Messages not listed here go on to CDialog's table. OnPaint and OnQueryDragIcon are not declared
// in this class and come from a base. The edits report on losing the focus, not at each keystroke,
// and the up-down controls report through WM_VSCROLL.
const CDemoDlg::MessageMap CDemoDlg::messageMap = {
    OnMessage(WM_ALARM_NOTIFY, &CDemoDlg::OnAlarmNotify),
    OnMessage(WM_DPICHANGED, &CDemoDlg::OnDpiChanged),
    OnPaintMessage(&CDemoDlg::OnPaint),
    OnQueryDragIconMessage(&CDemoDlg::OnQueryDragIcon),
    OnTimerMessage(&CDemoDlg::OnTimer),
    OnVScrollMessage(&CDemoDlg::OnVScroll),
    OnDestroyMessage(&CDemoDlg::OnDestroy),
    OnCommand(BN_CLICKED, IDC_SET_ALARM, &CDemoDlg::OnSetAlarm),
    OnCommand(BN_CLICKED, IDC_ABORT, &CDemoDlg::OnAbort),
    OnCommand(BN_CLICKED, IDC_REPEAT_OFF, &CDemoDlg::OnRepeatOff),
    OnCommand(BN_CLICKED, IDC_REPEAT_INTERVAL, &CDemoDlg::OnRepeatInterval),
    OnCommand(BN_CLICKED, IDC_REPEAT_DAY_OF_MONTH, &CDemoDlg::OnRepeatDayOfMonth),
    OnCommand(BN_CLICKED, IDC_REPEAT_WEEKDAY, &CDemoDlg::OnRepeatWeekday),
    OnCommand(EN_KILLFOCUS, IDC_COUNT, &CDemoDlg::OnKillFocusCount),
    OnCommand(EN_KILLFOCUS, IDC_HOURS, &CDemoDlg::OnKillFocusHours),
    OnCommand(EN_KILLFOCUS, IDC_MINUTES, &CDemoDlg::OnKillFocusMinutes),
    OnCommand(EN_KILLFOCUS, IDC_SECONDS, &CDemoDlg::OnKillFocusSeconds),
    OnCommand(EN_KILLFOCUS, IDC_MILLISECONDS, &CDemoDlg::OnKillFocusMilliseconds),
    OnCommand(EN_KILLFOCUS, IDC_DAYS, &CDemoDlg::OnKillFocusDays),
    OnCommand(EN_KILLFOCUS, IDC_DAY_OF_MONTH, &CDemoDlg::OnKillFocusDayOfMonth),
    OnCommand(BN_CLICKED, IDC_SUN, &CDemoDlg::OnWeekdaySun),
    OnCommand(BN_CLICKED, IDC_MON, &CDemoDlg::OnWeekdayMon),
    OnCommand(BN_CLICKED, IDC_TUE, &CDemoDlg::OnWeekdayTue),
    OnCommand(BN_CLICKED, IDC_WED, &CDemoDlg::OnWeekdayWed),
    OnCommand(BN_CLICKED, IDC_THU, &CDemoDlg::OnWeekdayThu),
    OnCommand(BN_CLICKED, IDC_FRI, &CDemoDlg::OnWeekdayFri),
    OnCommand(BN_CLICKED, IDC_SAT, &CDemoDlg::OnWeekdaySat),
    OnNotify(DTN_DATETIMECHANGE, IDC_UNTIL_DATE, &CDemoDlg::OnUntilDateChange),
    OnCommand(BN_CLICKED, IDC_REPEAT_FOREVER, &CDemoDlg::OnRepeatForever),
    OnCommand(BN_CLICKED, IDC_REPEAT_N_TIMES, &CDemoDlg::OnRepeatNTimes),
    OnCommand(BN_CLICKED, IDC_REPEAT_UNTIL, &CDemoDlg::OnRepeatUntil),
    OnCommand(BN_CLICKED, IDC_SET_TODAY, &CDemoDlg::OnSetToday),
};
