/*
 * Builds one dialog from a constant template and turns what its handlers receive into lines of
 * text that tests compare. DialogFixture::SetUp() makes the CTestDlg, and CreateOrSkip() registers
 * the template before creating the window from it, which leads to OnInitDialog() and the binding
 * of the control members. From then on the message map routes messages, commands and notifications
 * to handlers that append to the shared `log`. Those with a callback run it only after logging, so
 * whatever the callback causes appears later in the log.
 */
#include "test_dialog.h"

#include <iterator>

namespace ui_test {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

// The order matters. UDS_AUTOBUDDY takes the control just before the up-down as its buddy, so
// kSpin must follow kEdit. The WS_GROUP on kCheck ends the radio group of Alpha, Beta and Gamma,
// and the one on kStatus ends that of X and Y.
const platform::ui::ControlTemplate kControls[] = {
    {kGroup, WC_BUTTON, "Group", 5, 5, 150, 100, kChild | WS_GROUP | BS_GROUPBOX},
    {kPush, WC_BUTTON, "Push", 10, 15, 50, 14, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {kEdit, WC_EDIT, "", 10, 35, 40, 14,
     kChild | WS_GROUP | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, 0, "Amount"},
    // Placed far from its buddy: the up-down must move to the buddy's right edge.
    {kSpin, UPDOWN_CLASS, "", 200, 150, 11, 20,
     kChild | WS_GROUP | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS},
    {kRadioA, WC_BUTTON, "Alpha", 10, 55, 60, 10, kRadio | WS_GROUP},
    {kRadioB, WC_BUTTON, "Beta", 10, 66, 60, 10, kRadio},
    {kRadioC, WC_BUTTON, "Gamma", 10, 77, 60, 10, kRadio},
    {kCheck, WC_BUTTON, "Check", 80, 55, 50, 10, kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX},
    {kRadioX, WC_BUTTON, "X", 80, 66, 50, 10, kRadio | WS_GROUP},
    {kRadioY, WC_BUTTON, "Y", 80, 77, 50, 10, kRadio | BS_RIGHT},
    {kStatus, WC_STATIC, "Status", 160, 10, 100, 12, kChild | WS_GROUP | SS_CENTER,
     WS_EX_STATICEDGE, "", "State"},
    {IDC_STATIC, WC_STATIC, "Label", 160, 25, 100, 8, kChild | WS_GROUP | SS_LEFT},
    {kTime, DATETIMEPICK_CLASS, "", 160, 35, 60, 15,
     kChild | WS_GROUP | WS_TABSTOP | DTS_UPDOWN | DTS_RIGHTALIGN, 0, "Time"},
    {kUntil, DATETIMEPICK_CLASS, "", 225, 35, 60, 15,
     kChild | WS_GROUP | WS_TABSTOP | DTS_RIGHTALIGN, 0, "Until"},
    {kCalendar, MONTHCAL_CLASS, "", 160, 55, 130, 90,
     kChild | WS_GROUP | WS_TABSTOP | MCS_NOTODAY | MCS_NOTODAYCIRCLE, WS_EX_STATICEDGE, "Date"},
    {kText, WC_EDIT, "", 10, 110, 60, 14,
     kChild | WS_GROUP | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, "Text"},
};

const platform::ui::DialogTemplate kTemplate = {
    " Test Dialog",
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SHELLFONT,
    WS_EX_APPWINDOW,
    0,
    0,
    300,
    200,
    8,
    "MS Shell Dlg",
    FW_NORMAL,
    FALSE,
    DEFAULT_CHARSET,
    kControls};

}  // namespace

const platform::ui::DialogTemplate& TestTemplate() {
  return kTemplate;
}

// Only the controls named here leave a line: a click on Beta is logged, one on Alpha or Gamma is
// not, and a date change is logged for kUntil but not for kTime.
const CTestDlg::MessageMap CTestDlg::messageMap = {
    OnMessage(kTestMessage, &CTestDlg::OnTestMessage),
    OnTimerMessage(&CTestDlg::OnTimer),
    OnVScrollMessage(&CTestDlg::OnVScroll),
    OnDestroyMessage(&CTestDlg::OnDestroy),
    OnCommand(BN_CLICKED, kPush, &CTestDlg::OnPush),
    OnCommand(BN_CLICKED, kRadioB, &CTestDlg::OnRadioB),
    OnCommand(BN_CLICKED, kCheck, &CTestDlg::OnCheck),
    OnCommand(EN_KILLFOCUS, kEdit, &CTestDlg::OnKillFocusEdit),
    OnNotify(DTN_DATETIMECHANGE, kUntil, &CTestDlg::OnUntilChange),
};

void CTestDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTime, m_ctlTime);
  DDX_Control(pDX, kUntil, m_ctlUntil);
  DDX_Control(pDX, kCalendar, m_ctlCalendar);
  DDX_Control(pDX, kSpin, m_ctlSpin);
  DDX_Control(pDX, kGroup, m_grp);
  DDX_Text(pDX, kStatus, m_strStatus);
  // Given the first button of a group, this exchanges a zero-based index in template order, not by
  // id: Beta (213) is 1 and Gamma (211) is 2. The initial 0 selects Alpha.
  DDX_Radio(pDX, kRadioA, m_nRadio);
  DDX_Radio(pDX, kRadioX, m_nRadio2);
}

BOOL CTestDlg::OnInitDialog() {
  // Must come first: the base class runs the data exchange that attaches m_ctlTime, whose window
  // handle is used next.
  CDialog::OnInitDialog();
  ::SetWindowLongA(m_ctlTime.m_hWnd, GWL_STYLE,
                   ::GetWindowLongA(m_ctlTime.m_hWnd, GWL_STYLE) | DTS_TIMEFORMAT);
  // The low word is the upper bound and the high word the lower, so the range is 0 to 24.
  SendDlgItemMessage(kSpin, UDM_SETRANGE, 0, MAKELONG(24, 0));
  // The log's first line, which is why tests look for the first message at log[1].
  log.push_back("init");
  if (onInit) {
    onInit();
  }
  return TRUE;
}

LRESULT CTestDlg::OnTestMessage(WPARAM wParam, LPARAM lParam) {
  log.push_back("message " + std::to_string(wParam) + " " + std::to_string(lParam));
  if (onMessage) {
    onMessage(wParam);
  }
  return 0;
}

void CTestDlg::OnTimer(UINT_PTR id) {
  log.push_back("timer " + std::to_string(id));
}

// A null sender is logged as id 0.
void CTestDlg::OnVScroll(UINT code, UINT pos, CWnd* sender) {
  log.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos) + " " +
                std::to_string(sender != nullptr ? sender->GetDlgCtrlID() : 0));
}

void CTestDlg::OnDestroy() {
  CDialog::OnDestroy();
  log.push_back("destroy");
}

void CTestDlg::OnPush() {
  log.push_back("push");
  if (onPush) {
    onPush();
  }
}

void CTestDlg::OnRadioB() {
  log.push_back("radioB");
}
// An automatic check box changes its state before it reports the click, so the line holds the new
// state: "check 1" after the first click.
void CTestDlg::OnCheck() {
  log.push_back("check " + std::to_string(IsDlgButtonChecked(kCheck)));
}
void CTestDlg::OnKillFocusEdit() {
  log.push_back("killfocus");
}

void CTestDlg::OnUntilChange(NMHDR* header, LRESULT* result) {
  // NMHDR is the first member of NMDATETIMECHANGE, which makes the cast possible. The record is
  // copied so that tests can read it after the notification has returned.
  lastChange = *reinterpret_cast<NMDATETIMECHANGE*>(header);
  log.push_back("until " + std::to_string(header->idFrom));
  *result = 0;
}

bool CreateOrSkip(CDialog& dialog) {
  platform::ui::test::EnsureUiStarted();
  platform::ui::RegisterDialogResource(kTemplateId, TestTemplate());
  if (dialog.Create(kTemplateId)) {
    return true;
  }
  if (platform::ui::test::UnderWine()) {
    // GTEST_SKIP() contains a return without a value, which a function returning bool cannot hold,
    // hence the lambda. ADD_FAILURE() does not return and needs none.
    [] { GTEST_SKIP() << "no window can be made here (Wine without a display)"; }();
  } else {
    ADD_FAILURE() << "the test dialog was not built";
  }
  return false;
}

bool TabTo(const CWnd& dialog, int id) {
  // Allows one Tab more than the template has controls, enough for a full round. The focus is
  // tested before each key, so a control that already has it gets no Tab, and the last return
  // judges the final press.
  for (std::size_t i = 0; i <= std::size(kControls); ++i) {
    if (platform::ui::test::FocusedId(dialog) == id) {
      return true;
    }
    platform::ui::test::PressKey(platform::ui::test::Key::kTab);
  }
  return platform::ui::test::FocusedId(dialog) == id;
}

void DialogFixture::SetUp() {
  dlg = std::make_unique<CTestDlg>();
  if (!CreateOrSkip(*dlg)) {
    // The skip or failure is already recorded, so the test body does not run.
    return;
  }
  ASSERT_TRUE(platform::ui::test::BringToFront(*dlg)) << "the dialog never became active";
}

void DialogFixture::TearDown() {
  if (dlg != nullptr) {
    // Also reached when the test has destroyed the window itself.
    dlg->DestroyWindow();
  }
}

bool DialogFixture::ClickAt(int id, double fx, double fy) {
  CWnd* control = dlg->GetDlgItem(id);
  // A missing control counts as a miss, and the null test must stay first because ClickAt() takes
  // a reference.
  const bool clicked = control != nullptr && platform::ui::test::ClickAt(*control, fx, fy);
  EXPECT_TRUE(clicked) << "control " << id << " is not under the point " << fx << "," << fy;
  return clicked;
}

}  // namespace ui_test
