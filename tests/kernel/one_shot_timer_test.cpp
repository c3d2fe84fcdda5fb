/*
 * Starts one-shot timers on events and checks that each sets its event, not too early and only
 * once. Most tests follow one path: create an event, hand it to StartOneShotTimer, then block in
 * WaitFor with a generous limit, so a slow machine does not fail them. The rest cover an event
 * reset or destroyed while its timer is pending, a wait on two events, and many timers started at
 * once or from several threads.
 */
#include "platform/kernel/one_shot_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/generous_bound.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::kGenerous;
// The timer expires when the millisecond it was asked for begins: up to one millisecond before
// the request counted from the moment it was started.
constexpr auto kEarliest = -1000us;

TEST(OneShotTimerTest, NeverExpiresBeforeItsDelayEvenWhenShorterTimersArrive) {
  // Started longest first, so every later timer becomes the new earliest deadline.
  const DWORD delays_ms[] = {300, 120, 40, 5, 0};
  // Taken before the first timer starts, so delays in the loop can only lengthen the measured
  // time: the 300 ms timer must show at least 299 ms.
  const Clock::time_point start = Clock::now();
  std::vector<std::shared_ptr<platform::Event>> events;
  for (DWORD delay : delays_ms) {
    events.push_back(std::make_shared<platform::Event>());
    platform::StartOneShotTimer(delay, *events.back());
  }
  for (size_t i = 0; i < events.size(); ++i) {
    ASSERT_TRUE(events[i]->WaitFor(kGenerous)) << "delay " << delays_ms[i];
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(delays_ms[i]) + kEarliest)
        << "delay " << delays_ms[i];
  }
}

TEST(OneShotTimerTest, SetsTheEventOnlyOnce) {
  auto event = std::make_shared<platform::Event>();
  auto later = std::make_shared<platform::Event>();
  platform::StartOneShotTimer(2, *event);
  ASSERT_TRUE(event->WaitFor(kGenerous));
  // Clears the first expiry, so a second one would be visible. The 30 ms timer then serves as the
  // time allowed for it to appear.
  event->Reset();
  platform::StartOneShotTimer(30, *later);
  ASSERT_TRUE(later->WaitFor(kGenerous));
  EXPECT_FALSE(event->IsSet());
}

TEST(OneShotTimerTest, AnEventReleasedWithItsTimerPendingIsNotTouched) {
  auto event = std::make_unique<platform::Event>();
  platform::StartOneShotTimer(5, *event);
  event.reset();
  // Later timers still work; the sanitizers would report any touch of the released event.
  auto later = std::make_shared<platform::Event>();
  // Runs for 20 ms, past the 5 ms deadline of the released event, so that deadline is handled
  // while the test still watches.
  platform::StartOneShotTimer(20, *later);
  EXPECT_TRUE(later->WaitFor(kGenerous));
}

TEST(OneShotTimerTest, ResetDoesNotCancelAPendingTimer) {
  auto event = std::make_shared<platform::Event>();
  platform::StartOneShotTimer(10, *event);
  event->Reset();
  EXPECT_TRUE(event->WaitFor(kGenerous));
}

TEST(OneShotTimerTest, ATimerEndsAWaitForEitherThatBeganBeforeIt) {
  auto timer = std::make_shared<platform::Event>();
  platform::Event abort;
  platform::Event started;
  platform::Event done;
  int which = -1;
  std::thread waiter([&] {
    started.Set();
    which = platform::WaitForEither(*timer, abort);
    done.Set();
  });
  ASSERT_TRUE(started.WaitFor(kGenerous));
  // Started only after the waiter reports that it runs; the 5 ms give it time to enter the wait.
  platform::StartOneShotTimer(5, *timer);
  EXPECT_TRUE(done.WaitFor(kGenerous));
  // The join makes the waiter's write to which visible here; 0 stands for the first event, the
  // timer's.
  waiter.join();
  EXPECT_EQ(which, 0);
}

TEST(OneShotTimerTest, AThousandTimersAtOnceAllExpire) {
  // The fixed seed repeats the same delays on each run. A thousand timers over 51 possible delays
  // make many share a deadline.
  std::mt19937 random(7);
  std::uniform_int_distribution<DWORD> delay(0, 50);
  std::vector<std::shared_ptr<platform::Event>> events(1000);
  for (auto& event : events) {
    event = std::make_shared<platform::Event>();
    platform::StartOneShotTimer(delay(random), *event);
  }
  for (size_t i = 0; i < events.size(); ++i) {
    ASSERT_TRUE(events[i]->WaitFor(kGenerous)) << "timer " << i;
  }
}

TEST(OneShotTimerTest, TimersStartedFromManyThreadsAllExpire) {
  std::vector<std::thread> threads;
  std::atomic<int> expired{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&expired] {
      auto event = std::make_shared<platform::Event>();
      for (int i = 0; i < 50; ++i) {
        platform::StartOneShotTimer(1, *event);
        if (event->WaitFor(kGenerous)) {
          ++expired;
        }
        // Without this the next wait would return at once on the old expiry. Eight threads with 50
        // rounds each give the 400 expected below.
        event->Reset();
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(expired.load(), 400);
}

}  // namespace
