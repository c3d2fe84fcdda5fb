// Memory that runs out inside a wait: WaitForEither attaches itself to both events, and when the
// second attachment cannot allocate, the first event must not keep pointing at the waiter that the
// exception takes away. This executable replaces the global operator new to inject the failure
// (tests/support/failing_new.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "platform/kernel/sync.h"
#include "tests/support/failing_new.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FailAllocation;
using testing_support::InjectedFailures;
using testing_support::WaitUntil;

TEST(WaitForEitherAllocationTest, AFailedAttachmentLeavesBothEventsUsable) {
  // The n-th allocation of the call fails, for every n the call makes: each time the exception
  // reaches the caller and both events then work as before.
  for (int n = 1;; ++n) {
    platform::Event first;
    platform::Event second;
    const int injected = InjectedFailures();
    FailAllocation(n);
    bool threw = false;
    try {
      second.Set();  // so that a wait that gets through returns at once
      platform::WaitForEither(first, second);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    FailAllocation(0);
    first.Set();  // reaches every waiter still attached: none may be the one that is gone
    first.Reset();
    if (InjectedFailures() == injected) {
      EXPECT_FALSE(threw);
      if (n == 1) {
        GTEST_SKIP() << "this system's wait allocates nothing, so no allocation can fail in it";
      }
      break;
    }
    ASSERT_TRUE(threw) << "allocation " << n;
    second.Reset();
    // Setting either event now reaches only live waiters: a new wait on another thread.
    std::atomic<int> which{-1};
    std::thread waiter([&] { which.store(platform::WaitForEither(first, second)); });
    first.Set();
    EXPECT_TRUE(WaitUntil([&] { return which.load() != -1; }, 10s)) << "allocation " << n;
    waiter.join();
    EXPECT_EQ(which.load(), 0) << "allocation " << n;
  }
}

}  // namespace
