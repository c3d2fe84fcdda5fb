// The controls as the Qt backend's widgets show them: the up-down's place against its buddy, the
// pickers' creation moment by the library's clock, their range and time format, where the
// end date's calendar drops down, and the date the calendar widget shows. (The native controls
// of the Windows backend have the platform's own range, 1601-9999, and time format, the
// locale's.)
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "test_dialog_qt.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/run_until.h"
#include "tests/support/widget_place.h"

namespace ui_test {
namespace {

using Fixture = QtDialogFixture;

// Compares the Qt widgets' geometry, text and dates with the test template and with fixed moments.
// The expected rectangle of a control comes from its template entry, found by identifier and
// mapped through the dialog; the actual one comes from PlaceInWindow. The fixture tests work on a
// dialog that is already there, while the picker test creates its own, because its clock has to be
// frozen before the controls are made.
const platform::ui::ControlTemplate& TemplateOf(int id) {
  for (const auto& c : TestTemplate().controls) {
    if (c.id == id) {
      return c;
    }
  }
  // The function returns a reference, so an unknown identifier has nothing to give back; the
  // exception fails the test that asked.
  throw std::logic_error("no such control");
}

// This overload hides the one in ui_test from unqualified calls, hence the qualified name in its
// body.
QRect Mapped(const CDialog& dialog, int id) {
  return ui_test::Mapped(dialog, TemplateOf(id));
}

TEST_F(Fixture, UpDownSitsAgainstItsBuddysRightEdgeWhateverTheTemplateSays) {
  const QRect edit = Mapped(*dlg, kEdit);
  const int width = Mapped(*dlg, kSpin).width();
  const QRect spin = testing_support::PlaceInWindow(Widget(kSpin));
  // QRect::right() is the last pixel inside, so the edge is right() + 1. With a template edit at x
  // 10, 50 wide, and an up-down 12 wide, the up-down starts at 59 + 1 - 12 = 48 and the edit
  // shrinks to 38, covering 10 to 47.
  EXPECT_EQ(spin, QRect(edit.right() + 1 - width, edit.top(), width, edit.height()));
  EXPECT_EQ(testing_support::PlaceInWindow(Widget(kEdit)),
            QRect(edit.topLeft(), QSize(edit.width() - width, edit.height())));
  EXPECT_EQ(testing_support::PlaceInWindow(Widget(kEdit)).right() + 1, spin.left());
}

TEST(DateTimePicker, HoldsItsCreationMomentThenRefusesValuesOutsideItsRange) {
  platform::ui::RegisterDialogResource(kTemplateId, TestTemplate());
  // Declared before the dialog, so the clock already stands still when Create makes the pickers
  // and is restored only after the dialog object is gone.
  const testing_support::FrozenClock clock(Time(2024, 5, 7, 14, 5, 9, 250));
  CTestDlg dlg;
  ASSERT_TRUE(dlg.Create(kTemplateId));
  SYSTEMTIME held{};
  EXPECT_EQ(dlg.m_ctlUntil.GetTime(&held), GDT_VALID);
  EXPECT_EQ(Show(held), "2024-05-07 14:05:09.250 w2");
  // The time picker switched to the time format in OnInitDialog.
  EXPECT_EQ(static_cast<QDateTimeEdit*>(platform::ui::test::ControlWidget(dlg, kTime))->text(),
            "14:05:09");

  DATE date = 0;
  struct Case {
    const char* name;
    std::function<BOOL()> set;
    bool accepted;
    const char* held;  // what the picker holds afterwards
  };
  // The rows run in order on one picker: a refused value must leave what the last accepted row
  // set. In the last row 2.25 means two days and a quarter after 30 December 1899, which is 1
  // January 1900, 06:00.
  const Case cases[] = {
      {"a day before the range",
       [&] {
         const SYSTEMTIME st = Time(1752, 9, 13, 23, 59, 59);
         return dlg.m_ctlUntil.SetTime(&st);
       },
       false, "2024-05-07 14:05:09.250 w2"},
      {"the first moment of the range",
       [&] {
         const SYSTEMTIME st = Time(1752, 9, 14);
         return dlg.m_ctlUntil.SetTime(&st);
       },
       true, "1752-09-14 00:00:00.000 w4"},
      {"the last second of the range",
       [&] {
         const SYSTEMTIME st = Time(9999, 12, 31, 23, 59, 59);
         return dlg.m_ctlUntil.SetTime(&st);
       },
       true, "9999-12-31 23:59:59.000 w5"},
      {"30 February",
       [&] {
         const SYSTEMTIME st = Time(2023, 2, 30);
         return dlg.m_ctlUntil.SetTime(&st);
       },
       false, "9999-12-31 23:59:59.000 w5"},
      {"an invalid automation date",
       [&] {
         COleDateTime invalid;
         invalid.SetStatus(COleDateTime::invalid);
         return dlg.m_ctlUntil.SetTime(invalid);
       },
       false, "9999-12-31 23:59:59.000 w5"},
      {"an automation date of 1601 (tick time 0)",
       [&] {
         const SYSTEMTIME st = Time(1601, 1, 1);
         // The conversion itself must succeed, so that the refusal below is the picker's and not a
         // failed conversion.
         EXPECT_TRUE(SystemTimeToVariantTime(&st, &date));
         return dlg.m_ctlUntil.SetTime(COleDateTime(date));
       },
       false, "9999-12-31 23:59:59.000 w5"},
      {"an automation date within the range",
       [&] { return dlg.m_ctlUntil.SetTime(COleDateTime(2.25)); }, true,
       "1900-01-01 06:00:00.000 w1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.set(), c.accepted ? TRUE : FALSE);
    dlg.m_ctlUntil.GetTime(&held);
    EXPECT_EQ(Show(held), c.held);
  }
  // Values set by the program send no notification.
  EXPECT_EQ(dlg.log, std::vector<std::string>{"init"});
  dlg.DestroyWindow();
}

TEST_F(Fixture, TheEndDatesCalendarDropsDownAgainstTheRightEdge) {
  auto* picker = static_cast<QDateTimeEdit*>(Widget(kUntil));
  ASSERT_TRUE(picker->calendarPopup());
  // Four pixels in from the right edge, at half height, lies on the drop-down arrow.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
  QWidget* popup = picker->calendarWidget()->window();
  ASSERT_TRUE(
      testing_support::RunUntil([popup] { return popup->isVisible(); }, std::chrono::seconds(5)));
  // One pixel past the picker's bottom right corner, so equality below means flush right edges and
  // no gap under the picker.
  const QPoint corner = picker->mapToGlobal(QPoint(picker->width(), picker->height()));
  EXPECT_EQ(popup->frameGeometry().right() + 1, corner.x());
  EXPECT_EQ(popup->frameGeometry().top(), corner.y());
  // An open popup keeps taking mouse and key input, so it is closed before the test ends.
  popup->hide();
}

TEST_F(Fixture, TheCalendarWidgetShowsTheSelectedDate) {
  const SYSTEMTIME leap = Time(2024, 2, 29, 13, 14, 15);
  EXPECT_TRUE(dlg->m_ctlCalendar.SetCurSel(&leap));
  const SYSTEMTIME missing = Time(2023, 2, 29);
  EXPECT_FALSE(dlg->m_ctlCalendar.SetCurSel(&missing));
  // Read after the refusal, this shows both that the leap day reached the widget and that the
  // missing day left it alone.
  EXPECT_EQ(static_cast<QCalendarWidget*>(Widget(kCalendar))->selectedDate(), QDate(2024, 2, 29));
  const SYSTEMTIME next = Time(2024, 3, 1);
  EXPECT_EQ(
      ::SendMessageA(dlg->m_ctlCalendar.m_hWnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&next)),
      TRUE);
  EXPECT_EQ(static_cast<QCalendarWidget*>(Widget(kCalendar))->selectedDate(), QDate(2024, 3, 1));
}

}  // namespace
}  // namespace ui_test
