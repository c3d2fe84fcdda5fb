// A worker thread that cannot start (injected through the engine's seam) leaves the object
// disarmed, notifies nobody and leaves no thread behind, whichever arming operation asked and
// whether or not an earlier worker had ended by itself; the next arming works as usual.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "engine/wakeminder.h"
#include "seams/worker_hooks.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/process_stats.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
constexpr std::uint64_t kStart = 133'595'643'090'000'000;  // 7 May 2024 14:05:09.000

std::atomic<int> g_notifications{0};

void Count(CWakeminder*, DWORD) {
  ++g_notifications;
}

using testing_support::ThreadCount;
using testing_support::WaitUntil;

struct FailureCase {
  const char* name;
  bool through_window;      // SetAlarm with a window receiver, else Arm with a callback
  bool after_ended_worker;  // an earlier alarm ended by itself and its worker is still held
};

class WorkerStartFailureTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override {
    g_notifications = 0;
    m_hwnd = platform::RegisterWindow([](UINT, WPARAM, LPARAM) {
      ++g_notifications;
      return BOOL{1};
    });
  }
  void TearDown() override {
    engine_test::FailWorkerStarts(0);
    platform::UnregisterWindow(m_hwnd);
  }
  BOOL ArmNow(CWakeminder& alarm) {
    const FILETIME at = platform::FromTicks(kStart);  // due at once
    return GetParam().through_window ? alarm.SetAlarm(at, m_hwnd, 7) : alarm.Arm(at, Count, 7);
  }

  testing_support::FrozenClock m_clock{kStart};
  HWND m_hwnd = nullptr;
};

TEST_P(WorkerStartFailureTest, LeavesTheObjectDisarmedAndTheNextArmingWorks) {
  CWakeminder alarm;
  if (GetParam().after_ended_worker) {
    ASSERT_EQ(ArmNow(alarm), 1);
    ASSERT_TRUE(WaitUntil([&] { return alarm.IsArmed() == 0; }));
    ASSERT_EQ(g_notifications.load(), 1);
    g_notifications = 0;
  }
  const int threads = ThreadCount();

  engine_test::FailWorkerStarts(1);
  EXPECT_EQ(ArmNow(alarm), 0);
  EXPECT_EQ(alarm.IsArmed(), 0);
  EXPECT_EQ(alarm.Abort(), 0) << "nothing to abort";
  EXPECT_EQ(g_notifications.load(), 0);
  EXPECT_LE(ThreadCount(), threads) << "a failed start must leave no thread";

  ASSERT_EQ(ArmNow(alarm), 1);
  EXPECT_TRUE(WaitUntil([&] { return alarm.IsArmed() == 0; }));
  EXPECT_EQ(g_notifications.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Arming, WorkerStartFailureTest,
    ::testing::Values(FailureCase{"ArmOnAFreshObject", false, false},
                      FailureCase{"SetAlarmOnAFreshObject", true, false},
                      FailureCase{"ArmAfterAWorkerEndedByItself", false, true},
                      FailureCase{"SetAlarmAfterAWorkerEndedByItself", true, true}),
    testing_support::CaseName{});

}  // namespace
