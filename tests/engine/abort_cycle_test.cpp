// Alarm objects whose callbacks abort one another ("when A fires, cancel B") never deadlock,
// whether the aborts form a ring (A cancels B, B cancels A; or through three and more objects) or
// a chain, and with or without the owner aborting one of a ring at the same moment; afterwards
// every object disarms and the owner destroys them all. In a chain, where no wait can close a
// cycle, an Abort from a callback still waits until the object it stops is disarmed.
//
// A deadlock cannot be recovered from inside the process, so each case runs on a thread of its own
// and the process ends with a message if that thread does not finish in time: the suite fails
// instead of hanging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/wakeminder.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/process_stats.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using testing_support::WaitUntil;
constexpr std::uint64_t kStart = 133'595'643'090'000'000;  // 7 May 2024 14:05:09.000
constexpr std::uint64_t kMinute = 60 * platform::kTicksPerSecond;
constexpr auto kScenarioBound = 60s;  // for all rounds of one case; a round takes milliseconds

// Runs `scenario` on a thread of its own. If it has not returned within `bound`, its thread is
// stuck for good (a join would hang too), so this reports `what` and ends the process.
void RunOrEndProcess(const std::string& what, std::function<void()> scenario) {
  std::packaged_task<void()> task(std::move(scenario));
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  if (done.wait_for(kScenarioBound) != std::future_status::ready) {
    std::fprintf(stderr, "\n*** %s did not finish within %lld s: the alarm objects deadlocked.\n",
                 what.c_str(), static_cast<long long>(kScenarioBound.count()));
    std::fflush(stderr);
    std::abort();
  }
  runner.join();
  done.get();
}

// One round of objects that abort one another from their callbacks. The user value of object i
// is i; its callback aborts object i + 1 (in a ring, the last aborts the first).
struct Round {
  std::vector<std::unique_ptr<CWakeminder>> objects;
  bool ring = true;
  // Callbacks entered so far; each first callback waits here until all have come, so that every
  // worker is inside its callback when the aborts begin (the moment a cycle of waits can close).
  std::atomic<int> entered{0};
  std::atomic<int> bad_results{0};  // an Abort that returned neither 0 nor 1
  std::atomic<int> not_waited{0};   // a chain Abort that returned 1 before its object disarmed
};

std::atomic<Round*> g_round{nullptr};

bool IsTruth(BOOL value) {
  return value == 0 || value == 1;
}

void AbortTheNext(CWakeminder*, DWORD index) {
  Round& round = *g_round.load();
  thread_local bool t_entered = false;  // each arming has a worker thread of its own
  if (!t_entered) {
    t_entered = true;
    ++round.entered;
    if (!WaitUntil(
            [&] { return round.entered.load() == static_cast<int>(round.objects.size()); })) {
      return;
    }
  }
  const size_t next = index + 1;
  if (next == round.objects.size() && !round.ring) {
    return;
  }
  CWakeminder& target = *round.objects[next % round.objects.size()];
  const BOOL aborted = target.Abort();
  if (!IsTruth(aborted)) {
    ++round.bad_results;
  }
  if (!round.ring && aborted == 1 && target.IsArmed() != 0) {
    ++round.not_waited;
  }
}

struct CycleCase {
  const char* name;
  int objects;
  bool ring;          // the last object's callback aborts the first
  bool owner_aborts;  // the owner aborts the first object of a ring while the callbacks run
  int rounds;
};
class AbortCycleTest : public testing::TestWithParam<CycleCase> {};

TEST_P(AbortCycleTest, NoDeadlockAndTheOwnerDestroysEveryObject) {
  const CycleCase& c = GetParam();
  testing_support::FrozenClock clock(kStart);
  std::thread([] {}).join();  // the runtime's own helper threads start before the count
  const int threads_before = testing_support::ThreadCount();
  RunOrEndProcess(c.name, [&] {
    for (int r = 0; r < c.rounds; ++r) {
      Round round;
      round.ring = c.ring;
      g_round.store(&round);
      // Every minute for ever from an hour ago: each object keeps firing until it is aborted.
      REPEAT_PARMS every_minute{};
      every_minute.nRepeatType = REPEAT_INTERVAL;
      every_minute.nMinutes = 1;
      every_minute.bForever = 1;
      for (int i = 0; i < c.objects; ++i) {
        round.objects.push_back(std::make_unique<CWakeminder>());
        ASSERT_EQ(round.objects.back()->SetRepeat(every_minute), 1);
      }
      for (int i = 0; i < c.objects; ++i) {
        ASSERT_EQ(round.objects[i]->Arm(platform::FromTicks(kStart - 60 * kMinute), AbortTheNext,
                                        static_cast<DWORD>(i)),
                  1);
      }
      if (c.owner_aborts) {
        ASSERT_TRUE(WaitUntil([&] { return round.entered.load() == c.objects; })) << "round " << r;
        EXPECT_TRUE(IsTruth(round.objects[0]->Abort())) << "round " << r;
        EXPECT_EQ(round.objects[0]->IsArmed(), 0) << "round " << r << ": the owner's Abort waits";
      }
      if (!c.ring) {
        // Nothing aborts the head of a chain: once the callbacks have stopped the rest, the owner
        // does.
        for (int i = 1; i < c.objects; ++i) {
          ASSERT_TRUE(WaitUntil([&] { return round.objects[i]->IsArmed() == 0; }))
              << "round " << r << ": object " << i << " stayed armed";
        }
        EXPECT_EQ(round.objects[0]->Abort(), 1) << "round " << r;
      }
      for (int i = 0; i < c.objects; ++i) {
        ASSERT_TRUE(WaitUntil([&] { return round.objects[i]->IsArmed() == 0; }))
            << "round " << r << ": object " << i << " stayed armed";
      }
      EXPECT_EQ(round.bad_results.load(), 0) << "round " << r;
      EXPECT_EQ(round.not_waited.load(), 0) << "round " << r;
      round.objects.clear();  // every destructor returns
      g_round.store(nullptr);
    }
  });
  EXPECT_TRUE(WaitUntil([&] { return testing_support::ThreadCount() == threads_before; }))
      << "a worker thread was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, AbortCycleTest,
    testing::Values(CycleCase{"TwoAbortEachOther", 2, true, false, 300},
                    CycleCase{"ThreeInARing", 3, true, false, 200},
                    CycleCase{"SixInARing", 6, true, false, 100},
                    CycleCase{"TwoWhileTheOwnerAbortsOne", 2, true, true, 200},
                    CycleCase{"ThreeWhileTheOwnerAbortsOne", 3, true, true, 200},
                    CycleCase{"AChainOfFourWaitsAtEachStep", 4, false, false, 100}),
    testing_support::CaseName{});

}  // namespace
