// What a screen reader is told as the keyboard moves the focus round the dialog on Qt: the
// accessible name of the focused widget is the name a person knows the control by, at every tab
// stop under every rule (the keyboard tests of both backends list the focus by those names).
#include <QAccessible>
#include <QApplication>
#include <string>

#include "app_test_support_qt.h"
#include "tab_stops.h"
#include "tests/support/case_name.h"

namespace app_test {
namespace {

// What a screen reader names the focused widget.
std::string AccessibleFocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) {
    return "(no focus)";
  }
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(focus);
  return access != nullptr ? access->text(QAccessible::Name).toStdString() : "(no interface)";
}

// A repeat rule and an end condition; between them the cases reach every tab stop and every
// radio button of the dialog.
struct RuleCase {
  const char* name;
  int rule;  // clicked first
  int end;   // the end condition clicked next (0: none, "Repeat Off" disables them)
};

// Names the case in test listings and failure messages.
const RuleCase kRules[] = {
    {"RepeatOff", IDC_REPEAT_OFF, 0},
    {"IntervalForever", IDC_REPEAT_INTERVAL, IDC_REPEAT_FOREVER},
    {"DayOfMonthNTimes", IDC_REPEAT_DAY_OF_MONTH, IDC_REPEAT_N_TIMES},
    {"WeekdayUntil", IDC_REPEAT_WEEKDAY, IDC_REPEAT_UNTIL},
};

class FocusNameTest : public QtDemoDialogTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FocusNameTest, EveryTabStopIsAnnouncedByItsName) {
  const RuleCase& c = GetParam();
  ClickAt(c.rule);
  if (c.end != 0) {
    ClickAt(c.end);
  }
  const int from = FocusedId();
  // Once round with Tab, back to the radio clicked last.
  int stops = 0;
  do {
    Press(Key::kTab);
    EXPECT_EQ(AccessibleFocusName(), TabStopName(FocusedId())) << "stop " << stops;
  } while (FocusedId() != from && ++stops < 50);
  EXPECT_EQ(FocusedId(), from) << "Tab never came round";
}

INSTANTIATE_TEST_SUITE_P(EveryRule, FocusNameTest, ::testing::ValuesIn(kRules),
                         testing_support::CaseName{});

}  // namespace
}  // namespace app_test
