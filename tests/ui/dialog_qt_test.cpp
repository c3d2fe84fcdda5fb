// The dialog as the Qt backend's widgets show it: the layout in dialog units of the dialog font,
// the window's flags and title, and what a screen reader reads of each control.
#include <QAccessible>
#include <QFontMetrics>

#include "test_dialog_qt.h"
#include "tests/support/widget_place.h"

namespace ui_test {
namespace {

using Fixture = QtDialogFixture;

// Reads the finished widgets through Qt itself and compares them with the template and with what
// the dialog's own calls report. Layout is checked in pixels worked out from the font's metrics,
// and accessibility through the interface Qt offers to screen readers, so text set through the
// dialog must arrive there too.
TEST_F(Fixture, DataExchangeWritesWhatAScreenReaderReads) {
  dlg->m_strStatus = "Armed";
  dlg->UpdateData(FALSE);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kStatus))->text(QAccessible::Name),
            "Armed");
}

TEST_F(Fixture, LayoutIsInDialogUnitsOfTheDialogFont) {
  const QFontMetrics metrics(DialogWidget()->font());
  // The average width of the 52 letters, rounded to the nearest pixel: 338 pixels give 338 / 26 =
  // 13, then (13 + 1) / 2 = 7 for an average of 6.5.
  const int baseX =
      (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) /
      2;
  // Four horizontal and eight vertical dialog units make one base unit each way, so the mapped
  // corner is the base unit itself.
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
  // The status control's name is its current text, so it needs one before the table is checked.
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
  // With the name taken by the text, "State" is offered as the description.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kStatus))->text(QAccessible::Description),
            "State");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kSpin))->role(), QAccessible::SpinBox);
}

}  // namespace
}  // namespace ui_test
