// The dialog class as a person uses it, on either backend: routing through the message table,
// data exchange, radio groups, tab order, the modal run and message boxes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_dialog.h"
#include "tests/support/run_until.h"

namespace ui_test {
namespace {

using Fixture = DialogFixture;
using Key = platform::ui::test::Key;

TEST_F(Fixture, EveryEventReachesItsRowOfTheTable) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> prepare;  // before the log starts
    std::function<void(Fixture&)> act;
    std::string expected;
  };
  const auto none = [](Fixture&) {};
  const Case cases[] = {
      {"click on a push button", none, [](Fixture& f) { f.Click(kPush); }, "push"},
      {"Enter in an edit clicks the default button", [](Fixture& f) { f.Click(kText); },
       [](Fixture&) { Press(Key::kReturn); }, "push"},
      {"click on a radio button", none, [](Fixture& f) { f.Click(kRadioB); }, "radioB"},
      {"space on a check box", [](Fixture& f) { f.TabTo(kCheck); },
       [](Fixture&) { Press(Key::kSpace); }, "check 1"},
      {"an edit loses the focus", [](Fixture& f) { f.Click(kEdit); },
       [](Fixture& f) { f.Click(kText); }, "killfocus"},
      {"the user changes the end date", [](Fixture& f) { f.Click(kUntil); },
       [](Fixture&) { Press(Key::kUp); }, "until 251"},
      {"a sent message", none, [](Fixture& f) { f.dlg->SendMessage(kTestMessage, 5, 6); },
       "message 5 6"},
      {"a posted message", none,
       [](Fixture& f) {
         ASSERT_EQ(::PostMessage(f.dlg->m_hWnd, kTestMessage, 3, 4), TRUE);
         ASSERT_TRUE(testing_support::RunUntil([&f] { return f.dlg->log.back() != "init"; },
                                               std::chrono::seconds(5)));
       },
       "message 3 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(*this);
    dlg->log = {"init"};
    c.act(*this);
    ASSERT_EQ(dlg->log.size(), 2u) << dlg->log.back();
    EXPECT_EQ(dlg->log.back(), c.expected);
  }
  // The end-date notification carried the picker's new value.
  SYSTEMTIME held{};
  dlg->m_ctlUntil.GetTime(&held);
  EXPECT_EQ(dlg->lastChange.nmhdr.code, DTN_DATETIMECHANGE);
  EXPECT_EQ(dlg->lastChange.nmhdr.hwndFrom, dlg->m_ctlUntil.m_hWnd);
  EXPECT_EQ(dlg->lastChange.dwFlags, GDT_VALID);
  EXPECT_EQ(dlg->lastChange.st.wYear, held.wYear);
  EXPECT_EQ(dlg->lastChange.st.wMonth, held.wMonth);
  EXPECT_EQ(dlg->lastChange.st.wDay, held.wDay);
}

TEST_F(Fixture, MessagesWithoutARowGetTheDefaultHandling) {
  // IDOK has no row of the test dialog: the dialog's default ends it; nothing else runs.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(testing_support::LetTheLoopTurn(5));
  EXPECT_EQ(dlg->log, std::vector<std::string>{"init"});
  EXPECT_FALSE(Shown());
}

TEST_F(Fixture, DataExchangeRunsBothWays) {
  dlg->m_strStatus = "Armed";
  dlg->m_nRadio = 2;
  dlg->m_nRadio2 = 1;
  dlg->UpdateData(FALSE);
  EXPECT_EQ(Text(kStatus), "Armed");
  // Indices count in template order (A, B, C), not by identifier.
  EXPECT_FALSE(Checked(kRadioA));
  EXPECT_FALSE(Checked(kRadioB));
  EXPECT_TRUE(Checked(kRadioC));
  EXPECT_FALSE(Checked(kRadioX));
  EXPECT_TRUE(Checked(kRadioY));

  Click(kRadioB);
  dlg->SetDlgItemText(kStatus, "typed");
  dlg->UpdateData(TRUE);
  EXPECT_EQ(dlg->m_nRadio, 1);
  EXPECT_EQ(dlg->m_nRadio2, 1);
  EXPECT_EQ(dlg->m_strStatus, "typed");

  dlg->m_nRadio = -1;
  dlg->UpdateData(FALSE);
  for (int id : {kRadioA, kRadioB, kRadioC}) {
    EXPECT_FALSE(Checked(id)) << id;
  }
  dlg->UpdateData(TRUE);
  EXPECT_EQ(dlg->m_nRadio, -1);

  // A bound member is the dialog's handle of its control until the window goes.
  EXPECT_NE(dlg->m_ctlTime.m_hWnd, nullptr);
  EXPECT_EQ(dlg->GetDlgItem(kTime), &dlg->m_ctlTime);
  EXPECT_EQ(dlg->m_ctlSpin.GetBuddy(), dlg->GetDlgItem(kEdit));
  dlg->DestroyWindow();
  EXPECT_EQ(dlg->m_ctlTime.m_hWnd, nullptr);
  EXPECT_EQ(dlg->m_ctlSpin.m_hWnd, nullptr);
  EXPECT_EQ(dlg->log.back(), "destroy");
}

TEST_F(Fixture, RadioGroupsStartAtWsGroupAndArrowKeysMoveWithinThem) {
  Click(kRadioA);
  Click(kRadioX);
  EXPECT_TRUE(Checked(kRadioA));  // another group: untouched
  Click(kRadioA);
  EXPECT_TRUE(Checked(kRadioA));  // a click never clears an automatic radio button

  struct Step {
    int from;
    Key key;
    int to;
  };
  const Step steps[] = {{kRadioA, Key::kDown, kRadioB}, {kRadioB, Key::kDown, kRadioC},
                        {kRadioC, Key::kDown, kRadioA}, {kRadioA, Key::kUp, kRadioC},
                        {kRadioX, Key::kDown, kRadioY}, {kRadioY, Key::kRight, kRadioX}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.from) + " -> " + std::to_string(step.to));
    if (FocusedId() != step.from) {
      Click(step.from);  // checked already: the click only moves the focus
    }
    ASSERT_EQ(FocusedId(), step.from);
    Press(step.key);
    EXPECT_TRUE(Checked(step.to));
    EXPECT_FALSE(Checked(step.from));
    EXPECT_EQ(FocusedId(), step.to);
  }
  EXPECT_TRUE(Checked(kRadioX));
  EXPECT_TRUE(Checked(kRadioC));
}

TEST_F(Fixture, TabVisitsTheTabStopsInTemplateOrder) {
  EXPECT_EQ(FocusedId(), kPush);  // OnInitDialog returned TRUE: the first tab stop
  // The template's tab stops; the platform's radio buttons also make the checked one of each
  // group a tab stop of its own accord (it reports WS_TABSTOP then), and Tab stops there too.
  const std::vector<int> stops = {kEdit, kCheck, kTime, kUntil, kCalendar, kText, kPush};
  std::vector<int> expected;
  for (const auto& c : TestTemplate().controls) {
    const bool radio = c.windowClass == WC_BUTTON && (c.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if (std::find(stops.begin(), stops.end(), c.id) != stops.end() && c.id != kPush) {
      expected.push_back(c.id);
    } else if (radio && (dlg->GetDlgItem(c.id)->GetStyle() & WS_TABSTOP) != 0) {
      expected.push_back(c.id);
    }
  }
  expected.push_back(kPush);
  std::vector<int> visited;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Press(Key::kTab);
    visited.push_back(FocusedId());
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(Fixture, MessageBoxesAreModalAndCaptionedWithTheApplicationName) {
  platform::ui::test::MessageBoxCloser closer;
  int result = 0;
  dlg->onPush = [&result] {
    result = AfxMessageBox("Error: first line\nsecond line", MB_ICONERROR);
  };
  Click(kPush);
  ASSERT_EQ(closer.Shown().size(), 1u);
  EXPECT_EQ(closer.Shown()[0].text, "Error: first line\nsecond line");
  EXPECT_EQ(closer.Shown()[0].caption, AfxGetAppName());
  EXPECT_EQ(closer.Shown()[0].caption, UI_TEST_PROGRAM);  // the executable's name
  EXPECT_EQ(closer.Shown()[0].type, MB_ICONERROR);
  EXPECT_EQ(result, IDOK);
}

TEST(ModalDialog, TheRunEndsThroughTheTableAndReturnsAfterTheWindowIsGone) {
  struct Case {
    const char* name;
    std::function<void(CTestDlg&)> close;
    INT_PTR expected;
  };
  const auto press = [](CTestDlg& d, Key key) {
    ASSERT_TRUE(platform::ui::test::BringToFront(d));
    platform::ui::test::PressKey(key);
  };
  const Case cases[] = {
      {"Escape", [&](CTestDlg& d) { press(d, Key::kEscape); }, IDCANCEL},
      {"the close box",
       [](CTestDlg& d) {
         ASSERT_TRUE(platform::ui::test::BringToFront(d));
         ASSERT_TRUE(platform::ui::test::ClickCloseBox(d));
       },
       IDCANCEL},
      {"EndDialog in a handler",
       [](CTestDlg& d) {
         d.onPush = [&d] { d.EndDialog(7); };
         ASSERT_TRUE(platform::ui::test::BringToFront(d));
         ASSERT_TRUE(platform::ui::test::ClickAt(*d.GetDlgItem(kPush)));
       },
       7},
  };
  platform::ui::test::EnsureUiStarted();
  platform::ui::RegisterDialogResource(kTemplateId, TestTemplate());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestDlg dialog;
    HWND handle = nullptr;
    bool shown = false;
    // Acts once the modal run has begun: a message posted during initialisation is handled
    // inside the dialog's own loop, after the dialog is shown.
    dialog.onInit = [&dialog] { dialog.PostMessage(kTestMessage, 0, 0); };
    dialog.onMessage = [&](WPARAM) {
      handle = dialog.m_hWnd;
      shown = (dialog.GetStyle() & WS_VISIBLE) != 0;
      c.close(dialog);
    };
    const INT_PTR result = dialog.DoModal();
    if (result == -1 && platform::ui::test::UnderWine()) {
      GTEST_SKIP() << "no window can be made here (Wine without a display)";
    }
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.log.front(), "init");
    EXPECT_EQ(dialog.log.back(), "destroy");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(::PostMessage(handle, kTestMessage, 0, 0), FALSE);  // the window is gone
  }
}

TEST(ModalDialog, AMissingTemplateShowsNothing) {
  platform::ui::test::EnsureUiStarted();
  CDialog dialog(4711);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
}  // namespace ui_test
