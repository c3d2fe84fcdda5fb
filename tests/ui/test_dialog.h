// A small dialog of every control kind, whose handlers log what reaches them through the table,
// and a fixture that shows it modelessly, makes it the active window and drives it as a person
// does, on either backend (clicks under the point, keys to the focus, state read back through the
// class library's calls). The Qt backend's widgets are in test_dialog_qt.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/class_library.h"
#include "platform/ui/testing/input.h"

namespace ui_test {

inline constexpr int kTemplateId = 900;
inline constexpr UINT kTestMessage = WM_USER + 7;

inline constexpr int kGroup = 100;
inline constexpr int kPush = 200;
inline constexpr int kEdit = 201;
inline constexpr int kSpin = 202;
inline constexpr int kRadioA = 210;  // template order A (210), B (213), C (211)
inline constexpr int kRadioB = 213;
inline constexpr int kRadioC = 211;
inline constexpr int kCheck = 220;
inline constexpr int kRadioX = 230;
inline constexpr int kRadioY = 231;
inline constexpr int kStatus = 240;
inline constexpr int kTime = 250;
inline constexpr int kUntil = 251;
inline constexpr int kCalendar = 252;
inline constexpr int kText = 260;

// Whether the up-down is the library's own (the Qt backend's), which follows controls.h at its
// bounds and for a number typed beyond its range and reports changes only; the platform's
// up-down (the Windows backend's) has its own rules there and also reports the end of each click
// on an arrow (WM_VSCROLL with SB_ENDSCROLL and the position).
#ifdef _WIN32
inline constexpr bool kLibraryUpDown = false;
#else
inline constexpr bool kLibraryUpDown = true;
#endif

// A window's queue holds kPostedMessageLimit messages: on Windows that is the platform's own
// limit of posted messages per thread (10,000), which Wine's message queue does not keep.
inline constexpr char kWineHasNoPostLimit[] =
    "Wine's message queue keeps no limit of posted messages (the platform's is 10,000 per "
    "thread): it took every one of 20,000 posts";

// The template: its controls in order, for tests that compare against it.
const platform::ui::DialogTemplate& TestTemplate();

// A calendar record with the given fields, weekday left 0.
inline SYSTEMTIME Time(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

// A record as the tests compare it: "2024-02-29 00:00:00.000 w4" (w: the weekday, Sunday 0).
inline std::string Show(const SYSTEMTIME& st) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d", st.wYear, st.wMonth,
                st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, st.wDayOfWeek);
  return text;
}

// Registers the template and builds `dialog` from it, modeless; false (the case skipped, with the
// reason) where no window can be made at all (Wine without a display).
bool CreateOrSkip(CDialog& dialog);

// Presses Tab until tab stop `id` of `dialog` has the focus, as a person reaches a control
// without clicking it (a click would toggle a check box); false when a round of Tabs never gets
// there.
bool TabTo(const CWnd& dialog, int id);

class CTestDlg : public CDialog {
 public:
  CTestDlg() : CDialog(kTemplateId) {}

  std::vector<std::string> log;           // one line per handler call, in order
  std::function<void()> onPush;           // extra action of the push button's handler
  std::function<void(WPARAM)> onMessage;  // extra action of kTestMessage's handler
  std::function<void()> onInit;           // extra action at the end of OnInitDialog
  NMDATETIMECHANGE lastChange{};

  CString m_strStatus;
  int m_nRadio = 0;
  int m_nRadio2 = 0;
  CDateTimeCtrl m_ctlTime;
  CDateTimeCtrl m_ctlUntil;
  CMonthCalCtrl m_ctlCalendar;
  CSpinButtonCtrl m_ctlSpin;
  CStatic m_grp;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  LRESULT OnTestMessage(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnVScroll(UINT code, UINT pos, CWnd* sender);
  void OnDestroy();
  void OnPush();
  void OnRadioB();
  void OnCheck();
  void OnKillFocusEdit();
  void OnUntilChange(NMHDR* header, LRESULT* result);

  using MessageMap = platform::ui::MessageMap<CTestDlg, CDialog>;
  static const MessageMap messageMap;
  const platform::ui::MessageTable* GetMessageMap() const override { return &messageMap; }
};

// Shows a CTestDlg, active, for each test; destroys its window afterwards.
class DialogFixture : public ::testing::Test {
 public:
  using Key = platform::ui::test::Key;

  void SetUp() override;
  void TearDown() override;

  // Presses the left button at the point (`fx`, `fy`) of control `id`, as fractions of its size,
  // on whatever is under that point; false (and a failure) when that is not the control.
  bool ClickAt(int id, double fx = 0.5, double fy = 0.5);
  // Clicks control `id` at its centre.
  void Click(int id) { ASSERT_TRUE(ClickAt(id)); }
  // Presses a key, with modifiers held, on the focused control.
  static void Press(Key key, unsigned modifiers = platform::ui::test::kNoModifier) {
    platform::ui::test::PressKey(key, modifiers);
  }
  static void TypeText(std::string_view text) { platform::ui::test::TypeText(text); }
  // The control with the keyboard focus; 0 when none has it.
  int FocusedId() const { return platform::ui::test::FocusedId(*dlg); }
  void TabTo(int id) { ASSERT_TRUE(ui_test::TabTo(*dlg, id)) << "Tab never reached " << id; }

  bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
  std::string Text(int id) const {
    CString text;
    dlg->GetDlgItemText(id, text);
    return text.str();
  }
  bool Shown() const { return (dlg->GetStyle() & WS_VISIBLE) != 0; }

  std::unique_ptr<CTestDlg> dlg;
};

}  // namespace ui_test
