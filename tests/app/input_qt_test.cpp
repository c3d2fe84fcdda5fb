// Input the Qt backend alone can deliver in that order: a click on "ABORT" handled while a
// notification the alarm's worker posted is still queued. The platform's own queue hands every
// posted message over before any input that arrives later, so there a click can never overtake
// a queued notification. The clock stands still at Tuesday 7 May 2024 14:05:09.
#include <string>
#include <vector>

#include "app_test_support_qt.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/wait_until.h"

namespace app_test {
namespace {

const SYSTEMTIME kNow = Time(2024, 5, 7, 14, 5, 9);

class InputTest : public QtDemoDialogTest {
 protected:
  testing_support::FrozenClock m_clock{kNow};
};

// An alarm that fired just before "ABORT" was handled leaves its line; only the beep is skipped.
TEST_F(InputTest, AbortKeepsTheLineOfANotificationAlreadyQueued) {
  ClickAt(IDC_REPEAT_INTERVAL);
  Enter(IDC_HOURS, "1");
  const FILETIME start = platform::FromTicks(Ticks(kNow) - platform::kTicksPerSecond);
  SYSTEMTIME st{};
  FileTimeToSystemTime(&start, &st);
  PickAlarm(st);
  ClickAt(IDC_SET_ALARM);
  ASSERT_TRUE(m_dlg.m_Alarm.IsArmed());
  // The worker posts, then moves to the next hour. Wait for that without handling any event, so
  // the notification is still queued when the click arrives.
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    return platform::ToTicks(m_dlg.m_Alarm.GetAlarmTime()) > Ticks(kNow);
  })) << "the alarm never fired";
  ClickAt(IDC_ABORT);
  ASSERT_FALSE(m_dlg.m_Alarm.IsArmed());
  ASSERT_TRUE(RunUntil([&] { return !m_dlg.m_bSkipBeeps; }));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"TUE 05/07/2024 14:05:09\t*** Alarm ***"});
  EXPECT_EQ(m_beeps.Count(), 0);
}

}  // namespace
}  // namespace app_test
