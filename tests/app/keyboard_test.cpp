// The dialog driven by the keyboard alone, as a person without a mouse drives it, on the controls
// of either backend: every key goes to the control that has the focus, and the focus is listed by
// the names a person knows the controls by.
#include <string>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "tab_stops.h"
#include "tests/support/local_clock_guard.h"

namespace app_test {
namespace {

using platform::ui::test::kShift;

class KeyboardTest : public DemoDialogTest {
 protected:
  // The name of the control that has the focus.
  std::string FocusName() const { return TabStopName(FocusedId()); }

  // Presses `key` `times` times, each to the focused control, and lists the names focused after
  // each press.
  std::vector<std::string> Walk(Key key, int times,
                                unsigned modifiers = platform::ui::test::kNoModifier) {
    std::vector<std::string> names;
    for (int i = 0; i < times; ++i) {
      Press(key, modifiers);
      names.push_back(FocusName());
    }
    return names;
  }

  // Moves the focus with Tab until the control named `name` has it (at most once round).
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 50 && FocusName() != name; ++i) {
      Press(Key::kTab);
    }
    return FocusName() == name;
  }

  bool FocusOnDisabled() const {
    const int focus = FocusedId();
    return focus != 0 && !Enabled(focus);
  }
};

// One round of Tab (and back with Shift+Tab) under a rule: every enabled tab stop in template
// order, a radio group entered at its checked button.
struct TabCase {
  const char* name;
  int rule;                        // clicked first (IDC_REPEAT_OFF: none)
  std::vector<std::string> round;  // the names focused by Tab from "Set Alarm"
};

const TabCase kTabCases[] = {
    {"Repeat_off",
     IDC_REPEAT_OFF,
     {"Alarm Time", "ABORT", "Alarm Date", "Repeat Off", "Set Today", "Set Alarm"}},
    {"Interval",
     IDC_REPEAT_INTERVAL,
     {"Alarm Time", "ABORT", "Alarm Date", "Repeat every DD:HH:MM:SS:MS", "Count", "Until Date",
      "Days", "Hours", "Minutes", "Seconds", "Milliseconds", "Repeat Forever", "Set Today",
      "Set Alarm"}},
    {"Day_of_month",
     IDC_REPEAT_DAY_OF_MONTH,
     {"Alarm Time", "ABORT", "Alarm Date", "Repeat by Day of Month", "Count", "Until Date",
      "Day of Month", "Repeat Forever", "Set Today", "Set Alarm"}},
    {"Weekday",
     IDC_REPEAT_WEEKDAY,
     {"Alarm Time", "ABORT", "Alarm Date", "Repeat by Weekday", "Count", "Until Date", "Sun", "Mon",
      "Tue", "Wed", "Thu", "Fri", "Sat", "Repeat Forever", "Set Today", "Set Alarm"}},
};

class TabRoundTest : public KeyboardTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabRoundTest, TabVisitsEveryEnabledTabStopInTemplateOrderAndShiftTabGoesBack) {
  const TabCase& c = GetParam();
  ClickAt(c.rule);
  ASSERT_TRUE(TabTo("Set Alarm"));
  const auto round = c.round;
  EXPECT_EQ(Walk(Key::kTab, static_cast<int>(round.size())), round);
  std::vector<std::string> back(round.rbegin() + 1, round.rend());
  back.push_back("Set Alarm");
  EXPECT_EQ(Walk(Key::kTab, static_cast<int>(back.size()), kShift), back);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, TabRoundTest, ::testing::ValuesIn(kTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ArrowsCheckWithinARadioGroupAndTabLeavesIt) {
  ASSERT_TRUE(TabTo("Repeat Off"));
  Press(Key::kDown);
  EXPECT_EQ(FocusName(), "Repeat every DD:HH:MM:SS:MS");
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, REPEAT_INTERVAL);
  Press(Key::kDown);
  Press(Key::kDown);
  EXPECT_EQ(FocusName(), "Repeat by Weekday");
  Press(Key::kDown);  // wraps round the group
  EXPECT_EQ(FocusName(), "Repeat Off");
  Press(Key::kUp);
  EXPECT_EQ(FocusName(), "Repeat by Weekday");
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatType, REPEAT_WEEKDAY);
  // From the radio arrived at by arrow, Tab goes on to the next tab stop, not round to the start.
  Press(Key::kTab);
  EXPECT_EQ(FocusName(), "Count");
  Press(Key::kTab, kShift);
  EXPECT_EQ(FocusName(), "Repeat by Weekday");
  Press(Key::kTab, kShift);
  EXPECT_EQ(FocusName(), "Alarm Date");
}

// A radio clicked with the mouse: Tab goes on from its group, Shift+Tab back to the group before.
TEST_F(KeyboardTest, TabFromAClickedRadioGoesToTheNeighbouringTabStops) {
  const struct {
    int radio;
    const char* next;      // after Tab
    const char* previous;  // after Tab, Shift+Tab and Shift+Tab
  } cases[] = {
      // In order: each rule enables the end conditions, the last under "Repeat every".
      {IDC_REPEAT_DAY_OF_MONTH, "Count", "Alarm Date"},
      {IDC_REPEAT_INTERVAL, "Count", "Alarm Date"},
      {IDC_REPEAT_UNTIL, "Set Today", "Milliseconds"},
  };
  for (const auto& c : cases) {
    ClickAt(c.radio);
    ASSERT_EQ(FocusedId(), c.radio) << c.radio;
    Press(Key::kTab);
    EXPECT_EQ(FocusName(), c.next) << c.radio;
    Press(Key::kTab, kShift);
    EXPECT_EQ(FocusedId(), c.radio) << c.radio << ": back on the checked one";
    Press(Key::kTab, kShift);
    EXPECT_EQ(FocusName(), c.previous) << c.radio;
  }
}

// From start-up, by keyboard alone: "Repeat every" with 0:0:0:2:0, "Repeat N Times" with a count
// of 2, "Set Alarm"; the first alarm and two repeats, two seconds apart, each leave a line.
TEST_F(KeyboardTest, ARepeatingSeriesSetByKeyboardAloneRunsToItsEnd) {
  ASSERT_EQ(FocusName(), "Set Alarm");
  ASSERT_TRUE(TabTo("Repeat Off"));
  Press(Key::kDown);
  ASSERT_EQ(FocusName(), "Repeat every DD:HH:MM:SS:MS");
  for (const auto& [field, value] :
       std::vector<std::pair<std::string, std::string>>{{"Days", "0"},
                                                        {"Hours", "0"},
                                                        {"Minutes", "0"},
                                                        {"Seconds", "2"},
                                                        {"Milliseconds", "0"}}) {
    ASSERT_TRUE(TabTo(field));
    // Tab selects the edit's text, so the digits replace it.
    TypeText(value);
  }
  ASSERT_TRUE(TabTo("Repeat Forever"));
  Press(Key::kDown);
  ASSERT_EQ(FocusName(), "Repeat N Times");
  ASSERT_TRUE(TabTo("Count"));
  TypeText("2");
  {
    // A value not read from its edit would be refused with the error box: closed, not waited on.
    platform::ui::test::MessageBoxCloser boxes;
    Press(Key::kReturn);  // presses the default button, "Set Alarm"
    ASSERT_EQ(boxes.Shown().size(), 0U) << boxes.Shown()[0].text;
  }
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  EXPECT_EQ(m_dlg.m_Repeat.nSeconds, 2);
  EXPECT_EQ(m_dlg.m_Repeat.nRepeatCount, 2);
  // The arming disabled the focused button: the focus is on the next enabled control.
  EXPECT_EQ(FocusName(), "ABORT");
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_Alarm.IsArmed(); }, 20s));
  ASSERT_TRUE(RunUntil([&] { return Text(IDC_STATUS) == "Not Armed"; }));
  EXPECT_EQ(LogLines().size(), 3u);
  EXPECT_EQ(FocusName(), "ABORT");
  EXPECT_FALSE(FocusOnDisabled());
  // The controls are enabled again and reachable.
  EXPECT_TRUE(TabTo("Repeat every DD:HH:MM:SS:MS"));
}

TEST_F(KeyboardTest, AbortByKeyboardLeavesTheFocusOnAnEnabledControl) {
  ASSERT_TRUE(TabTo("Repeat Off"));
  Press(Key::kDown);
  ASSERT_TRUE(TabTo("Hours"));
  TypeText("1");
  {
    platform::ui::test::MessageBoxCloser boxes;
    Press(Key::kReturn);
    ASSERT_EQ(boxes.Shown().size(), 0U) << boxes.Shown()[0].text;
  }
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  ASSERT_EQ(FocusName(), "ABORT");
  // Only "ABORT" takes the focus while the alarm is armed.
  EXPECT_EQ(Walk(Key::kTab, 2), (std::vector<std::string>{"ABORT", "ABORT"}));
  Press(Key::kSpace);
  ASSERT_FALSE(m_dlg.m_Alarm.IsArmed());
  EXPECT_FALSE(FocusOnDisabled());
  EXPECT_EQ(FocusName(), "ABORT");
  EXPECT_EQ(Walk(Key::kTab, 2),
            (std::vector<std::string>{"Alarm Date", "Repeat every DD:HH:MM:SS:MS"}));
}

}  // namespace
}  // namespace app_test
