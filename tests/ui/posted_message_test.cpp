// Posted messages and window timers, on either backend: delivery through the table on the UI
// thread in the order posted, the queue's bound, nothing after the window is destroyed. (How the
// Qt backend's own queue interleaves with other events: posted_message_qt_test.cpp.)
#include <algorithm>
#include <thread>

#include "test_dialog.h"
#include "tests/support/run_until.h"

namespace ui_test {
namespace {

using namespace std::chrono_literals;
using testing_support::LetTheLoopTurn;
using testing_support::RunUntil;
using Fixture = DialogFixture;

std::size_t Count(const std::vector<std::string>& log, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(
      log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

TEST_F(Fixture, MessagesPostedByAnotherThreadArriveInOrderOnTheUiThread) {
  const HWND hwnd = dlg->m_hWnd;
  std::thread poster([hwnd] {
    for (WPARAM i = 0; i < 100; ++i) {
      ASSERT_EQ(::PostMessage(hwnd, kTestMessage, i, 9), TRUE);
    }
  });
  poster.join();
  ASSERT_TRUE(testing_support::RunUntil([this] { return Count(dlg->log, "message") == 100; },
                                        std::chrono::seconds(5)));
  for (std::size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(dlg->log[i + 1], "message " + std::to_string(i) + " 9");
  }
}

TEST_F(Fixture, AFullQueueRefusesFurtherMessages) {
  if (platform::ui::test::UnderWine()) {
    GTEST_SKIP() << kWineHasNoPostLimit;
  }
  for (std::size_t i = 0; i < platform::ui::kPostedMessageLimit; ++i) {
    ASSERT_EQ(dlg->PostMessage(kTestMessage, i, 0), TRUE) << i;
  }
  EXPECT_EQ(dlg->PostMessage(kTestMessage, 0, 1), FALSE);
  ASSERT_TRUE(RunUntil(
      [this] { return Count(dlg->log, "message") == platform::ui::kPostedMessageLimit; }, 60s));
  EXPECT_EQ(dlg->PostMessage(kTestMessage, 7, 7), TRUE);  // room again
  ASSERT_TRUE(RunUntil([this] { return dlg->log.back() == "message 7 7"; }, 5s));
  EXPECT_EQ(Count(dlg->log, "message"), platform::ui::kPostedMessageLimit + 1);
}

TEST_F(Fixture, MessagesStillQueuedWhenTheWindowGoesAreDropped) {
  const HWND hwnd = dlg->m_hWnd;
  for (WPARAM i = 0; i < 5; ++i) {
    ASSERT_EQ(::PostMessage(hwnd, kTestMessage, i, 0), TRUE);
  }
  dlg->DestroyWindow();
  EXPECT_EQ(::PostMessage(hwnd, kTestMessage, 5, 0), FALSE);
  ASSERT_TRUE(LetTheLoopTurn(20));
  EXPECT_EQ(Count(dlg->log, "message"), 0u);
  EXPECT_EQ(dlg->log.back(), "destroy");
}

TEST(ModalPostedMessages, EndDialogLetsWhatWasPostedBeforeItBeHandledAndNothingAfter) {
  platform::ui::test::EnsureUiStarted();
  platform::ui::RegisterDialogResource(kTemplateId, TestTemplate());
  CTestDlg dialog;
  // The first message, handled inside the modal loop, posts four more, ends the dialog and posts
  // a sixth.
  dialog.onInit = [&dialog] { dialog.PostMessage(kTestMessage, 0, 0); };
  dialog.onMessage = [&dialog](WPARAM w) {
    if (w == 0) {
      for (WPARAM i = 1; i <= 4; ++i) {
        ASSERT_TRUE(dialog.PostMessage(kTestMessage, i, 0));
      }
      dialog.EndDialog(IDOK);
      ASSERT_TRUE(dialog.PostMessage(kTestMessage, 5, 0));
    }
  };
  const INT_PTR result = dialog.DoModal();
  if (result == -1 && platform::ui::test::UnderWine()) {
    GTEST_SKIP() << "no window can be made here (Wine without a display)";
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.log,
            (std::vector<std::string>{"init", "message 0 0", "message 1 0", "message 2 0",
                                      "message 3 0", "message 4 0", "destroy"}));
}

TEST_F(Fixture, AHandlerMayDestroyItsOwnWindow) {
  // Destroyed inside the handler of a posted message, then of a click: the widgets stay until
  // the loop turns, the messages still queued are dropped.
  dlg->onMessage = [this](WPARAM) { dlg->DestroyWindow(); };
  for (WPARAM i = 0; i < 3; ++i) {
    ASSERT_TRUE(dlg->PostMessage(kTestMessage, i, 0));
  }
  ASSERT_TRUE(testing_support::RunUntil([this] { return dlg->m_hWnd == nullptr; },
                                        std::chrono::seconds(5)));
  ASSERT_TRUE(LetTheLoopTurn(10));
  EXPECT_EQ(dlg->log, (std::vector<std::string>{"init", "message 0 0", "destroy"}));

  ASSERT_TRUE(dlg->Create(kTemplateId));
  dlg->log.clear();
  dlg->onPush = [this] { dlg->DestroyWindow(); };
  Click(kPush);
  EXPECT_EQ(dlg->m_hWnd, nullptr);
  ASSERT_TRUE(LetTheLoopTurn(10));
  EXPECT_EQ(dlg->log, (std::vector<std::string>{"push", "destroy"}));
}

TEST_F(Fixture, WindowTimersTickThroughTheTableUntilKilled) {
  EXPECT_EQ(dlg->SetTimer(0, 5), 1u);
  EXPECT_EQ(dlg->SetTimer(6, 5), 6u);
  ASSERT_TRUE(testing_support::RunUntil(
      [this] { return Count(dlg->log, "timer 0") >= 3 && Count(dlg->log, "timer 6") >= 3; },
      std::chrono::seconds(5)));
  EXPECT_EQ(dlg->KillTimer(0), TRUE);
  EXPECT_EQ(dlg->KillTimer(0), FALSE);
  dlg->log.clear();
  // Timer 6 keeps ticking; timer 0 does not come back.
  ASSERT_TRUE(testing_support::RunUntil([this] { return Count(dlg->log, "timer 6") >= 3; },
                                        std::chrono::seconds(5)));
  EXPECT_EQ(Count(dlg->log, "timer 0"), 0u);
  dlg->DestroyWindow();
  EXPECT_EQ(dlg->SetTimer(0, 5), 0u);  // no window, no timer
}

}  // namespace
}  // namespace ui_test
