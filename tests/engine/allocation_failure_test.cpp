// Memory that runs out while an alarm is armed or while its worker runs: every allocation the
// arming or the worker makes is failed in turn (the first, then the second, ...), and each time the
// object is left disarmed with no exception escaping, no process abort, and a next arming that
// works, and a window whose delivery failed can still be unregistered. This executable replaces the
// global operator new to inject the failures (tests/support/failing_new.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <ostream>
#include <string>

#include "engine/wakeminder.h"
#include "seams/worker_hooks.h"
#include "tests/support/case_name.h"
#include "tests/support/failing_new.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/wait_until.h"

namespace {

using testing_support::FailAllocation;
using testing_support::InjectedFailures;
using testing_support::WaitUntil;
constexpr std::uint64_t kStart = 133'595'643'090'000'000;  // 7 May 2024 14:05:09.000
// Far more allocations than one arming or one worker's first passes make: the sweep must reach a
// number that fails nothing, which shows it has covered them all.
constexpr int kSweep = 16;

std::atomic<int> g_notifications{0};
void Count(CWakeminder*, DWORD) {
  ++g_notifications;
}

// The failure to inject into the next worker, taken by that worker alone.
std::atomic<int> g_workerFailure{0};
void InjectIntoThisWorker() {
  FailAllocation(g_workerFailure.exchange(0));
}

struct ReceiverCase {
  const char* name;
  bool window;  // SetAlarm with a window receiver, else Arm with a callback
};
class AllocationFailureTest : public testing::TestWithParam<ReceiverCase> {
 protected:
  void SetUp() override {
    g_notifications = 0;
    m_hwnd = platform::RegisterWindow([](UINT, WPARAM wParam, LPARAM) {
      // Queues a copy, as a real window's queue does: delivery allocates on the worker thread.
      const auto queued = std::make_unique<WPARAM>(wParam);
      ++g_notifications;
      return BOOL{1};
    });
    engine_test::SetWorkerStarted(InjectIntoThisWorker);
  }
  void TearDown() override {
    engine_test::SetWorkerStarted(nullptr);
    platform::UnregisterWindow(m_hwnd);
  }
  BOOL ArmAt(CWakeminder& alarm, std::uint64_t ticks) {
    const FILETIME at = platform::FromTicks(ticks);
    return GetParam().window ? alarm.SetAlarm(at, m_hwnd, 5) : alarm.Arm(at, Count, 5);
  }
  // After a failure the object must be as good as new: disarmed, nothing to abort, and a next
  // arming that fires once (once only: the failed worker cleared the record).
  void ExpectRecovered(CWakeminder& alarm, int n) {
    EXPECT_EQ(alarm.IsArmed(), 0) << "allocation " << n;
    EXPECT_EQ(alarm.Abort(), 0) << "allocation " << n;
    const int before = g_notifications.load();
    ASSERT_EQ(ArmAt(alarm, kStart), 1) << "allocation " << n;
    ASSERT_TRUE(WaitUntil([&] { return alarm.IsArmed() == 0; })) << "allocation " << n;
    EXPECT_EQ(g_notifications.load(), before + 1) << "allocation " << n;
  }

  // A frozen local clock that counts its reads, to tell how far a worker has come.
  std::atomic<int> m_reads{0};
  testing_support::LocalClockGuard m_clock{[this] {
    ++m_reads;
    return platform::FromTicks(kStart);
  }};
  HWND m_hwnd = nullptr;
};

TEST_P(AllocationFailureTest, AFailureInsideArmingLeavesTheObjectDisarmed) {
  int last_failing = 0;
  for (int n = 1; n <= kSweep; ++n) {
    CWakeminder alarm;
    const int injected = InjectedFailures();
    BOOL armed = -1;
    FailAllocation(n);
    EXPECT_NO_THROW(armed = ArmAt(alarm, kStart + 60 * platform::kTicksPerSecond))
        << "allocation " << n;
    FailAllocation(0);
    if (InjectedFailures() == injected) {
      EXPECT_EQ(armed, 1) << "allocation " << n;
      EXPECT_EQ(alarm.Abort(), 1) << "allocation " << n;
      break;
    }
    last_failing = n;
    EXPECT_EQ(armed, 0) << "allocation " << n;
    ExpectRecovered(alarm, n);
  }
  EXPECT_GE(last_failing, 1) << "starting a worker must allocate (its thread's state)";
  EXPECT_LT(last_failing, kSweep) << "the sweep did not reach past the arming's allocations";
}

TEST_P(AllocationFailureTest, AFailureOnTheWorkerEndsItAndDisarms) {
  int last_failing = 0;
  for (int n = 1; n <= kSweep; ++n) {
    CWakeminder alarm;
    // Fires at once and advances to one second ahead, then polls every millisecond: by the third
    // pass every step of the worker's loop (clock, receiver, advance, timer, wait) has run once.
    // Each pass reads the clock once, and so does the advance.
    REPEAT_PARMS once_more{};
    once_more.nRepeatType = REPEAT_INTERVAL;
    once_more.nSeconds = 1;
    once_more.nRepeatCount = 1;
    ASSERT_EQ(alarm.SetRepeat(once_more), 1);
    const int injected = InjectedFailures();
    m_reads = 0;
    g_workerFailure.store(n);
    ASSERT_EQ(ArmAt(alarm, kStart), 1) << "allocation " << n;
    ASSERT_TRUE(WaitUntil([&] { return InjectedFailures() > injected || m_reads.load() >= 5; }))
        << "allocation " << n << ": the worker neither failed nor went on";
    if (InjectedFailures() == injected) {
      // The worker made fewer than n allocations and polls on, alive and armed.
      EXPECT_EQ(alarm.IsArmed(), 1) << "allocation " << n;
      EXPECT_EQ(alarm.Abort(), 1) << "allocation " << n;
      break;
    }
    last_failing = n;
    ASSERT_TRUE(WaitUntil([&] { return alarm.IsArmed() == 0; }))
        << "allocation " << n << ": the worker did not end";
    ExpectRecovered(alarm, n);
  }
  EXPECT_GE(last_failing, 1) << "a worker must allocate (its timer event)";
  EXPECT_LT(last_failing, kSweep) << "the sweep did not reach past the worker's allocations";
}

INSTANTIATE_TEST_SUITE_P(Receivers, AllocationFailureTest,
                         testing::Values(ReceiverCase{"Callback", false},
                                         ReceiverCase{"Window", true}),
                         testing_support::CaseName{});

}  // namespace
