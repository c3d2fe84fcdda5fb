// The dialog class: routing through the message table, data exchange, radio groups, tab order,
// dialog units, accessible names, the modal run and the message box seam.
#include <QAccessible>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "test_dialog.h"
#include "tests/support/run_until.h"
#include "tests/support/widget_place.h"

namespace ui_test {
namespace {

using Fixture = DialogFixture;

bool Checked(QWidget* widget) {
  return static_cast<QAbstractButton*>(widget)->isChecked();
}

TEST_F(Fixture, EveryEventReachesItsRowOfTheTable) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> act;
    std::string expected;
  };
  const Case cases[] = {
      {"click on a push button",
       [](Fixture& f) { QTest::mouseClick(f.Widget(kPush), Qt::LeftButton); }, "push"},
      {"Enter in an edit clicks the default button",
       [](Fixture& f) {
         f.Widget(kText)->setFocus();
         QTest::keyClick(f.Widget(kText), Qt::Key_Return);
       },
       "push"},
      {"click on a radio button",
       [](Fixture& f) { QTest::mouseClick(f.Widget(kRadioB), Qt::LeftButton); }, "radioB"},
      {"space on a check box",
       [](Fixture& f) {
         f.Widget(kCheck)->setFocus();
         QTest::keyClick(f.Widget(kCheck), Qt::Key_Space);
       },
       "check 1"},
      {"an edit loses the focus",
       [](Fixture& f) {
         f.Widget(kEdit)->setFocus();
         f.Widget(kText)->setFocus();
       },
       "killfocus"},
      {"the user changes the end date",
       [](Fixture& f) {
         f.Widget(kUntil)->setFocus();
         QTest::keyClick(f.Widget(kUntil), Qt::Key_Up);
       },
       "until 251"},
      {"a sent message", [](Fixture& f) { f.dlg->SendMessage(kTestMessage, 5, 6); }, "message 5 6"},
      {"a posted message",
       [](Fixture& f) {
         ASSERT_EQ(::PostMessage(f.dlg->m_hWnd, kTestMessage, 3, 4), TRUE);
         ASSERT_TRUE(testing_support::RunUntil([&f] { return f.dlg->log.back() != "init"; },
                                               std::chrono::seconds(5)));
       },
       "message 3 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg->log = {"init"};
    c.act(*this);
    ASSERT_EQ(dlg->log.size(), 2u);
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
  EXPECT_EQ(dlg->log, std::vector<std::string>{"init"});
  EXPECT_FALSE(DialogWidget()->isVisible());
}

TEST_F(Fixture, DataExchangeRunsBothWays) {
  dlg->m_strStatus = "Armed";
  dlg->m_nRadio = 2;
  dlg->m_nRadio2 = 1;
  dlg->UpdateData(FALSE);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kStatus))->text(QAccessible::Name),
            "Armed");
  // Indices count in template order (A, B, C), not by identifier.
  EXPECT_FALSE(Checked(Widget(kRadioA)));
  EXPECT_FALSE(Checked(Widget(kRadioB)));
  EXPECT_TRUE(Checked(Widget(kRadioC)));
  EXPECT_FALSE(Checked(Widget(kRadioX)));
  EXPECT_TRUE(Checked(Widget(kRadioY)));

  QTest::mouseClick(Widget(kRadioB), Qt::LeftButton);
  dlg->SetDlgItemText(kStatus, "typed");
  dlg->UpdateData(TRUE);
  EXPECT_EQ(dlg->m_nRadio, 1);
  EXPECT_EQ(dlg->m_nRadio2, 1);
  EXPECT_EQ(dlg->m_strStatus, "typed");

  dlg->m_nRadio = -1;
  dlg->UpdateData(FALSE);
  for (int id : {kRadioA, kRadioB, kRadioC}) {
    EXPECT_FALSE(Checked(Widget(id))) << id;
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
  QTest::mouseClick(Widget(kRadioA), Qt::LeftButton);
  QTest::mouseClick(Widget(kRadioX), Qt::LeftButton);
  EXPECT_TRUE(Checked(Widget(kRadioA)));  // another group: untouched
  QTest::mouseClick(Widget(kRadioA), Qt::LeftButton);
  EXPECT_TRUE(Checked(Widget(kRadioA)));  // a click never clears an automatic radio button

  struct Step {
    int from;
    Qt::Key key;
    int to;
  };
  const Step steps[] = {{kRadioA, Qt::Key_Down, kRadioB}, {kRadioB, Qt::Key_Down, kRadioC},
                        {kRadioC, Qt::Key_Down, kRadioA}, {kRadioA, Qt::Key_Up, kRadioC},
                        {kRadioX, Qt::Key_Down, kRadioY}, {kRadioY, Qt::Key_Right, kRadioX}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.from) + " -> " + std::to_string(step.to));
    Widget(step.from)->setFocus();
    QTest::keyClick(Widget(step.from), step.key);
    EXPECT_TRUE(Checked(Widget(step.to)));
    EXPECT_FALSE(Checked(Widget(step.from)));
    EXPECT_EQ(QApplication::focusWidget(), Widget(step.to));
  }
  EXPECT_TRUE(Checked(Widget(kRadioX)));
  EXPECT_TRUE(Checked(Widget(kRadioC)));
}

TEST_F(Fixture, TabVisitsTheTabStopsInTemplateOrder) {
  const auto idOfFocus = [this] {
    // The innermost control that holds the focus: a group box holds the controls it frames.
    QWidget* focus = QApplication::focusWidget();
    int id = 0;
    for (const auto& c : TestTemplate().controls) {
      QWidget* w = Widget(c.id);
      if (w != nullptr && (focus == w || w->isAncestorOf(focus))) {
        id = c.id;
      }
    }
    return id;
  };
  EXPECT_EQ(idOfFocus(), kPush);  // OnInitDialog returned TRUE: the first tab stop
  std::vector<int> visited;
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(idOfFocus());
  }
  EXPECT_EQ(visited, (std::vector<int>{kEdit, kCheck, kTime, kUntil, kCalendar, kText, kPush}));
}

TEST_F(Fixture, LayoutIsInDialogUnitsOfTheDialogFont) {
  const QFontMetrics metrics(DialogWidget()->font());
  const int baseX =
      (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) /
      2;
  RECT unit{0, 0, 4, 8};
  dlg->MapDialogRect(&unit);
  EXPECT_EQ(unit.right, baseX);
  EXPECT_EQ(unit.bottom, metrics.height());
  EXPECT_EQ(DialogWidget()->font().pointSize(), 8);

  for (const auto& c : TestTemplate().controls) {
    if (c.id == IDC_STATIC || c.id == kSpin || c.id == kEdit || c.id == kCalendar) {
      continue;  // up-down and buddy are placed together; the calendar sits inside its edge
    }
    EXPECT_EQ(testing_support::PlaceInWindow(Widget(c.id)), Mapped(*dlg, c)) << c.id;
  }
  RECT client{0, 0, 300, 200};
  dlg->MapDialogRect(&client);
  const QSize expected(client.right, client.bottom);
  EXPECT_EQ(DialogWidget()->size(), expected);
  EXPECT_EQ(DialogWidget()->minimumSize(), expected);  // not resizable
  EXPECT_EQ(DialogWidget()->maximumSize(), expected);
  EXPECT_FALSE(DialogWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(DialogWidget()->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(DialogWidget()->windowTitle(), " Test Dialog");
}

TEST_F(Fixture, EveryControlHasAnAccessibleName) {
  dlg->SetDlgItemText(kStatus, "Armed");
  struct Case {
    int id;
    const char* name;
  };
  const Case cases[] = {{kPush, "Push"},   {kRadioB, "Beta"}, {kCheck, "Check"},
                        {kGroup, "Group"}, {kEdit, "Amount"}, {kSpin, "Amount up-down"},
                        {kTime, "Time"},   {kUntil, "Until"}, {kCalendar, "Date"},
                        {kStatus, "Armed"}};
  for (const Case& c : cases) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Widget(c.id));
    ASSERT_NE(accessible, nullptr) << c.id;
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name) << c.id;
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kStatus))->text(QAccessible::Description),
            "State");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kSpin))->role(), QAccessible::SpinBox);
}

TEST_F(Fixture, MessageBoxesAreModalAndCaptionedWithTheApplicationName) {
  platform::ui::test::MessageBoxCloser closer;
  int result = 0;
  dlg->onPush = [&result] {
    result = AfxMessageBox("Error: first line\nsecond line", MB_ICONERROR);
  };
  QTest::mouseClick(Widget(kPush), Qt::LeftButton);
  ASSERT_EQ(closer.Shown().size(), 1u);
  EXPECT_EQ(closer.Shown()[0].text, "Error: first line\nsecond line");
  EXPECT_EQ(closer.Shown()[0].caption, AfxGetAppName());
  EXPECT_EQ(closer.Shown()[0].caption, "ui_dialog_test");  // the executable's name
  EXPECT_EQ(closer.Shown()[0].type, MB_ICONERROR);
  EXPECT_EQ(result, IDOK);
}

TEST(ModalDialog, TheRunEndsThroughTheTableAndReturnsAfterTheWindowIsGone) {
  platform::ui::RegisterDialogResource(kTemplateId, TestTemplate());
  struct Case {
    const char* name;
    std::function<void(CTestDlg&)> close;
    INT_PTR expected;
  };
  const Case cases[] = {
      {"Escape",
       [](CTestDlg& d) { QTest::keyClick(platform::ui::test::WidgetOf(d), Qt::Key_Escape); },
       IDCANCEL},
      {"the close box", [](CTestDlg& d) { platform::ui::test::WidgetOf(d)->close(); }, IDCANCEL},
      {"EndDialog in a handler",
       [](CTestDlg& d) {
         d.onPush = [&d] { d.EndDialog(7); };
         QTest::mouseClick(platform::ui::test::ControlWidget(d, kPush), Qt::LeftButton);
       },
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestDlg dialog;
    HWND handle = nullptr;
    bool shown = false;
    platform::ui::test::ModalDialogHook hook([&](CDialog& running) {
      handle = running.m_hWnd;
      shown = platform::ui::test::WidgetOf(running)->isVisible();
      c.close(dialog);
    });
    EXPECT_EQ(dialog.DoModal(), c.expected);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.log.front(), "init");
    EXPECT_EQ(dialog.log.back(), "destroy");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(::PostMessage(handle, kTestMessage, 0, 0), FALSE);  // the window is gone
  }
}

TEST(ModalDialog, AMissingTemplateShowsNothing) {
  CDialog dialog(4711);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
}  // namespace ui_test
