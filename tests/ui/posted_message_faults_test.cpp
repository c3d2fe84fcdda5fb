// Posted messages under faults: a window destroyed (or its dialog object deleted) while other
// threads still post to it gets nothing more and refuses further posts without a crash; the queue
// cap holds exactly when several threads post at once, and every message it took is delivered
// once.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "test_dialog.h"
#include "tests/support/run_until.h"

namespace ui_test {
namespace {

using namespace std::chrono_literals;
using testing_support::LetTheLoopTurn;
using testing_support::RunUntil;
using Fixture = DialogFixture;

std::size_t Messages(const std::vector<std::string>& log) {
  return static_cast<std::size_t>(std::count_if(
      log.begin(), log.end(), [](const std::string& s) { return s.rfind("message", 0) == 0; }));
}

// Posts numbered messages to one window from its own thread until stopped, as an alarm's worker
// does. Once told that the window is gone, it counts what every later post returned.
class Poster {
 public:
  explicit Poster(HWND hwnd)
      : m_thread([this, hwnd] {
          for (WPARAM n = 0; !m_stop.load(); ++n) {
            const bool gone = m_gone.load();  // read before the post begins
            const BOOL taken = ::PostMessage(hwnd, kTestMessage, n, 0);
            if (gone) {
              ++(taken == TRUE ? m_takenAfterGone : m_refusedAfterGone);
            }
            if (n % 64 == 0) {
              std::this_thread::yield();
            }
          }
        }) {}
  ~Poster() {
    m_stop.store(true);
    m_thread.join();
  }
  Poster(const Poster&) = delete;
  Poster& operator=(const Poster&) = delete;

  void WindowGone() { m_gone.store(true); }
  long TakenAfterGone() const { return m_takenAfterGone.load(); }
  long RefusedAfterGone() const { return m_refusedAfterGone.load(); }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_gone{false};
  std::atomic<long> m_takenAfterGone{0};
  std::atomic<long> m_refusedAfterGone{0};
  std::thread m_thread;  // last: starts once the counters exist
};

TEST_F(Fixture, AWindowDestroyedWhileAnotherThreadPostsGetsNothingMore) {
  const HWND hwnd = dlg->m_hWnd;
  Poster poster(hwnd);
  ASSERT_TRUE(RunUntil([this] { return Messages(dlg->log) >= 50; }, 10s));
  dlg->DestroyWindow();
  poster.WindowGone();
  const std::vector<std::string> at_destruction = dlg->log;
  EXPECT_EQ(at_destruction.back(), "destroy");
  ASSERT_TRUE(testing_support::RunUntil([&] { return poster.RefusedAfterGone() > 100; },
                                        std::chrono::seconds(10)));
  ASSERT_TRUE(LetTheLoopTurn(20));
  EXPECT_EQ(dlg->log, at_destruction);
  EXPECT_EQ(poster.TakenAfterGone(), 0);
  EXPECT_EQ(::PostMessage(hwnd, kTestMessage, 0, 0), FALSE);
}

TEST_F(Fixture, ADialogObjectDeletedWithMessagesQueuedIsNeverCalled) {
  auto delivered = std::make_shared<std::atomic<int>>(0);
  auto doomed = std::make_unique<CTestDlg>();
  ASSERT_TRUE(doomed->Create(kTemplateId));
  doomed->onMessage = [delivered](WPARAM) { ++*delivered; };
  const HWND hwnd = doomed->m_hWnd;
  {
    Poster poster(hwnd);
    ASSERT_TRUE(RunUntil([&] { return *delivered >= 10; }, 10s));
    // Deleted, not merely destroyed, while the queue holds messages and the poster goes on: a
    // delivery now would reach freed memory (the address sanitizer build reports it).
    doomed.reset();
    poster.WindowGone();
    const int at_deletion = *delivered;
    ASSERT_TRUE(testing_support::RunUntil([&] { return poster.RefusedAfterGone() > 100; },
                                          std::chrono::seconds(10)));
    ASSERT_TRUE(LetTheLoopTurn(20));
    EXPECT_EQ(*delivered, at_deletion);
    EXPECT_EQ(poster.TakenAfterGone(), 0);
  }
  EXPECT_EQ(::PostMessage(hwnd, kTestMessage, 0, 0), FALSE);
}

TEST_F(Fixture, TheQueueCapHoldsForSeveralThreadsAtOnceAndWhatItTookArrivesOnce) {
  if (platform::ui::test::UnderWine()) {
    GTEST_SKIP() << kWineHasNoPostLimit;
  }
  constexpr std::size_t kLimit = platform::ui::kPostedMessageLimit;
  constexpr int kThreads = 4;
  constexpr WPARAM kEach = kLimit / 2;  // twice the cap in all
  const HWND hwnd = dlg->m_hWnd;
  std::vector<std::vector<WPARAM>> taken(kThreads);
  std::vector<std::thread> posters;
  // The UI thread does not turn its loop meanwhile, so nothing leaves the queue.
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (WPARAM n = 0; n < kEach; ++n) {
        const WPARAM id = static_cast<WPARAM>(t) * kEach + n;
        if (::PostMessage(hwnd, kTestMessage, id, 0) == TRUE) {
          taken[t].push_back(id);
        }
      }
    });
  }
  for (std::thread& poster : posters) {
    poster.join();
  }
  std::set<std::string> expected;
  for (const auto& ids : taken) {
    for (const WPARAM id : ids) {
      expected.insert("message " + std::to_string(id) + " 0");
    }
  }
  ASSERT_EQ(expected.size(), kLimit) << "the full queue must refuse exactly the surplus";
  EXPECT_EQ(::PostMessage(hwnd, kTestMessage, 0, 1), FALSE);

  ASSERT_TRUE(RunUntil([&] { return Messages(dlg->log) >= kLimit; }, 60s));
  ASSERT_TRUE(LetTheLoopTurn(20));
  const std::vector<std::string> messages(dlg->log.begin() + 1, dlg->log.end());
  EXPECT_EQ(messages.size(), kLimit) << "each message the queue took arrives once";
  EXPECT_EQ(std::set<std::string>(messages.begin(), messages.end()), expected);
  EXPECT_EQ(::PostMessage(hwnd, kTestMessage, 0, 2), TRUE) << "room again once drained";
}

}  // namespace
}  // namespace ui_test
