// A small dialog of every control kind, whose handlers log what reaches them through the table,
// and a fixture that shows it modelessly and makes it the active window.
#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/class_library.h"
#include "platform/ui/testing/test_seam.h"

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

// The template: its controls in order, for tests that compare against it.
const platform::ui::DialogTemplate& TestTemplate();

// Where the dialog places a control of its template, in pixels: place and size convert separately,
// as the dialog builds its controls.
QRect Mapped(const CDialog& dialog, const platform::ui::ControlTemplate& control);

class CTestDlg : public CDialog {
 public:
  CTestDlg() : CDialog(kTemplateId) {}

  std::vector<std::string> log;           // one line per handler call, in order
  std::function<void()> onPush;           // extra action of the push button's handler
  std::function<void(WPARAM)> onMessage;  // extra action of kTestMessage's handler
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
  void SetUp() override;
  void TearDown() override;

  QWidget* Widget(int id) const { return platform::ui::test::ControlWidget(*dlg, id); }
  QWidget* DialogWidget() const { return platform::ui::test::WidgetOf(*dlg); }

  std::unique_ptr<CTestDlg> dlg;
};

}  // namespace ui_test
