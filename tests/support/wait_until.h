// One bounded wait for a condition that another thread makes true.
//
// Tests that wait for a worker never sleep a fixed time: they poll the condition until it holds
// or a generous bound has passed, and report which it was, so a fault fails the test instead of
// hanging it.
//
//   ASSERT_TRUE(testing_support::WaitUntil([&] { return alarm.IsArmed() == 0; }));
//   EXPECT_TRUE(testing_support::WaitUntil([&] { return count.load() >= 3; }, 2s));
#pragma once

#include <chrono>
#include <thread>

#include "tests/support/generous_bound.h"

namespace testing_support {

// Polls `done()` about every 100 µs until it returns true or `bound` has passed; returns whether
// it held (tested once more at the bound, so a condition that comes just then still counts).
// A wait that must not end (the condition a fault would bring) passes a short bound and expects
// false: EXPECT_FALSE(WaitUntil([&] { return returned.load(); }, 200ms)).
template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::nanoseconds bound = kGenerous) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return done();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

}  // namespace testing_support
