// The demo dialog on the platform's own controls, used as a person uses it: clicks under the
// pointer through the platform's input queue, state read back with the controls' messages.
#include <gtest/gtest.h>

#include <string>

#include "app/demo_dlg.h"
#include "app/resource.h"
#include "app_test_support.h"
#include "platform/sound/beep.h"
#include "platform/ui/testing/input_win.h"
#include "tab_stops.h"
#include "tests/support/up_down_ranges.h"

namespace {

using platform::ui::test::Click;
using platform::ui::test::RunUntil;

// Each test gets a live dialog of its own: SetUp creates and activates it, the test drives it with
// clicks and keys, and TearDown destroys it. Tests poll with RunUntil until an input's effect
// shows before they go on to the next step that depends on it. Most check both sides of a change,
// the control on screen and the dialog's m_Repeat or m_Alarm behind it.
class DemoDialogWinTest : public ::testing::Test {
 protected:
  // The alarm log goes into a fresh working directory, not the build's.
  app_test::ScratchDirectory m_scratch;

  void SetUp() override {
    // Tones counted, never sounded.
    platform::SetBeepSink([this](DWORD, DWORD) {
      ++m_beeps;
      return TRUE;
    });
    ASSERT_TRUE(m_dlg.Create(IDD_DEMO_DIALOG));
    // Key presses go to the active window, so a dialog left in the background would fail the later
    // steps for the wrong reason.
    ASSERT_TRUE(platform::ui::test::BringToFront(m_dlg.GetSafeHwnd()))
        << "the dialog never became the active window";
  }

  void TearDown() override {
    m_dlg.DestroyWindow();
    // The sink captures this fixture, so it is removed before the fixture is gone, but only after
    // the window that may still beep.
    platform::SetBeepSink(nullptr);
  }

  // Gives null for an id the dialog does not have; Enabled, by contrast, needs an existing
  // control.
  HWND Item(int id) const {
    CWnd* item = m_dlg.GetDlgItem(id);
    return item != nullptr ? item->GetSafeHwnd() : nullptr;
  }
  bool Enabled(int id) const { return m_dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

  std::string Text(int id) const {
    CString text;
    m_dlg.GetDlgItemText(id, text);
    return text.str();
  }

  bool Checked(int id) const { return m_dlg.IsDlgButtonChecked(id) == BST_CHECKED; }

  // The upper arrow of an up-down control.
  bool ClickUp(int spin) { return Click(Item(spin), 0.5, 0.25); }

  // Declared after m_scratch, so the dialog is constructed once the scratch directory exists and
  // destroyed before that directory object is.
  CDemoDlg m_dlg;
  int m_beeps = 0;
};

TEST_F(DemoDialogWinTest, StartsWithTheRangesTimeFormatAndRecordOfItsInitialisation) {
  testing_support::ExpectStartUpRanges(m_dlg);
  // DTS_TIMEFORMAT is 0x0009 and includes DTS_UPDOWN (0x0001), so the masked style is compared
  // with the whole value; a nonzero check would pass on DTS_UPDOWN alone.
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_ALARM_TIME)->GetStyle() & DTS_TIMEFORMAT, DTS_TIMEFORMAT);
  EXPECT_EQ(Text(IDC_COUNT), "1");
  // Off and Forever are both checked at once: the kind of repeat and its end are separate choices.
  EXPECT_TRUE(Checked(IDC_REPEAT_OFF));
  EXPECT_TRUE(Checked(IDC_REPEAT_FOREVER));
  EXPECT_FALSE(Enabled(IDC_DAYS));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }))
      << "the display timer shows the state; now " << Text(IDC_STATUS);
}

// The interval's fields: each edit, its up-down and the record's field it fills.
const struct IntervalField {
  const char* name;
  int spin;
  int edit;
  // A pointer to member lets one loop read the matching field: for "hours", m_Repeat.*field is
  // m_Repeat.nHours.
  int REPEAT_PARMS::*field;
} kIntervalFields[] = {
    {"days", IDC_DAYS_SPIN, IDC_DAYS, &REPEAT_PARMS::nDays},
    {"hours", IDC_HOURS_SPIN, IDC_HOURS, &REPEAT_PARMS::nHours},
    {"minutes", IDC_MINUTES_SPIN, IDC_MINUTES, &REPEAT_PARMS::nMinutes},
    {"seconds", IDC_SECONDS_SPIN, IDC_SECONDS, &REPEAT_PARMS::nSeconds},
    {"milliseconds", IDC_MILLISECONDS_SPIN, IDC_MILLISECONDS, &REPEAT_PARMS::nMilliseconds},
};

TEST_F(DemoDialogWinTest, EachIntervalUpDownClickedStepsItsEditAndTheRecord) {
  ASSERT_TRUE(Click(Item(IDC_REPEAT_INTERVAL)));
  // The interval's controls start disabled, and a disabled window takes no mouse input, so the
  // clicks wait for the choice to take effect.
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_DAYS); }));
  for (const auto& c : kIntervalFields) {
    ASSERT_TRUE(ClickUp(c.spin)) << c.name;
    EXPECT_TRUE(RunUntil([&] { return m_dlg.m_Repeat.*c.field == 1; }))
        << c.name << ": the record holds " << m_dlg.m_Repeat.*c.field;
    // Read once, without polling: the record already holds the step by now.
    EXPECT_EQ(Text(c.edit), "1") << c.name;
  }
}

TEST_F(DemoDialogWinTest, TheUpKeyInEachIntervalEditStepsItThroughItsUpDown) {
  ASSERT_TRUE(Click(Item(IDC_REPEAT_INTERVAL)));
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_DAYS); }));
  for (const auto& c : kIntervalFields) {
    ASSERT_TRUE(Click(Item(c.edit))) << c.name;
    // The key goes to whichever window has the focus, so it must have reached this edit first.
    ASSERT_TRUE(RunUntil([&] { return platform::ui::test::FocusedWindow() == Item(c.edit); }))
        << c.name;
    platform::ui::test::PressKey(platform::ui::test::Key::kUp);
    EXPECT_TRUE(RunUntil([&] { return m_dlg.m_Repeat.*c.field == 1; }))
        << c.name << ": the record holds " << m_dlg.m_Repeat.*c.field;
    EXPECT_EQ(Text(c.edit), "1") << c.name;
  }
}

TEST_F(DemoDialogWinTest, ARepeatingAlarmSetByClicksFiresUntilAbortClicked) {
  // Every second, forever, from now.
  ASSERT_TRUE(Click(Item(IDC_REPEAT_INTERVAL)));
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_SECONDS_SPIN); }));
  ASSERT_TRUE(ClickUp(IDC_SECONDS_SPIN));
  // Set Alarm has to find the second in the record; an interval of all zeros is refused with an
  // error box.
  ASSERT_TRUE(RunUntil([&] { return m_dlg.m_Repeat.nSeconds == 1; }));
  ASSERT_TRUE(Click(Item(IDC_SET_TODAY)));
  ASSERT_TRUE(Click(Item(IDC_SET_ALARM)));

  // One beep could come from a single alarm; the second proves that it repeats.
  ASSERT_TRUE(RunUntil([&] { return m_beeps >= 2; })) << "beeps: " << m_beeps;
  EXPECT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Armed"; })) << Text(IDC_STATUS);
  EXPECT_FALSE(Enabled(IDC_SET_ALARM));
  EXPECT_FALSE(Enabled(IDC_SECONDS));

  ASSERT_TRUE(Click(Item(IDC_ABORT)));
  EXPECT_TRUE(RunUntil([&] { return m_dlg.m_Alarm.IsArmed() == 0; }));
  EXPECT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; })) << Text(IDC_STATUS);
  EXPECT_TRUE(Enabled(IDC_SET_ALARM));
}

TEST_F(DemoDialogWinTest, EachWeekdayBoxClickedSetsItsFlagInTheRecord) {
  ASSERT_TRUE(Click(Item(IDC_REPEAT_WEEKDAY)));
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_SUN); }));
  const char* const names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int day = 0; day < 7; ++day) {
    // Relies on the seven ids being consecutive from Sunday: day 3 is IDC_WED, names[3] and
    // bWeekDays[3].
    ASSERT_TRUE(Click(Item(IDC_SUN + day))) << names[day];
    EXPECT_TRUE(RunUntil([&] { return m_dlg.m_Repeat.bWeekDays[day] == 1; })) << names[day];
    EXPECT_TRUE(Checked(IDC_SUN + day)) << names[day];
  }
  ASSERT_TRUE(Click(Item(IDC_WED)));  // and off again
  EXPECT_TRUE(RunUntil([&] { return m_dlg.m_Repeat.bWeekDays[3] == 0; }));
  EXPECT_FALSE(Checked(IDC_WED));
}

TEST_F(DemoDialogWinTest, AnIntervalOfNothingIsRefusedWithTheErrorBox) {
  // Must exist before the click on Set Alarm, which does not return while the box is open.
  platform::ui::test::MessageBoxCloser closer;
  ASSERT_TRUE(Click(Item(IDC_REPEAT_INTERVAL)));
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_DAYS); }));
  ASSERT_TRUE(Click(Item(IDC_SET_ALARM)));  // returns once the box has been closed
  ASSERT_TRUE(RunUntil([&] { return !closer.Shown().empty(); }));
  // Fatal on a mismatch, so that indexing the first box below is valid and a second box is
  // noticed.
  ASSERT_EQ(closer.Shown().size(), 1U);
  EXPECT_EQ(closer.Shown()[0].caption, AfxGetAppName());
  EXPECT_EQ(closer.Shown()[0].text,
            "Error: there is at least one invalid item in the\nREPEAT_PARMS structure.");
  // A refusal arms nothing and leaves the button usable for another try.
  EXPECT_EQ(m_dlg.m_Alarm.IsArmed(), 0);
  EXPECT_TRUE(Enabled(IDC_SET_ALARM));
}

TEST_F(DemoDialogWinTest, EscapeClosesTheEndDatePickersDropDownAndNotTheDialog) {
  if (platform::ui::test::UnderWine()) {
    GTEST_SKIP() << "Wine's date-time picker does not close its drop-down calendar on Escape";
  }
  ASSERT_TRUE(Click(Item(IDC_REPEAT_INTERVAL)));
  ASSERT_TRUE(RunUntil([&] { return Enabled(IDC_UNTIL_DATE); }));
  const auto open = [&] {
    return platform::ui::test::DropDownOpen(*m_dlg.GetDlgItem(IDC_UNTIL_DATE));
  };
  // The position is given as fractions of the control's width and height: near the right edge,
  // halfway down.
  ASSERT_TRUE(Click(Item(IDC_UNTIL_DATE), 0.93, 0.5));  // the drop-down button
  ASSERT_TRUE(RunUntil(open));
  platform::ui::test::PressKey(platform::ui::test::Key::kEscape);
  EXPECT_TRUE(RunUntil([&] { return !open(); }));
  // Escape with no drop-down open ends the dialog, so the picker has to use up this key press
  // itself.
  EXPECT_TRUE(platform::ui::test::IsShown(m_dlg.GetSafeHwnd()));
}

TEST_F(DemoDialogWinTest, AfterSetAlarmTheKeyboardStillReachesTheDialog) {
  // A date ahead: the alarm stays armed. The focus was on "Set Alarm", now disabled.
  SYSTEMTIME next{};
  ASSERT_TRUE(m_dlg.m_ctlAlarmDate.GetCurSel(&next));
  next.wYear = static_cast<WORD>(next.wYear + 1);
  // The next year has no 29 February: 29 February 2024 becomes 28 February 2025, since the picker
  // would not take a date that does not exist.
  next.wDay = next.wMonth == 2 && next.wDay == 29 ? 28 : next.wDay;
  ASSERT_TRUE(m_dlg.m_ctlAlarmDate.SetCurSel(&next));
  ASSERT_TRUE(Click(Item(IDC_SET_ALARM)));
  ASSERT_TRUE(RunUntil([&] { return m_dlg.m_Alarm.IsArmed() != 0; }));
  const HWND focus = platform::ui::test::FocusedWindow();
  ASSERT_NE(focus, nullptr);
  // If the focus stayed on the disabled button, key presses would be lost and the Escape below
  // would do nothing.
  EXPECT_TRUE(platform::ui::test::IsEnabled(focus));
  platform::ui::test::PressKey(platform::ui::test::Key::kEscape);  // Cancel: the dialog ends
  EXPECT_TRUE(RunUntil([&] { return !platform::ui::test::IsShown(m_dlg.GetSafeHwnd()); }));
}

// The program's own fonts, whose heights are those at 96 DPI, at the window's DPI: at start-up,
// and made again when the window moves to a monitor of another DPI (the platform's WM_DPICHANGED
// with the rectangle it suggests, which the dialog takes).
const struct DpiCase {
  const char* name;
  UINT dpi;
  int big;    // the display texts'
  int small;  // the group boxes'
} kDpiCases[] = {
    {"100 per cent", 96, -16, -12},
    {"125 per cent", 120, -20, -15},
    {"150 per cent", 144, -24, -18},
    {"200 per cent", 192, -32, -24},
};
constexpr int kBigFontControls[] = {IDC_STATUS, IDC_TIME, IDC_NEXT_ALARM};
constexpr int kSmallFontControls[] = {IDC_GRP_ALARM,        IDC_GRP_REPEAT,  IDC_GRP_INTERVAL,
                                      IDC_GRP_DAY_OF_MONTH, IDC_GRP_WEEKDAY, IDC_GRP_END};

TEST_F(DemoDialogWinTest, TheProgramsFontsAreMadeAtTheWindowsDpiAndAgainWhenItChanges) {
  const auto expectFonts = [&](const DpiCase& c, const char* when) {
    for (const int id : kBigFontControls) {
      EXPECT_EQ(platform::ui::test::FontHeight(Item(id)), c.big) << c.name << when << id;
    }
    for (const int id : kSmallFontControls) {
      EXPECT_EQ(platform::ui::test::FontHeight(Item(id)), c.small) << c.name << when << id;
    }
  };
  // At start-up (the display's DPI, set in the prefix under Wine) every font is at it, the
  // template's 8 points of every other control included.
  const UINT startDpi = GetDpiForWindow(m_dlg.GetSafeHwnd());
  for (const DpiCase& c : kDpiCases) {
    if (c.dpi == startDpi) {
      expectFonts(c, " at start-up, control ");
    }
  }
  for (const int id : {IDC_SET_ALARM, IDC_REPEAT_OFF, IDC_COUNT}) {
    EXPECT_EQ(platform::ui::test::FontHeight(Item(id)), -MulDiv(8, static_cast<int>(startDpi), 72))
        << "at " << startDpi << " DPI, control " << id;
  }
  LONG left = 16;
  for (const DpiCase& c : kDpiCases) {
    const RECT suggested = {left, 24, left + 600, 24 + 420};
    left += 8;
    m_dlg.SendMessage(WM_DPICHANGED, static_cast<WPARAM>(MAKELONG(c.dpi, c.dpi)),
                      reinterpret_cast<LPARAM>(&suggested));
    expectFonts(c, " after the change, control ");
    const RECT taken = platform::ui::test::WindowRect(m_dlg.GetSafeHwnd());
    EXPECT_TRUE(taken.left == suggested.left && taken.top == suggested.top &&
                taken.right == suggested.right && taken.bottom == suggested.bottom)
        << c.name << ": the dialog is at " << taken.left << "," << taken.top << " to "
        << taken.right << "," << taken.bottom;
  }
}

// What a screen reader reads for every control that takes the focus or steps a value: the
// names of the Linux backend, asked for through the platform's accessibility (oleacc) as a
// screen reader asks. The number edits take theirs from the label before them, the others
// (the pickers, the calendar, the count, the day of month, the up-downs) from the control.
using ScreenReaderNameTest = DemoDialogWinTest;

TEST_F(ScreenReaderNameTest, EveryControlThatTakesTheFocusOrStepsAValueIsNamedAsOnLinux) {
  std::vector<int> ids(std::begin(app_test::kTabStops), std::end(app_test::kTabStops));
  ids.insert(ids.end(),
             {IDC_REPEAT_OFF, IDC_REPEAT_INTERVAL, IDC_REPEAT_DAY_OF_MONTH, IDC_REPEAT_WEEKDAY,
              IDC_REPEAT_FOREVER, IDC_REPEAT_N_TIMES, IDC_REPEAT_UNTIL});
  for (const int id : ids) {
    EXPECT_EQ(platform::ui::test::AccessibleName(Item(id)), app_test::TabStopName(id))
        << "control " << id;
  }
  const struct {
    int spin;
    int buddy;
  } upDowns[] = {{IDC_COUNT_SPIN, IDC_COUNT},
                 {IDC_DAYS_SPIN, IDC_DAYS},
                 {IDC_HOURS_SPIN, IDC_HOURS},
                 {IDC_MINUTES_SPIN, IDC_MINUTES},
                 {IDC_SECONDS_SPIN, IDC_SECONDS},
                 {IDC_MILLISECONDS_SPIN, IDC_MILLISECONDS},
                 {IDC_DAY_OF_MONTH_SPIN, IDC_DAY_OF_MONTH}};
  for (const auto& c : upDowns) {
    EXPECT_EQ(platform::ui::test::AccessibleName(Item(c.spin)),
              app_test::TabStopName(c.buddy) + " up-down")
        << "up-down " << c.spin;
  }
}

TEST_F(ScreenReaderNameTest, EachIntervalEditFollowsItsOwnLabelInZOrder) {
  // The platform's own rule, which every screen reader on Windows follows: a control without a
  // caption is named by the text just before it in z-order.
  for (const int id : {IDC_DAYS, IDC_HOURS, IDC_MINUTES, IDC_SECONDS, IDC_MILLISECONDS}) {
    const HWND label = platform::ui::test::PreviousInZOrder(Item(id));
    ASSERT_NE(label, nullptr) << app_test::TabStopName(id);
    EXPECT_EQ(platform::ui::test::ClassName(label), "Static") << app_test::TabStopName(id);
    EXPECT_EQ(platform::ui::test::WindowText(label), app_test::TabStopName(id));
  }
}

}  // namespace
