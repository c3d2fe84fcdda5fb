// The date-time pickers by keyboard, as a person uses them, on either backend: Up and Down on the
// field a click and the arrows selected, the end date's drop-down opened and driven by keys, and
// dates and times typed into the fields. Values are read back through the class library. The
// clock stands still at Tuesday 7 May 2024 14:05:09.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "tests/support/local_clock_guard.h"

namespace app_test {
namespace {

using platform::ui::test::DropDownOpen;
using platform::ui::test::FocusInDropDown;
using platform::ui::test::kAlt;
using platform::ui::test::kNoModifier;
using platform::ui::test::UnderWine;

const SYSTEMTIME kNow = Time(2024, 5, 7, 14, 5, 9);

// Where a click selects a picker's first field: its text starts at the left edge on both backends.
constexpr double kFirstField = 0.1;
// Where the end date's drop-down button is: at its right end.
constexpr double kDropDownButton = 0.93;

enum class Field { kMonth, kDay, kYear, kHour, kMinute, kSecond };

// A date and time as "2024-05-07 14:05:09", for comparisons that read well when they fail.
std::string Iso(const SYSTEMTIME& st) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay,
                st.wHour, st.wMinute, st.wSecond);
  return text;
}

class DateKeysTest : public DemoDialogTest {
 protected:
  void SetUp() override {
    DemoDialogTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    // The end date set as the program sets it. The picker starts disabled (no repeat rule):
    // enabling it is part of every case.
    ASSERT_TRUE(m_dlg.m_ctlUntilDate.SetTime(&kNow));
    Click(IDC_REPEAT_INTERVAL);
    Click(IDC_REPEAT_UNTIL);
    ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_UNTIL_DATE); }));
    ReadDateOrder();
  }

  // The value of picker `id` (the end date or the alarm time), as the class library reads it.
  std::string Value(int id) const {
    SYSTEMTIME st{};
    (id == IDC_UNTIL_DATE ? m_dlg.m_ctlUntilDate : m_dlg.m_ctlAlarmTime).GetTime(&st);
    return Iso(st);
  }
  std::string Until() const { return Value(IDC_UNTIL_DATE); }
  // The end date the dialog's record holds.
  std::string RecordDate() const {
    SYSTEMTIME st{};
    FileTimeToSystemTime(&m_dlg.m_Repeat.ftUntil, &st);
    return Iso(st);
  }
  bool UntilOpen() const { return DropDownOpen(*m_dlg.GetDlgItem(IDC_UNTIL_DATE)); }

  // The runs of letters and of digits in `text`: "5/7/2024" gives "5", "7", "2024".
  static std::vector<std::string> Runs(const std::string& text) {
    const auto kind = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return std::isdigit(u) != 0 ? 1 : std::isalpha(u) != 0 ? 2 : 0;
    };
    std::vector<std::string> runs;
    std::string run;
    for (const char c : text + ' ') {
      if (!run.empty() && kind(run.back()) != kind(c)) {
        runs.push_back(run);
        run.clear();
      }
      if (kind(c) != 0) {
        run += c;
      }
    }
    return runs;
  }

  // The end date's fields in the order the locale's short date shows them, read from the text
  // shown for 7 May 2024 ("5/7/2024": month, day, year; "7 May 2024": day, month, year), and
  // the separator shown after the first field.
  void ReadDateOrder() {
    const std::string shown = Text(IDC_UNTIL_DATE);
    for (const std::string& run : Runs(shown)) {
      const bool digits = std::isdigit(static_cast<unsigned char>(run[0])) != 0;
      const int number = digits ? std::stoi(run) : 0;
      m_dateOrder.push_back(!digits || number == 5 ? Field::kMonth
                            : number == 7          ? Field::kDay
                                                   : Field::kYear);
    }
    ASSERT_EQ(m_dateOrder.size(), 3U) << "the end date shows \"" << shown << "\"";
    const auto separator = std::find_if(shown.begin(), shown.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) == 0;
    });
    ASSERT_NE(separator, shown.end()) << shown;
    m_dateSeparator = *separator;
  }

  // Field `field` of `date` as the end date shows it ("12" or "Dec" for December), asked of the
  // picker itself; the picker's value stays as it was.
  std::string Shown(Field field, const SYSTEMTIME& date) {
    SYSTEMTIME was{};
    m_dlg.m_ctlUntilDate.GetTime(&was);
    EXPECT_TRUE(m_dlg.m_ctlUntilDate.SetTime(&date)) << Iso(date);
    const std::vector<std::string> runs = Runs(Text(IDC_UNTIL_DATE));
    EXPECT_TRUE(m_dlg.m_ctlUntilDate.SetTime(&was));
    for (std::size_t i = 0; i < m_dateOrder.size() && i < runs.size(); ++i) {
      if (m_dateOrder[i] == field) {
        return runs[i];
      }
    }
    return {};
  }

  // What to type for `date` from the end date's first field: each field as the picker shows it,
  // joined to the next by `separator` (none: '\0'); `full` types a day or month number below 10
  // with its leading 0.
  std::string Typed(const SYSTEMTIME& date, char separator, bool full) {
    std::string typed;
    for (const Field field : m_dateOrder) {
      if (!typed.empty() && separator != '\0') {
        typed += separator;
      }
      const std::string shown = Shown(field, date);
      typed += (full && shown.size() == 1 ? "0" : "") + shown;
    }
    return typed;
  }

  // Clicks the first field of picker `id`, which takes the focus, and moves with Right to
  // `field`: the hours, minutes and seconds of the time in that order, the date's in the
  // locale's.
  void SelectField(int id, Field field) {
    ASSERT_TRUE(ClickAt(id, kFirstField));
    ASSERT_TRUE(RunUntil([&] { return FocusedId() == id; })) << "control " << id;
    const auto rights =
        id == IDC_UNTIL_DATE
            ? std::find(m_dateOrder.begin(), m_dateOrder.end(), field) - m_dateOrder.begin()
            : static_cast<int>(field) - static_cast<int>(Field::kHour);
    for (auto i = rights; i > 0; --i) {
      Press(Key::kRight);
    }
  }

  testing_support::FrozenClock m_clock{kNow};
  std::vector<Field> m_dateOrder;  // the end date's fields as shown, left to right
  char m_dateSeparator = '/';      // shown between the end date's first and second fields
};

// --- Up and Down --------------------------------------------------------------------------

// Up and Down step the field that has the cursor, in the end date and in the alarm time; no
// drop-down opens, and the end date's record follows. Each case starts where the one before
// ended.
TEST_F(DateKeysTest, UpAndDownStepTheFocusedField) {
  const struct {
    const char* name;
    int picker;
    Field field;
    Key key;
    SYSTEMTIME expected;
  } cases[] = {
      {"day up", IDC_UNTIL_DATE, Field::kDay, Key::kUp, Time(2024, 5, 8, 14, 5, 9)},
      {"day down", IDC_UNTIL_DATE, Field::kDay, Key::kDown, Time(2024, 5, 7, 14, 5, 9)},
      {"month up", IDC_UNTIL_DATE, Field::kMonth, Key::kUp, Time(2024, 6, 7, 14, 5, 9)},
      {"year down", IDC_UNTIL_DATE, Field::kYear, Key::kDown, Time(2023, 6, 7, 14, 5, 9)},
      {"hour up", IDC_ALARM_TIME, Field::kHour, Key::kUp, Time(2024, 5, 7, 15, 5, 9)},
      {"minute up", IDC_ALARM_TIME, Field::kMinute, Key::kUp, Time(2024, 5, 7, 15, 6, 9)},
      {"second down", IDC_ALARM_TIME, Field::kSecond, Key::kDown, Time(2024, 5, 7, 15, 6, 8)},
      {"hour down", IDC_ALARM_TIME, Field::kHour, Key::kDown, Time(2024, 5, 7, 14, 6, 8)},
  };
  for (const auto& c : cases) {
    SelectField(c.picker, c.field);
    Press(c.key);
    EXPECT_TRUE(RunUntil([&] { return Value(c.picker) == Iso(c.expected); }))
        << c.name << ": the picker holds " << Value(c.picker);
    EXPECT_FALSE(UntilOpen()) << c.name;
    if (c.picker == IDC_UNTIL_DATE) {
      SYSTEMTIME day = c.expected;
      day.wHour = day.wMinute = day.wSecond = 0;
      EXPECT_EQ(RecordDate(), Iso(day)) << c.name;
    }
  }
}

// --- The drop-down ------------------------------------------------------------------------

// F4, Alt+Down and Alt+Up open the drop-down with the focus in it; there the arrows move the day
// and Return takes it, as they do in a drop-down opened by its button.
TEST_F(DateKeysTest, TheDropDownOpensByKeyAndTakesItsKeys) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker opens no drop-down on F4, Alt+Down or Alt+Up, and "
                    "its drop-down calendar, opened by a click, takes no keys: the arrows do not "
                    "move the day and Return does not pick it";
  }
  constexpr Key kButton = Key::kSpace;  // stands for a click on the drop-down button
  const struct {
    const char* name;
    Key open;
    unsigned modifiers;
    std::vector<Key> keys;  // in the drop-down
    SYSTEMTIME expected;
  } cases[] = {
      {"F4, Right, Return",
       Key::kF4,
       kNoModifier,
       {Key::kRight, Key::kReturn},
       Time(2024, 5, 8, 14, 5, 9)},
      {"Alt+Down, Down, Return",
       Key::kDown,
       kAlt,
       {Key::kDown, Key::kReturn},
       Time(2024, 5, 15, 14, 5, 9)},
      {"Alt+Up, Left, Left, Return",
       Key::kUp,
       kAlt,
       {Key::kLeft, Key::kLeft, Key::kReturn},
       Time(2024, 5, 13, 14, 5, 9)},
      {"the button, Up, Return",
       kButton,
       kNoModifier,
       {Key::kUp, Key::kReturn},
       Time(2024, 5, 6, 14, 5, 9)},
  };
  for (const auto& c : cases) {
    SelectField(IDC_UNTIL_DATE, Field::kDay);
    if (c.open == kButton) {
      ASSERT_TRUE(ClickAt(IDC_UNTIL_DATE, kDropDownButton)) << c.name;
    } else {
      Press(c.open, c.modifiers);
    }
    ASSERT_TRUE(RunUntil([&] { return UntilOpen(); })) << c.name;
    EXPECT_TRUE(FocusInDropDown(*m_dlg.GetDlgItem(IDC_UNTIL_DATE))) << c.name;
    for (const Key key : c.keys) {
      Press(key);
    }
    ASSERT_TRUE(RunUntil([&] { return !UntilOpen(); })) << c.name;
    EXPECT_TRUE(RunUntil([&] { return Until() == Iso(c.expected); }))
        << c.name << ": the picker holds " << Until();
    SYSTEMTIME day = c.expected;
    day.wHour = day.wMinute = day.wSecond = 0;
    EXPECT_EQ(RecordDate(), Iso(day)) << c.name;
  }
}

// The drop-down button opens the drop-down with the focus in it, whatever field was selected,
// and the date stays as it was.
TEST_F(DateKeysTest, TheDropDownButtonOpensItWithTheFocusInIt) {
  SelectField(IDC_UNTIL_DATE, Field::kYear);
  ASSERT_TRUE(ClickAt(IDC_UNTIL_DATE, kDropDownButton));
  ASSERT_TRUE(RunUntil([&] { return UntilOpen(); }));
  EXPECT_TRUE(RunUntil([&] { return FocusInDropDown(*m_dlg.GetDlgItem(IDC_UNTIL_DATE)); }));
  EXPECT_EQ(Until(), Iso(kNow));
}

// Escape closes the drop-down with the date it had when it opened, the focus back in the
// picker: the dialog does not take it as its Cancel.
TEST_F(DateKeysTest, EscapeClosesTheDropDownWithTheDateItOpenedWith) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker opens no drop-down on F4; opened by a click, its "
                    "drop-down calendar takes no keys: the arrows do not move its day and Escape "
                    "does not close it";
  }
  SelectField(IDC_UNTIL_DATE, Field::kDay);
  Press(Key::kF4);
  ASSERT_TRUE(RunUntil([&] { return UntilOpen(); }));
  Press(Key::kRight);
  Press(Key::kEscape);
  ASSERT_TRUE(RunUntil([&] { return !UntilOpen(); }));
  EXPECT_EQ(Until(), Iso(kNow));
  EXPECT_EQ(RecordDate(), Iso(Time(2024, 5, 7)));
  EXPECT_TRUE(RunUntil([&] { return FocusedId() == IDC_UNTIL_DATE; }))
      << "the focus is on " << FocusedId() << ", not back in the picker";
}

// --- Typing -------------------------------------------------------------------------------

// Digits typed into the field a click and the arrows selected replace that field, whichever
// field comes next; the end date's record follows. Each case starts where the one before ended.
TEST_F(DateKeysTest, DigitsTypedIntoTheSelectedFieldReplaceIt) {
  const struct {
    const char* name;
    int picker;
    Field field;
    std::string typed;
    SYSTEMTIME expected;
  } cases[] = {
      {"the month", IDC_UNTIL_DATE, Field::kMonth, Shown(Field::kMonth, Time(2024, 12, 1)),
       Time(2024, 12, 7, 14, 5, 9)},
      {"the day", IDC_UNTIL_DATE, Field::kDay, "21", Time(2024, 12, 21, 14, 5, 9)},
      {"the year", IDC_UNTIL_DATE, Field::kYear, "2031", Time(2031, 12, 21, 14, 5, 9)},
      {"the minutes", IDC_ALARM_TIME, Field::kMinute, "45", Time(2024, 5, 7, 14, 45, 9)},
      {"the seconds", IDC_ALARM_TIME, Field::kSecond, "30", Time(2024, 5, 7, 14, 45, 30)},
  };
  for (const auto& c : cases) {
    SelectField(c.picker, c.field);
    TypeText(c.typed);
    EXPECT_TRUE(RunUntil([&] { return Value(c.picker) == Iso(c.expected); }))
        << c.name << " typed as " << c.typed << ": the picker holds " << Value(c.picker);
    EXPECT_EQ(FocusedId(), c.picker) << c.name << ": keys left the picker";
  }
  EXPECT_EQ(RecordDate(), Iso(Time(2031, 12, 21)));
}

// A whole date or time typed from its first field: a field typed full moves on to the next, and
// so does a separator typed after a field that could take more digits (a day 3, a month 1, a
// minute 3).
TEST_F(DateKeysTest, AWholeDateOrTimeTypedFillsTheFieldsInTurn) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker keeps a field typed full selected, so the next "
                    "digits go into the same field (06152030 typed from the month gives 6/7/2024, "
                    "4515 from the minutes 14:15:09), and ignores a typed separator (1/3/2029 "
                    "from the month leaves 5/7/2024, 3:30 from the minutes gives 14:33:09)";
  }
  const struct {
    const char* name;
    int picker;
    Field from;
    std::string typed;
    SYSTEMTIME expected;
  } cases[] = {
      {"a date of full fields", IDC_UNTIL_DATE, m_dateOrder.front(),
       Typed(Time(2030, 6, 15), '\0', true), Time(2030, 6, 15, 14, 5, 9)},
      {"a date with separators", IDC_UNTIL_DATE, m_dateOrder.front(),
       Typed(Time(2029, 1, 3), m_dateSeparator, false), Time(2029, 1, 3, 14, 5, 9)},
      {"minutes and seconds of full fields", IDC_ALARM_TIME, Field::kMinute, "4515",
       Time(2024, 5, 7, 14, 45, 15)},
      {"minutes and seconds with a separator", IDC_ALARM_TIME, Field::kMinute, "3:30",
       Time(2024, 5, 7, 14, 3, 30)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m_dlg.m_ctlUntilDate.SetTime(&kNow)) << c.name;
    ASSERT_TRUE(m_dlg.m_ctlAlarmTime.SetTime(&kNow)) << c.name;
    SelectField(c.picker, c.from);
    TypeText(c.typed);
    EXPECT_TRUE(RunUntil([&] { return Value(c.picker) == Iso(c.expected); }))
        << c.name << " typed as " << c.typed << ": the picker holds " << Value(c.picker);
    EXPECT_EQ(FocusedId(), c.picker) << c.name << ": keys left the picker";
  }
}

// A picker reached by Tab has its first field selected: digits typed at once go into it.
TEST_F(DateKeysTest, APickerReachedByTabTakesDigitsInItsFirstField) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker reached by Tab has no field selected: digits and "
                    "Up change nothing until Right selects the first field";
  }
  const Field first = m_dateOrder.front();
  const struct {
    Field field;
    std::string typed;
    SYSTEMTIME expected;
  } kinds[] = {
      {Field::kMonth, Shown(Field::kMonth, Time(2024, 12, 1)), Time(2024, 12, 7)},
      {Field::kDay, "21", Time(2024, 5, 21)},
      {Field::kYear, "2031", Time(2031, 5, 7)},
  };
  const auto* kind = std::find_if(std::begin(kinds), std::end(kinds),
                                  [first](const auto& k) { return k.field == first; });
  ASSERT_NE(kind, std::end(kinds));
  // "Count" comes before the end date in the tab order.
  Click(IDC_COUNT);
  ASSERT_TRUE(RunUntil([&] { return FocusedId() == IDC_COUNT; }));
  Press(Key::kTab);
  ASSERT_TRUE(RunUntil([&] { return FocusedId() == IDC_UNTIL_DATE; }));
  TypeText(kind->typed);
  EXPECT_TRUE(RunUntil([&] { return RecordDate() == Iso(kind->expected); }))
      << "typed " << kind->typed << ": the record holds " << RecordDate();
}

}  // namespace
}  // namespace app_test
