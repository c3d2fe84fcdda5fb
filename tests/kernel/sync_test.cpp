/*
 * Exercises the critical section, the manual-reset event with its deadlines, and WaitForEither,
 * using real threads. Helper threads report back through further events or atomics, and the tests
 * wait on those events with the kGenerous bound before joining, so that a missed wake-up is
 * reported as a failure. Plain results such as the index from WaitForEither are read only after
 * the join, which orders the thread's write before the read.
 */
#include "platform/kernel/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/generous_bound.h"

namespace {

using namespace std::chrono_literals;
using testing_support::kGenerous;

TEST(CriticalSectionTest, GuardHoldsTheLockForItsScopeOnly) {
  platform::CriticalSection section;
  // Probes the lock from a fresh thread, so the answer does not depend on whether the owner could
  // enter again. A successful probe leaves at once, which keeps the section free for the next
  // step.
  auto free_elsewhere = [&section] {
    bool taken = false;
    std::thread([&] {
      if (section.TryEnter()) {
        taken = true;
        section.Leave();
      }
    }).join();
    return taken;
  };
  {
    platform::CriticalSectionGuard guard(section);
    EXPECT_FALSE(free_elsewhere());
  }
  EXPECT_TRUE(free_elsewhere());
  // Both return paths must release the lock through the guard's destructor; the early one is the
  // path run here.
  auto leave_early = [&section](bool early) {
    platform::CriticalSectionGuard guard(section);
    if (early) {
      return 1;
    }
    return 2;
  };
  EXPECT_EQ(leave_early(true), 1);
  EXPECT_TRUE(free_elsewhere());
}

TEST(CriticalSectionTest, ExcludesConcurrentWriters) {
  platform::CriticalSection section;
  // Deliberately not atomic: only the lock keeps increments from being lost, so 4 threads of 20000
  // must give exactly 80000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        platform::CriticalSectionGuard guard(section);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(counter, 80000);
}

TEST(EventTest, IsManualReset) {
  platform::Event event;
  EXPECT_FALSE(event.IsSet());
  event.Set();
  event.Wait();
  event.Wait();  // still set: a wait does not consume it
  EXPECT_TRUE(event.IsSet());
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(event.WaitFor(1ms));
}

// Ways to set an event that threads are already waiting on, with Wait and with WaitForEither.
// A deadline must release them all too, not only the one thread that its timer wakes.
struct SetCase {
  const char* name;
  // A plain function pointer suffices because the lambdas in the case list capture nothing.
  void (*set)(platform::Event&);
};
class SetReleasesTest : public testing::TestWithParam<SetCase> {};

TEST_P(SetReleasesTest, SetReleasesEveryWaiter) {
  platform::Event event;
  platform::Event other;
  platform::Event all_released;
  std::atomic<int> released{0};
  // Whichever waiter brings the count to 6 signals the test, so 3 rounds of 2 threads are awaited
  // with one bounded wait.
  auto count = [&] {
    if (++released == 6) {
      all_released.Set();
    }
  };
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      event.Wait();
      count();
    });
    waiters.emplace_back([&] {
      // The event under test is the second argument and other is never set, so a correct release
      // returns 1; a different index is left uncounted.
      if (platform::WaitForEither(other, event) == 1) {
        count();
      }
    });
  }
  GetParam().set(event);
  // A non-fatal check, because returning here would destroy joinable threads and end the whole
  // program.
  EXPECT_TRUE(all_released.WaitFor(kGenerous)) << released.load() << " of 6 released";
  event.Set();  // lets any waiter left behind go, so that the threads can be joined
  for (auto& waiter : waiters) {
    waiter.join();
  }
  EXPECT_EQ(released.load(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SetReleasesTest,
    testing::Values(SetCase{"Set", [](platform::Event& e) { e.Set(); }},
                    SetCase{"DeadlineAlreadyPast",
                            [](platform::Event& e) { e.SetAt(platform::Event::Clock::now()); }},
                    SetCase{"DeadlineSoon",
                            [](platform::Event& e) {
                              // The 20 ms give the six threads time to block first, so that the
                              // deadline has to wake them rather than be found already past.
                              e.SetAt(platform::Event::Clock::now() + 20ms);
                            }}),
    testing_support::CaseName{});

TEST(EventTest, EachPendingDeadlineSetsTheEventOnce) {
  platform::Event event;
  const auto start = platform::Event::Clock::now();
  // The later deadline goes in first, and the earlier one must not replace it: the event is set at
  // 5 ms, reset, then set again at 30 ms.
  event.SetAt(start + 30ms);
  event.SetAt(start + 5ms);
  ASSERT_TRUE(event.WaitFor(kGenerous));
  event.Reset();
  ASSERT_TRUE(event.WaitFor(kGenerous));  // the later deadline
  EXPECT_GE(platform::Event::Clock::now() - start, 30ms);
  event.Reset();
  EXPECT_FALSE(event.WaitFor(20ms)) << "no deadline is left";
}

struct EitherCase {
  const char* name;
  bool first_before;  // set before the wait starts
  bool second_before;
  // Matters only when both flags above are false; otherwise nothing is set after the wait starts.
  bool set_first_later;  // otherwise the second is set later, from another thread
  int expected;
};
class WaitForEitherTest : public testing::TestWithParam<EitherCase> {};

TEST_P(WaitForEitherTest, TellsWhichEventEndedTheWait) {
  const EitherCase& c = GetParam();
  platform::Event first;
  platform::Event second;
  if (c.first_before) {
    first.Set();
  }
  if (c.second_before) {
    second.Set();
  }
  platform::Event done;
  int which = -1;
  std::thread waiter([&] {
    which = platform::WaitForEither(first, second);
    done.Set();
  });
  // With an event set beforehand, the wait has to end without any further help.
  if (!c.first_before && !c.second_before) {
    (c.set_first_later ? first : second).Set();
  }
  ASSERT_TRUE(done.WaitFor(kGenerous));
  waiter.join();
  EXPECT_EQ(which, c.expected);
  // Also shows that the wait leaves the events as they were: first is still set if it was set
  // before, or if it was the one set later. For SecondAlreadySet this gives false, for
  // FirstSetWhileWaiting true.
  EXPECT_EQ(first.IsSet(), c.first_before || (!c.second_before && c.set_first_later));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForEitherTest,
    testing::Values(EitherCase{"FirstAlreadySet", true, false, false, 0},
                    EitherCase{"SecondAlreadySet", false, true, false, 1},
                    EitherCase{"BothAlreadySetGivesFirst", true, true, false, 0},
                    EitherCase{"FirstSetWhileWaiting", false, false, true, 0},
                    EitherCase{"SecondSetWhileWaiting", false, false, false, 1}),
    testing_support::CaseName{});

TEST(WaitForEitherTest, ManyRoundsOfSetAndResetNeverHang) {
  platform::Event timer;
  platform::Event abort;
  platform::Event finished;
  std::atomic<bool> stop{false};
  std::thread waiter([&] {
    while (!stop.load()) {
      platform::WaitForEither(timer, abort);
      // May wipe out a Set that came after the wait returned, so the waiter can block again with
      // no further timer Set to come.
      timer.Reset();
    }
    finished.Set();
  });
  for (int i = 0; i < 20000; ++i) {
    timer.Set();
  }
  stop.store(true);
  // Frees a waiter blocked after the last timer Set. Nothing resets abort, so each later wait
  // returns at once and the loop gets to see stop.
  abort.Set();
  EXPECT_TRUE(finished.WaitFor(kGenerous));
  waiter.join();
}

}  // namespace
