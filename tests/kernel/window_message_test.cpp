/*
 * Checks how PostMessage reaches the handler registered for a window handle, and what
 * UnregisterWindow guarantees about it. A post runs the handler and returns its answer, so tests
 * can inspect the effect as soon as PostMessage returns. The threaded tests cover the closing
 * side: unregistering waits for a running handler, and none starts afterwards, which lets a
 * handler use objects that are destroyed after the unregister.
 */
#include "platform/kernel/window_message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kernel/sync.h"
#include "tests/support/generous_bound.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using testing_support::kGenerous;

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A window that records what is posted to it and unregisters when the test ends.
class RecordingWindow {
 public:
  // The handler records the message even when accept is 0; that value only becomes the result of
  // PostMessage, as a full queue would give.
  explicit RecordingWindow(BOOL accept = 1)
      : hwnd_(platform::RegisterWindow([this, accept](UINT m, WPARAM w, LPARAM l) {
          std::lock_guard lock(mutex_);
          posted_.push_back({m, w, l});
          return accept;
        })) {}
  // Unregisters before the members are destroyed, since the handler uses them through this.
  ~RecordingWindow() { platform::UnregisterWindow(hwnd_); }
  // The handler holds this object's address, so a copy would share the handle yet record nothing.
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Returns a copy made under the lock, so the caller can read it while further messages arrive.
  std::vector<Posted> posted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }

 private:
  std::mutex mutex_;
  std::vector<Posted> posted_;  // guarded by mutex_
  // Declared last so that mutex_ and posted_ already exist when the constructor registers the
  // handler.
  HWND hwnd_;
};

TEST(WindowMessageTest, PostDeliversTheMessageToItsWindowOnly) {
  RecordingWindow window;
  RecordingWindow other;
  EXPECT_EQ(PostMessage(window.hwnd(), WM_USER + 1, 0x1234, -5), 1);
  ASSERT_EQ(window.posted().size(), 1u);
  EXPECT_EQ(window.posted()[0].message, WM_USER + 1);
  EXPECT_EQ(window.posted()[0].wParam, 0x1234u);
  EXPECT_EQ(window.posted()[0].lParam, -5);
  EXPECT_TRUE(other.posted().empty());
}

TEST(WindowMessageTest, AFullQueueRefusesTheMessage) {
  RecordingWindow full(0);
  EXPECT_EQ(PostMessage(full.hwnd(), WM_USER, 0, 0), 0);
}

TEST(WindowMessageTest, UnknownAndUnregisteredHandlesRefuse) {
  EXPECT_EQ(PostMessage(nullptr, WM_USER, 0, 0), 0);
  HWND gone = platform::RegisterWindow([](UINT, WPARAM, LPARAM) { return BOOL{1}; });
  platform::UnregisterWindow(gone);
  EXPECT_EQ(PostMessage(gone, WM_USER, 0, 0), 0);
  platform::UnregisterWindow(gone);  // ignored
  HWND next = platform::RegisterWindow([](UINT, WPARAM, LPARAM) { return BOOL{1}; });
  EXPECT_NE(next, gone);  // handles are never reused
  EXPECT_NE(next, nullptr);
  platform::UnregisterWindow(next);
}

TEST(WindowMessageTest, UnregisterWaitsForADeliveryInProgress) {
  platform::Event entered;
  platform::Event release;
  // Keeps the delivery in progress until the test sets release, after reporting that it has begun.
  HWND hwnd = platform::RegisterWindow([&](UINT, WPARAM, LPARAM) {
    entered.Set();
    release.Wait();
    return BOOL{1};
  });
  std::thread poster([hwnd] { PostMessage(hwnd, WM_USER, 0, 0); });
  ASSERT_TRUE(entered.WaitFor(kGenerous));
  platform::Event unregistered;
  std::thread closer([&] {
    platform::UnregisterWindow(hwnd);
    unregistered.Set();
  });
  // The handler is still blocked here, so the unregister must not return, however the threads are
  // scheduled.
  EXPECT_FALSE(unregistered.WaitFor(50ms));
  release.Set();
  EXPECT_TRUE(unregistered.WaitFor(kGenerous));
  poster.join();
  closer.join();
}

TEST(WindowMessageTest, NoDeliveryRunsAfterUnregisterReturns) {
  for (int round = 0; round < 50; ++round) {
    std::atomic<bool> closed{false};
    std::atomic<int> late{0};
    std::atomic<int> delivered{0};
    HWND hwnd = platform::RegisterWindow([&](UINT, WPARAM, LPARAM) {
      // closed is set only once UnregisterWindow has returned, so seeing it here means that a
      // delivery ran too late.
      if (closed.load()) {
        ++late;
      }
      ++delivered;
      return BOOL{1};
    });
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
      posters.emplace_back([&] {
        while (!stop.load()) {
          PostMessage(hwnd, WM_USER, 0, 0);
        }
      });
    }
    // Ten deliveries prove that the posters are active, so the unregister meets live traffic; a
    // failure still goes on to stop and join them.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return delivered.load() >= 10; }))
        << "round " << round;
    platform::UnregisterWindow(hwnd);
    closed.store(true);
    stop.store(true);
    for (auto& poster : posters) {
      poster.join();
    }
    // Read after the joins, when no poster can add to the count.
    ASSERT_EQ(late.load(), 0) << "round " << round;
  }
}

}  // namespace
