// What a screen reader follows as keys are pressed, from every event Qt sends (its own widgets'
// and the library's): after each key the reader's focus is the widget the keys go to, and what it
// reads there is what the screen shows: the calendars' selected date in full, never a day number
// alone, and a number field's text as shown. The clock stands still at a table of dates that puts
// the selected day in every row and every column of the month's grid (weeks from Monday), at the
// ends of months and years and on a leap day.
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <string>
#include <vector>

#include "app_test_support_qt.h"
#include "reader_qt.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"

namespace app_test {
namespace {

struct PinnedDate {
  const char* name;
  QDate today;
};

const PinnedDate kDates[] = {
    {"Sunday_3_January_2027", QDate(2027, 1, 3)},        // first row, last column
    {"Thursday_24_December_2026", QDate(2026, 12, 24)},  // Down crosses into January
    {"Thursday_31_December_2026", QDate(2026, 12, 31)},  // Right is 1 January
    {"Sunday_28_February_2027", QDate(2027, 2, 28)},     // a month's last day, Right is 1 March
    {"Tuesday_29_February_2028", QDate(2028, 2, 29)},    // a leap day
    {"Wednesday_31_March_2027", QDate(2027, 3, 31)},     // the sixth row
    {"Monday_31_May_2027", QDate(2027, 5, 31)},          // the sixth row, first column
    {"Saturday_1_May_2027", QDate(2027, 5, 1)},          // the Saturday column
    {"Wednesday_1_September_2027", QDate(2027, 9, 1)},   // a month's first day
};

SYSTEMTIME Morning(QDate date) {
  return Time(static_cast<WORD>(date.year()), static_cast<WORD>(date.month()),
              static_cast<WORD>(date.day()), 9, 30, 0);
}

std::string Iso(QDate date) {
  return date.toString(Qt::ISODate).toStdString();
}

QAccessibleInterface* Access(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

class ScreenReaderTest : public QtDemoDialogTest, public ::testing::WithParamInterface<PinnedDate> {
 protected:
  void SetUp() override {
    QtDemoDialogTest::SetUp();
    ASSERT_TRUE(ReaderView::Active()) << "Qt's accessibility could not be switched on";
  }

  // The date as the calendars read it.
  static QString Full(const QCalendarWidget* calendar, QDate date) {
    return calendar->locale().toString(date, QStringLiteral("dddd d MMMM yyyy"));
  }

  // Gives `widget` the keyboard focus as Tab does; what the reader heard before is cleared.
  void FocusOn(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(RunUntil([&] { return widget->hasFocus(); }));
    m_reader.Clear();
  }

  // "Until Date" reached as a person reaches it: an interval, "Repeat Until Date", then the
  // picker focused; nullptr where the dialog has none.
  QDateTimeEdit* FocusOnUntilDate() {
    ClickAt(IDC_REPEAT_INTERVAL);
    ClickAt(IDC_REPEAT_UNTIL);
    auto* picker = qobject_cast<QDateTimeEdit*>(Control(IDC_UNTIL_DATE));
    if (picker != nullptr) {
      FocusOn(picker);
    }
    return picker;
  }

  // After a key in a day grid: the reader's focus is the grid, which reads `expected` in full,
  // heard as its value change; no event led the reader to a single day's cell or elsewhere.
  void ExpectGridRead(QCalendarWidget* calendar, QDate expected, const std::string& step) {
    QWidget* grid = calendar->focusProxy();
    EXPECT_EQ(Iso(calendar->selectedDate()), Iso(expected)) << step;
    EXPECT_TRUE(grid->hasFocus()) << step;
    QAccessibleInterface* focus = m_reader.Focus();
    ASSERT_NE(focus, nullptr) << step << ": the reader has no focus";
    EXPECT_EQ(focus, Access(grid))
        << step << ": the reader's focus is on \"" << focus->text(QAccessible::Name).toStdString()
        << "\" (" << focus->text(QAccessible::Value).toStdString() << ")";
    EXPECT_EQ(focus->text(QAccessible::Value).toStdString(), Full(calendar, expected).toStdString())
        << step;
    bool heard = false;
    for (const ReaderView::Event& event : m_reader.Events()) {
      heard = heard || (event.type == QAccessible::ValueChanged && event.about == Id(grid) &&
                        event.value == Full(calendar, expected));
    }
    EXPECT_TRUE(heard) << step << ": the new date was not told";
    EXPECT_EQ(m_reader.AboutChildrenOf(grid), std::vector<std::string>{}) << step;
    EXPECT_EQ(m_reader.StrayFocus(), std::vector<std::string>{}) << step;
  }

  static QAccessible::Id Id(QWidget* widget) { return QAccessible::uniqueId(Access(widget)); }

  testing_support::FrozenClock m_clock{Morning(GetParam().today)};
  ReaderView m_reader;
};

const struct {
  Qt::Key key;
  const char* name;
  int days;
} kArrows[] = {{Qt::Key_Right, "Right", 1},
               {Qt::Key_Down, "Down", 7},
               {Qt::Key_Left, "Left", -1},
               {Qt::Key_Up, "Up", -7}};

// "Alarm Date": each arrow moves the day, and the reader hears the new date in full.
TEST_P(ScreenReaderTest, EachArrowInTheCalendarReadsTheNewDate) {
  auto* calendar = qobject_cast<QCalendarWidget*>(Control(IDC_ALARM_DATE));
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(Iso(calendar->selectedDate()), Iso(GetParam().today));
  FocusOn(calendar->focusProxy());
  QDate expected = GetParam().today;
  for (const auto& arrow : kArrows) {
    m_reader.Clear();
    Key(arrow.key);
    expected = expected.addDays(arrow.days);
    ExpectGridRead(calendar, expected, std::string(arrow.name) + " to " + Iso(expected));
  }
}

// "Until Date", after its drop-down was opened and closed once: Up in the day field steps the day,
// the reader stays on the picker, which reads the date shown, and nothing of the hidden drop-down
// reaches the reader; the next Tab leads it to the next control.
TEST_P(ScreenReaderTest, UpInTheEndDateStaysOnThePicker) {
  QDateTimeEdit* picker = FocusOnUntilDate();
  ASSERT_NE(picker, nullptr);
  Key(Qt::Key_F4);
  ASSERT_TRUE(RunUntil([&] { return picker->calendarWidget()->window()->isVisible(); }));
  Key(Qt::Key_Escape);
  ASSERT_TRUE(RunUntil([&] { return picker->hasFocus(); }));
  picker->setCurrentSection(QDateTimeEdit::DaySection);
  m_reader.Clear();
  QDate expected = GetParam().today;
  for (int step = 1; step <= 2; ++step) {
    Key(Qt::Key_Up);
    // The day wraps within its month.
    expected =
        QDate(expected.year(), expected.month(), expected.day() % expected.daysInMonth() + 1);
    const std::string name = "Up " + std::to_string(step) + " to " + Iso(expected);
    EXPECT_EQ(Iso(picker->date()), Iso(expected)) << name;
    ASSERT_NE(m_reader.Focus(), nullptr) << name;
    EXPECT_EQ(m_reader.Focus(), Access(picker))
        << name << ": the reader's focus is on \""
        << m_reader.Focus()->text(QAccessible::Name).toStdString() << "\"";
    EXPECT_EQ(m_reader.Focus()->text(QAccessible::Value).toStdString(),
              picker->text().toStdString())
        << name;
  }
  Key(Qt::Key_Tab);
  ASSERT_FALSE(picker->hasFocus());
  EXPECT_EQ(m_reader.Focus(), Access(QApplication::focusWidget())) << "after Tab";
  EXPECT_EQ(m_reader.StrayFocus(), std::vector<std::string>{});
}

// The end date's drop-down: Right reads the next date in full, Return picks it and takes the
// reader back to the picker, which shows the date picked.
TEST_P(ScreenReaderTest, TheDropDownReadsEachDayAndReturnThePickedOne) {
  QDateTimeEdit* picker = FocusOnUntilDate();
  ASSERT_NE(picker, nullptr);
  Key(Qt::Key_F4);
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_TRUE(RunUntil([&] { return calendar->window()->isVisible(); }));
  ASSERT_TRUE(RunUntil([&] { return calendar->focusProxy()->hasFocus(); }));
  const QDate today = GetParam().today;
  ASSERT_NE(m_reader.Focus(), nullptr);
  EXPECT_EQ(m_reader.Focus(), Access(calendar->focusProxy())) << "F4";
  EXPECT_EQ(m_reader.Focus()->text(QAccessible::Value).toStdString(),
            Full(calendar, today).toStdString())
      << "F4";
  m_reader.Clear();
  Key(Qt::Key_Right);
  ExpectGridRead(calendar, today.addDays(1), "Right in the drop-down");
  m_reader.Clear();
  Key(Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return !calendar->window()->isVisible() && picker->hasFocus(); }));
  EXPECT_EQ(Iso(picker->date()), Iso(today.addDays(1)));
  ASSERT_NE(m_reader.Focus(), nullptr) << "Return: the reader was not taken back to the picker";
  EXPECT_EQ(m_reader.Focus(), Access(picker)) << "Return";
  EXPECT_EQ(m_reader.Focus()->text(QAccessible::Value).toStdString(), picker->text().toStdString())
      << "Return";
  EXPECT_EQ(m_reader.StrayFocus(), std::vector<std::string>{}) << "Return";
}

// Arming disables the end date's picker among many controls: its drop-down, closed, is passed by,
// so that nothing of its hidden parts reaches a reader, which in a flood of events drops what
// matters (the status "Armed").
TEST_P(ScreenReaderTest, ArmingTellsNothingOfTheClosedDropDown) {
  ClickAt(IDC_REPEAT_INTERVAL);
  Type(IDC_SECONDS, "5");
  QDateTimeEdit* picker = FocusOnUntilDate();
  ASSERT_NE(picker, nullptr);
  Key(Qt::Key_F4);
  QWidget* popup = picker->calendarWidget()->window();
  ASSERT_TRUE(RunUntil([&] { return popup->isVisible(); }));
  Key(Qt::Key_Right);
  Key(Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return !popup->isVisible() && picker->hasFocus(); }));
  const QDate today = GetParam().today;
  PickAlarm(Time(static_cast<WORD>(today.year()), static_cast<WORD>(today.month()),
                 static_cast<WORD>(today.day()), 10, 30, 0));
  m_reader.Clear();
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Armed"; }));
  ASSERT_FALSE(picker->isEnabled());
  std::vector<std::string> told;
  for (const ReaderView::Event& event : m_reader.Events()) {
    QAccessibleInterface* about = QAccessible::accessibleInterface(event.about);
    auto* widget = about != nullptr ? qobject_cast<QWidget*>(about->object()) : nullptr;
    // The drop-down's own window may still tell that it lost the activation; its parts, none.
    if (widget != nullptr && widget != popup && widget->window() == popup) {
      told.push_back(std::string(widget->metaObject()->className()) + " " +
                     about->text(QAccessible::Name).toStdString() + " (event " +
                     std::to_string(static_cast<int>(event.type)) + ")");
    }
  }
  EXPECT_EQ(told, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(PinnedDates, ScreenReaderTest, ::testing::ValuesIn(kDates),
                         testing_support::CaseName{});

// A number field is read as it shows: its text as typed, also where that is no number or more
// digits than a number holds; its value is the number shown. Its selection (Tab selects the
// number) is not told, so that the reader says the value, not "selected".
struct ShownNumber {
  const char* name;
  const char* typed;
  double value;
};

class NumberFieldReaderTest : public QtDemoDialogTest,
                              public ::testing::WithParamInterface<ShownNumber> {
 protected:
  ReaderView m_reader;
};

TEST_P(NumberFieldReaderTest, TheReaderReadsTheTextShown) {
  const ShownNumber& c = GetParam();
  ClickAt(IDC_REPEAT_INTERVAL);
  Type(IDC_DAYS, c.typed);
  auto* edit = qobject_cast<QLineEdit*>(Control(IDC_DAYS));
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->text().toStdString(), c.typed);
  MoveFocusAway();
  Press(platform::ui::test::Key::kTab, platform::ui::test::kShift);
  ASSERT_TRUE(RunUntil([&] { return edit->hasFocus(); }));
  QAccessibleInterface* focus = m_reader.Focus();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus, Access(edit));
  EXPECT_EQ(focus->role(), QAccessible::SpinBox);
  QAccessibleTextInterface* text = focus->textInterface();
  ASSERT_NE(text, nullptr) << "the shown text is not offered";
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), c.typed);
  EXPECT_EQ(focus->text(QAccessible::Value).toStdString(), c.typed);
  ASSERT_NE(focus->valueInterface(), nullptr);
  EXPECT_EQ(focus->valueInterface()->currentValue().toDouble(), c.value);
  EXPECT_EQ(edit->hasSelectedText(), !edit->text().isEmpty()) << "Tab selects the number";
  EXPECT_EQ(text->selectionCount(), 0);
}

const ShownNumber kShownNumbers[] = {
    {"Empty", "", 0},
    {"Zero", "0", 0},
    {"A_number_in_range", "42", 42},
    {"Eleven_nines", "99999999999", 99999999999.0},
};

INSTANTIATE_TEST_SUITE_P(Shown, NumberFieldReaderTest, ::testing::ValuesIn(kShownNumbers),
                         testing_support::CaseName{});

// A change of rule writes every field of the dialog again: a field whose text stays tells a reader
// nothing, since a reader in a flood of events drops announcements, the status line's among them.
class RewrittenFieldTest : public QtDemoDialogTest {
 protected:
  ReaderView m_reader;
};

TEST_F(RewrittenFieldTest, AFieldWrittenWithItsOwnTextTellsNothing) {
  ClickAt(IDC_REPEAT_INTERVAL);
  const int fields[] = {IDC_DAYS,         IDC_HOURS,        IDC_MINUTES, IDC_SECONDS,
                        IDC_MILLISECONDS, IDC_DAY_OF_MONTH, IDC_COUNT};
  std::vector<std::string> before;
  for (int id : fields) {
    before.push_back(Text(id));
  }
  m_reader.Clear();
  ClickAt(IDC_REPEAT_DAY_OF_MONTH);
  ClickAt(IDC_REPEAT_INTERVAL);
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    ASSERT_EQ(Text(fields[i]), before[i]) << "field " << fields[i];
    const QAccessible::Id field = QAccessible::uniqueId(Access(Control(fields[i])));
    for (const ReaderView::Event& event : m_reader.Events()) {
      const bool text = event.type == QAccessible::TextUpdated ||
                        event.type == QAccessible::TextInserted ||
                        event.type == QAccessible::TextRemoved ||
                        event.type == QAccessible::TextSelectionChanged ||
                        event.type == QAccessible::TextCaretMoved;
      EXPECT_FALSE(text && event.about == field)
          << "field " << fields[i] << " told event " << static_cast<int>(event.type);
    }
  }
}

}  // namespace
}  // namespace app_test
