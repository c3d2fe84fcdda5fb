// The date controls where only the Qt backend's widgets tell the result: the drop-down on the
// accessibility tree, a click at a field found through the text's own font, and the month
// calendar's typed dates (the platform's own calendar takes no typed dates). The clock stands
// still at Tuesday 7 May 2024 14:05:09.
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app_test_support_qt.h"
#include "tests/support/local_clock_guard.h"

namespace app_test {
namespace {

const SYSTEMTIME kNow = Time(2024, 5, 7, 14, 5, 9);

std::string Iso(QDate date) {
  return date.toString(Qt::ISODate).toStdString();
}

class DateKeysQtTest : public QtDemoDialogTest {
 protected:
  void SetUp() override {
    QtDemoDialogTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    // The end-date picker starts disabled (no repeat rule): enabling it is part of every case.
    ClickAt(IDC_REPEAT_INTERVAL);
    ClickAt(IDC_REPEAT_UNTIL);
  }

  QDateTimeEdit* Until() const { return qobject_cast<QDateTimeEdit*>(Control(IDC_UNTIL_DATE)); }
  QWidget* Popup() const { return Until()->calendarWidget()->window(); }

  void FocusUntil() {
    Control(IDC_UNTIL_DATE)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(RunUntil([&] { return Control(IDC_UNTIL_DATE)->hasFocus(); }));
  }

  testing_support::FrozenClock m_clock{kNow};
};

// The drop-down is on the accessibility tree while it is open, under the application, holding
// the focused grid, which reads the date it shows.
TEST_F(DateKeysQtTest, TheOpenDropDownIsOnTheAccessibilityTree) {
  FocusUntil();
  Key(Qt::Key_F4);
  ASSERT_TRUE(RunUntil([&] { return Popup()->isVisible(); }));
  // Qt lists no pop-up among the application's windows (menus neither); the focused grid is
  // reached through the focus and leads up through the drop-down to the application.
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
  ASSERT_NE(grid, nullptr);
  QAccessibleInterface* up = grid;
  bool throughPopup = false;
  for (int depth = 0; up != nullptr && up->object() != qApp && depth < 10; ++depth) {
    throughPopup = throughPopup || up->object() == Popup();
    up = up->parent();
  }
  EXPECT_TRUE(throughPopup);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->object(), qApp);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(Popup())->state().invisible);
  EXPECT_TRUE(grid->state().focused);
  EXPECT_EQ(grid->text(QAccessible::Name), "Until Date");
  EXPECT_EQ(grid->text(QAccessible::Value),
            QLocale().toString(QDate(2024, 5, 7), QStringLiteral("dddd d MMMM yyyy")));
  Key(Qt::Key_Escape);
  ASSERT_TRUE(RunUntil([&] { return !Popup()->isVisible(); }));
}

// A click on a field of the end date selects that field, wherever the text cursor was, so that the
// digits typed next replace it.
TEST_F(DateKeysQtTest, AClickSelectsTheFieldUnderIt) {
  QDateTimeEdit* picker = Until();
  auto* text = picker->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  // The month typed as the picker shows it (a number or a name).
  const QString format = picker->displayFormat();
  const qsizetype m = format.indexOf(u'M');
  const QString monthForm = format.mid(m, format.lastIndexOf(u'M') - m + 1);
  const struct {
    QDateTimeEdit::Section section;
    QString typed;
    QDate expected;
  } cases[] = {
      {QDateTimeEdit::DaySection, QStringLiteral("21"), QDate(2024, 5, 21)},
      {QDateTimeEdit::MonthSection, QLocale().toString(QDate(2024, 9, 1), monthForm),
       QDate(2024, 9, 21)},
      {QDateTimeEdit::YearSection, QStringLiteral("2031"), QDate(2031, 9, 21)},
  };
  for (const auto& c : cases) {
    // The middle of the field in the shown text, found through the text's own cursor positions.
    const QString shown = text->text();
    int first = -1;
    int last = -1;
    for (int i = 0; i <= shown.size(); ++i) {
      text->setCursorPosition(i);
      if (picker->currentSection() == c.section) {
        first = first < 0 ? i : first;
        last = i;
      }
    }
    ASSERT_GE(first, 0) << "section " << c.section;
    text->setCursorPosition(0);
    const QFontMetrics metrics(text->font());
    const int middle = (first + last) / 2;
    QPoint at = text->rect().center();
    at.setX(text->contentsRect().left() + 2 + metrics.horizontalAdvance(shown.left(middle)) +
            metrics.horizontalAdvance(shown.at(std::min<int>(middle, shown.size() - 1))) / 2);
    ClickOn(text, at);
    ASSERT_TRUE(RunUntil([&] { return picker->hasFocus(); }));
    Keys(c.typed);
    EXPECT_EQ(Iso(picker->date()), Iso(c.expected)) << "section " << c.section;
  }
}

// A typed date that does not exist is refused: the selection stays, and "Set Alarm" arms the
// date that was selected. A date that exists is taken.
TEST_F(DateKeysQtTest, TheMonthCalendarRefusesAnImpossibleTypedDate) {
  auto* calendar = qobject_cast<QCalendarWidget*>(Control(IDC_ALARM_DATE));
  ASSERT_NE(calendar, nullptr);
  QWidget* grid = calendar->focusProxy();
  ASSERT_NE(grid, nullptr);
  // Digits of a date as the calendar reads them typed: day, month and year in the order of the
  // locale's short date, the month as a number, the year in full.
  const auto digits = [calendar](QDate date) {
    const QString format = calendar->locale().dateFormat(QLocale::ShortFormat);
    std::vector<std::pair<qsizetype, QString>> parts = {
        {format.indexOf(u'd'), QString::asprintf("%02d", date.day())},
        {format.indexOf(u'M'), QString::asprintf("%02d", date.month())},
        {format.indexOf(u'y'), QString::number(date.year())}};
    std::sort(parts.begin(), parts.end());
    return parts[0].second + parts[1].second + parts[2].second;
  };
  const QString impossible =
      digits(QDate(2023, 2, 28)).replace(QStringLiteral("28"), QStringLiteral("29"));
  const struct {
    const char* name;
    QString typed;
    QDate expected;
  } cases[] = {
      {"29 February 2023", impossible, QDate(2024, 5, 7)},
      {"31 April 2024",
       digits(QDate(2024, 4, 30)).replace(QStringLiteral("30"), QStringLiteral("31")),
       QDate(2024, 5, 7)},
      {"a date that exists", digits(QDate(2024, 6, 15)), QDate(2024, 6, 15)},
      {"a leap day", digits(QDate(2024, 2, 29)), QDate(2024, 2, 29)},
      {"a day alone, in the month shown", QStringLiteral("15"), QDate(2024, 5, 15)},
      {"a day that month does not have", QStringLiteral("32"), QDate(2024, 5, 7)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m_dlg.m_ctlAlarmDate.SetCurSel(&kNow));
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(RunUntil([&] { return grid->hasFocus(); }));
    Keys(c.typed);
    Key(Qt::Key_Return);
    EXPECT_EQ(Iso(calendar->selectedDate()), Iso(c.expected))
        << c.name << " typed as " << c.typed.toStdString();
  }
  ASSERT_TRUE(m_dlg.m_ctlAlarmDate.SetCurSel(&kNow));
  grid->setFocus(Qt::TabFocusReason);
  Keys(impossible);
  Key(Qt::Key_Return);
  ClickAt(IDC_REPEAT_OFF);  // a one-shot alarm: the interval of the fixture is empty
  const SYSTEMTIME later = Time(2024, 5, 7, 15, 0, 0);  // an hour ahead, so it stays armed
  ASSERT_TRUE(m_dlg.m_ctlAlarmTime.SetTime(&later));
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  SYSTEMTIME armed{};
  const FILETIME at = m_dlg.m_Alarm.GetAlarmTime();
  FileTimeToSystemTime(&at, &armed);
  EXPECT_EQ(Iso(QDate(armed.wYear, armed.wMonth, armed.wDay)), Iso(QDate(2024, 5, 7)));
}

}  // namespace
}  // namespace app_test
