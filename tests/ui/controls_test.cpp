// The controls: up-down placement, stepping and notifications, number-only edits, reading edits
// as numbers, the date-time pickers' values and range, and the month calendar's selection.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include "support/local_clock_guard.h"
#include "test_dialog.h"
#include "tests/support/run_until.h"
#include "tests/support/widget_place.h"

namespace ui_test {
namespace {

using Fixture = DialogFixture;

const platform::ui::ControlTemplate& TemplateOf(int id) {
  for (const auto& c : TestTemplate().controls) {
    if (c.id == id) {
      return c;
    }
  }
  throw std::logic_error("no such control");
}

QRect Mapped(const CDialog& dialog, int id) {
  return ui_test::Mapped(dialog, TemplateOf(id));
}

QString Text(QWidget* edit) {
  return static_cast<QLineEdit*>(edit)->text();
}

TEST_F(Fixture, UpDownSitsAgainstItsBuddysRightEdgeWhateverTheTemplateSays) {
  const QRect edit = Mapped(*dlg, kEdit);
  const int width = Mapped(*dlg, kSpin).width();
  const QRect spin = testing_support::PlaceInWindow(Widget(kSpin));
  EXPECT_EQ(spin, QRect(edit.right() + 1 - width, edit.top(), width, edit.height()));
  EXPECT_EQ(testing_support::PlaceInWindow(Widget(kEdit)),
            QRect(edit.topLeft(), QSize(edit.width() - width, edit.height())));
  EXPECT_EQ(testing_support::PlaceInWindow(Widget(kEdit)).right() + 1, spin.left());
}

TEST_F(Fixture, UpDownStepsWithinItsRangeAndReportsEveryChange) {
  QWidget* spin = Widget(kSpin);
  QWidget* edit = Widget(kEdit);
  const auto up = [spin] {
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 1));
  };
  const auto down = [spin] {
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() - 2));
  };
  const auto key = [edit](Qt::Key k) {
    edit->setFocus();
    QTest::keyClick(edit, k);
  };
  struct Step {
    const char* name;
    const char* before;  // written into the buddy first; nullptr keeps it
    std::function<void()> act;
    const char* after;
    bool reported;
  };
  const Step steps[] = {
      {"up from 22", "22", up, "23", true},
      {"up to the top bound", nullptr, up, "24", true},
      {"up at the top bound changes nothing", nullptr, up, "24", false},
      {"the Down key steps down", nullptr, [&] { key(Qt::Key_Down); }, "23", true},
      {"the Up key steps up", nullptr, [&] { key(Qt::Key_Up); }, "24", true},
      {"a typed value beyond the range stays", "25", [] {}, "25", false},
      {"a step brings it back within the range", nullptr, up, "24", true},
      {"down at the bottom bound changes nothing", "0", down, "0", false},
      {"unreadable text steps from the last position", "x", up, "1", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.before != nullptr) {
      dlg->SetDlgItemText(kEdit, step.before);
    }
    dlg->log.clear();
    step.act();
    EXPECT_EQ(Text(edit), step.after);
    if (step.reported) {
      ASSERT_EQ(dlg->log.size(), 1u);
      EXPECT_EQ(dlg->log[0], std::string("vscroll 4 ") + step.after + " 202");
    } else {
      EXPECT_TRUE(dlg->log.empty()) << dlg->log.front();
    }
  }
  int lower = -1;
  int upper = -1;
  dlg->m_ctlSpin.GetRange32(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 24);

  dlg->m_ctlSpin.EnableWindow(FALSE);
  dlg->log.clear();
  up();
  key(Qt::Key_Up);
  EXPECT_EQ(Text(edit), "1");
  EXPECT_TRUE(dlg->log.empty());
}

TEST_F(Fixture, NumberEditsTakeDigitsOnly) {
  QTest::keyClicks(Widget(kEdit), "1a2-3 4");
  EXPECT_EQ(Text(Widget(kEdit)), "1234");
  QTest::keyClicks(Widget(kText), "a-1");
  EXPECT_EQ(Text(Widget(kText)), "a-1");
}

TEST_F(Fixture, GetDlgItemIntReadsSignedDecimalsAndGivesZeroForTheRest) {
  struct Case {
    const char* text;
    BOOL asSigned;
    long long value;
    BOOL translated;
  };
  const Case cases[] = {
      {"42", TRUE, 42, TRUE},         {" -7 ", TRUE, -7, TRUE},
      {"+8", TRUE, 8, TRUE},          {"-2147483648", TRUE, -2147483648LL, TRUE},
      {"2147483648", TRUE, 0, FALSE}, {"4294967295", FALSE, 4294967295LL, TRUE},
      {"-1", FALSE, 0, FALSE},        {"12a", TRUE, 0, FALSE},
      {"1 2", TRUE, 0, FALSE},        {"", TRUE, 0, FALSE},
      {"-", TRUE, 0, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    dlg->SetDlgItemText(kText, c.text);
    BOOL translated = -1;
    const UINT value = dlg->GetDlgItemInt(kText, &translated, c.asSigned);
    EXPECT_EQ(value, static_cast<UINT>(c.value));
    EXPECT_EQ(translated, c.translated);
  }
  EXPECT_EQ(dlg->GetDlgItemInt(4711), 0u);  // no such control
}

SYSTEMTIME Time(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

std::string Show(const SYSTEMTIME& st) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d", st.wYear, st.wMonth,
                st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, st.wDayOfWeek);
  return text;
}

TEST(DateTimePicker, HoldsItsCreationMomentThenRefusesValuesOutsideItsRange) {
  platform::ui::RegisterDialogResource(kTemplateId, TestTemplate());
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

TEST_F(Fixture, DatePickerKeepsTheTimeOfDayItDoesNotShow) {
  const SYSTEMTIME st = Time(2024, 3, 2, 7, 30, 15);
  ASSERT_TRUE(dlg->m_ctlUntil.SetTime(&st));
  Widget(kUntil)->setFocus();
  QTest::keyClick(Widget(kUntil), Qt::Key_Up);  // one step of the focused section
  SYSTEMTIME held{};
  dlg->m_ctlUntil.GetTime(&held);
  EXPECT_NE(Show(held).substr(0, 10), "2024-03-02");
  EXPECT_EQ(Show(held).substr(11, 8), "07:30:15");
  EXPECT_EQ(Show(dlg->lastChange.st), Show(held));
}

TEST_F(Fixture, TheEndDatesCalendarDropsDownAgainstTheRightEdge) {
  auto* picker = static_cast<QDateTimeEdit*>(Widget(kUntil));
  ASSERT_TRUE(picker->calendarPopup());
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
  QWidget* popup = picker->calendarWidget()->window();
  ASSERT_TRUE(
      testing_support::RunUntil([popup] { return popup->isVisible(); }, std::chrono::seconds(5)));
  const QPoint corner = picker->mapToGlobal(QPoint(picker->width(), picker->height()));
  EXPECT_EQ(popup->frameGeometry().right() + 1, corner.x());
  EXPECT_EQ(popup->frameGeometry().top(), corner.y());
  popup->hide();
}

TEST_F(Fixture, CalendarSelectsValidDatesOnly) {
  const SYSTEMTIME leap = Time(2024, 2, 29, 13, 14, 15);
  EXPECT_TRUE(dlg->m_ctlCalendar.SetCurSel(&leap));
  const SYSTEMTIME missing = Time(2023, 2, 29);
  EXPECT_FALSE(dlg->m_ctlCalendar.SetCurSel(&missing));
  SYSTEMTIME selected{};
  EXPECT_TRUE(dlg->m_ctlCalendar.GetCurSel(&selected));
  EXPECT_EQ(Show(selected), "2024-02-29 00:00:00.000 w4");
  EXPECT_EQ(static_cast<QCalendarWidget*>(Widget(kCalendar))->selectedDate(), QDate(2024, 2, 29));
  // The same through the message, as code holding only the handle sends it.
  const SYSTEMTIME next = Time(2024, 3, 1);
  EXPECT_EQ(
      ::SendMessageA(dlg->m_ctlCalendar.m_hWnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&next)),
      TRUE);
  EXPECT_EQ(static_cast<QCalendarWidget*>(Widget(kCalendar))->selectedDate(), QDate(2024, 3, 1));
}

}  // namespace
}  // namespace ui_test
