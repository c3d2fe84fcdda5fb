// The controls as a person uses them, on either backend: up-down stepping and notifications,
// number-only edits, reading edits as numbers, the pickers' creation moment, the end-date
// picker's values and the month calendar's selection.
#include <functional>
#include <string>
#include <vector>

#include "test_dialog.h"
#include "tests/support/local_clock_guard.h"

namespace ui_test {
namespace {

using Fixture = DialogFixture;

// Drives the controls by clicks, keys and calls, then reads the outcome from the edit's text, from
// the control itself and from dlg->log, where the dialog's handlers note what reached them. The
// tables of steps and picker values run in order on one dialog, so a row without its own starting
// value builds on the row before. Where the backends differ, kLibraryUpDown picks the expected
// behaviour, and UnderWine ends a test before the part Wine handles differently.
TEST_F(Fixture, UpDownStepsWithinItsRangeAndReportsEveryChange) {
  enum class By { kNothing, kArrow, kKey };
  // The upper half of the up-down steps up and the lower half down. A failed ASSERT in these
  // lambdas leaves only the lambda, so the checks in the loop still run.
  const auto up = [this] { ASSERT_TRUE(ClickAt(kSpin, 0.5, 0.25)); };
  const auto down = [this] { ASSERT_TRUE(ClickAt(kSpin, 0.5, 0.75)); };
  const auto key = [this](Key k) {
    ASSERT_TRUE(ClickAt(kEdit));
    // Cleared after the click that focuses the edit, so only what the key causes is compared.
    dlg->log.clear();
    Press(k);
  };
  struct Step {
    const char* name;
    const char* before;  // written into the buddy first; nullptr keeps it
    std::function<void()> act;
    By by;
    const char* after;
    bool reported;
    // The library's own up-down rule at the bounds and beyond the range (controls.h); the
    // platform's up-down has its own there.
    bool libraryRule = false;
  };
  // The range is 0 to 24. A typed 25 stays until a step, which then gives 24 and not 26. The
  // unreadable "x" follows a row that ended at 0, so stepping up from the remembered position
  // gives 1.
  const Step steps[] = {
      {"up from 22", "22", up, By::kArrow, "23", true},
      {"up to the top bound", nullptr, up, By::kArrow, "24", true},
      {"up at the top bound changes nothing", nullptr, up, By::kArrow, "24", false, true},
      {"the Down key steps down", nullptr, [&] { key(Key::kDown); }, By::kKey, "23", true},
      {"the Up key steps up", nullptr, [&] { key(Key::kUp); }, By::kKey, "24", true},
      {"a typed value beyond the range stays", "25", [] {}, By::kNothing, "25", false},
      {"a step brings it back within the range", nullptr, up, By::kArrow, "24", true, true},
      {"down to the bottom bound", "1", down, By::kArrow, "0", true},
      {"down at the bottom bound changes nothing", nullptr, down, By::kArrow, "0", false, true},
      {"unreadable text steps from the last position", "x", up, By::kArrow, "1", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Skipping is harmless to the rows after it: each either writes its own starting text or
    // continues from a value the skipped row would have left unchanged.
    if (step.libraryRule && !kLibraryUpDown) {
      continue;
    }
    if (step.before != nullptr) {
      dlg->SetDlgItemText(kEdit, step.before);
    }
    // Cleared after the text is written, so that only the step's own reports count.
    dlg->log.clear();
    step.act();
    EXPECT_EQ(Text(kEdit), step.after);
    std::vector<std::string> expected;
    if (step.reported) {
      expected.push_back(std::string("vscroll 4 ") + step.after + " 202");
    }
    // The platform's up-down adds a second entry with code 8 for an arrow click, but not for a
    // key. Up from 22 therefore expects "vscroll 4 23 202" and then "vscroll 8 23 202".
    if (!kLibraryUpDown && step.by == By::kArrow) {
      expected.push_back(std::string("vscroll 8 ") + step.after + " 202");
    }
    EXPECT_EQ(dlg->log, expected);
  }
  // -1 lies outside the range, so a call that wrote nothing would fail the checks.
  int lower = -1;
  int upper = -1;
  dlg->m_ctlSpin.GetRange32(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 24);

  // The skip returns from the test, so it stands after the checks that hold under Wine too.
  if (platform::ui::test::UnderWine()) {
    GTEST_SKIP() << "Wine's up-down, disabled, still reports a step (WM_VSCROLL) for the Up key "
                    "in its buddy";
  }
  // Once disabled, the up-down must ignore both the Up key in its buddy and a click on its arrow;
  // the text stays at the 1 left by the last step.
  dlg->m_ctlSpin.EnableWindow(FALSE);
  dlg->log.clear();
  ASSERT_TRUE(ClickAt(kEdit));
  Press(Key::kUp);
  platform::ui::test::ClickAt(dlg->m_ctlSpin, 0.5, 0.25);  // a disabled control may not be hit
  EXPECT_EQ(Text(kEdit), "1");
  EXPECT_EQ(dlg->log, std::vector<std::string>{});
}

TEST_F(Fixture, NumberEditsTakeDigitsOnly) {
  Click(kEdit);
  // The letter, the minus sign and the space are dropped, leaving 1234.
  TypeText("1a2-3 4");
  EXPECT_EQ(Text(kEdit), "1234");
  // The plain edit takes the same kinds of characters, so the filter belongs to the number edit
  // alone.
  Click(kText);
  TypeText("a-1");
  EXPECT_EQ(Text(kText), "a-1");
}

TEST_F(Fixture, GetDlgItemIntReadsSignedDecimalsAndGivesZeroForTheRest) {
  struct Case {
    const char* text;
    BOOL asSigned;
    long long value;
    BOOL translated;
  };
  // Blanks around a number and a leading sign are read. 2147483648 is one above the signed maximum
  // and fails, while 4294967295 is the largest unsigned value and passes; a minus sign fails when
  // unsigned is asked for.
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
    // Neither TRUE nor FALSE, so the check below also shows that the call wrote its result.
    BOOL translated = -1;
    const UINT value = dlg->GetDlgItemInt(kText, &translated, c.asSigned);
    // Negative values come back as their unsigned pattern: -7 is 4294967289.
    EXPECT_EQ(value, static_cast<UINT>(c.value));
    EXPECT_EQ(translated, c.translated);
  }
  EXPECT_EQ(dlg->GetDlgItemInt(4711), 0u);  // no such control
}

TEST(DatePicker, StartsAtTheLocalMomentOfItsCreation) {
  const testing_support::FrozenClock clock(Time(2024, 5, 7, 14, 5, 9, 250));
  CTestDlg dlg;
  if (!CreateOrSkip(dlg)) {
    return;
  }
  // Both pickers hold the full moment, down to the milliseconds, whatever part of it they display.
  for (CDateTimeCtrl* picker : {&dlg.m_ctlTime, &dlg.m_ctlUntil}) {
    SCOPED_TRACE(picker->GetDlgCtrlID());
    SYSTEMTIME held{};
    EXPECT_EQ(picker->GetTime(&held), GDT_VALID);
    EXPECT_EQ(Show(held), "2024-05-07 14:05:09.250 w2");
  }
  dlg.DestroyWindow();
}

// The values every picker refuses, whatever its range, and values well within any range (the
// range's ends are the backend's: see controls_qt_test.cpp).
TEST_F(Fixture, DatePickerRefusesWhatIsNoMomentAndKeepsItsValue) {
  struct Case {
    const char* name;
    std::function<BOOL()> set;
    bool accepted;
    const char* held;  // what the picker holds afterwards
  };
  // Refused rows expect the last accepted value again, so their order matters. The cast on the
  // null pointer selects the SYSTEMTIME overload of SetTime.
  const Case cases[] = {
      {"a moment of a leap day",
       [&] {
         const SYSTEMTIME st = Time(2024, 2, 29, 23, 59, 59);
         return dlg->m_ctlUntil.SetTime(&st);
       },
       true, "2024-02-29 23:59:59.000 w4"},
      {"30 February",
       [&] {
         const SYSTEMTIME st = Time(2023, 2, 30);
         return dlg->m_ctlUntil.SetTime(&st);
       },
       false, "2024-02-29 23:59:59.000 w4"},
      {"hour 24",
       [&] {
         const SYSTEMTIME st = Time(2023, 2, 28, 24);
         return dlg->m_ctlUntil.SetTime(&st);
       },
       false, "2024-02-29 23:59:59.000 w4"},
      {"no record", [&] { return dlg->m_ctlUntil.SetTime(static_cast<SYSTEMTIME*>(nullptr)); },
       false, "2024-02-29 23:59:59.000 w4"},
      {"an invalid automation date",
       [&] {
         COleDateTime invalid;
         invalid.SetStatus(COleDateTime::invalid);
         return dlg->m_ctlUntil.SetTime(invalid);
       },
       false, "2024-02-29 23:59:59.000 w4"},
      {"an automation date within the range",
       [&] { return dlg->m_ctlUntil.SetTime(COleDateTime(2.25)); }, true,
       "1900-01-01 06:00:00.000 w1"},
      {"a moment late in the range",
       [&] {
         const SYSTEMTIME st = Time(9999, 12, 30, 23, 59, 59);
         return dlg->m_ctlUntil.SetTime(&st);
       },
       true, "9999-12-30 23:59:59.000 w4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.set(), c.accepted ? TRUE : FALSE);
    SYSTEMTIME held{};
    EXPECT_EQ(dlg->m_ctlUntil.GetTime(&held), GDT_VALID);
    EXPECT_EQ(Show(held), c.held);
  }
  // Values set by the program send no notification.
  EXPECT_EQ(dlg->log, std::vector<std::string>{"init"});
}

TEST_F(Fixture, DatePickerKeepsTheTimeOfDayItDoesNotShow) {
  const SYSTEMTIME st = Time(2024, 3, 2, 7, 30, 15);
  ASSERT_TRUE(dlg->m_ctlUntil.SetTime(&st));
  Click(kUntil);  // the date's middle field
  // The focus may arrive only once the loop has run, and a key pressed earlier could miss the
  // picker.
  ASSERT_TRUE(platform::ui::test::RunUntil([&] { return FocusedId() == kUntil; }));
  Press(Key::kUp);  // one step of the focused field
  SYSTEMTIME held{};
  dlg->m_ctlUntil.GetTime(&held);
  // Which field the step changes is left open; only the date must differ. Show puts the date in
  // characters 0 to 9 and the time in 11 to 18.
  EXPECT_NE(Show(held).substr(0, 10), "2024-03-02");
  EXPECT_EQ(Show(held).substr(11, 8), "07:30:15");
  // The change notification must carry the value the picker now holds, hidden time included.
  EXPECT_EQ(Show(dlg->lastChange.st), Show(held));
}

TEST_F(Fixture, CalendarSelectsValidDatesOnly) {
  const SYSTEMTIME leap = Time(2024, 2, 29, 13, 14, 15);
  EXPECT_TRUE(dlg->m_ctlCalendar.SetCurSel(&leap));
  const SYSTEMTIME missing = Time(2023, 2, 29);
  EXPECT_FALSE(dlg->m_ctlCalendar.SetCurSel(&missing));
  SYSTEMTIME selected{};
  EXPECT_TRUE(dlg->m_ctlCalendar.GetCurSel(&selected));
  // The selection is a date only: the 13:14:15 passed in comes back as midnight. The refused 29
  // February 2023 has not replaced it.
  EXPECT_EQ(Show(selected), "2024-02-29 00:00:00.000 w4");
  // The same through the message, as code holding only the handle sends it.
  const SYSTEMTIME next = Time(2024, 3, 1);
  EXPECT_EQ(
      ::SendMessageA(dlg->m_ctlCalendar.m_hWnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&next)),
      TRUE);
  EXPECT_TRUE(dlg->m_ctlCalendar.GetCurSel(&selected));
  EXPECT_EQ(Show(selected), "2024-03-01 00:00:00.000 w5");
}

}  // namespace
}  // namespace ui_test
