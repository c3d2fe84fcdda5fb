// Posted messages and window timers: delivery through the table on the UI thread, one per turn
// of the event loop, the queue's bound, nothing after the window is destroyed.
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <thread>

#include "test_dialog.h"

namespace ui_test {
namespace {

using Fixture = DialogFixture;

std::size_t Count(const std::vector<std::string>& log, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(
      log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// Runs the event loop until `done` holds, checked after each posted message; false on time-out.
bool RunUntil(CTestDlg& dlg, const std::function<bool()>& done, int timeoutMs) {
  QEventLoop loop;
  dlg.onMessage = [&](WPARAM) {
    if (done()) {
      loop.quit();
    }
  };
  bool timedOut = false;
  QTimer::singleShot(timeoutMs, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  if (!done()) {
    loop.exec();
  }
  dlg.onMessage = nullptr;
  return !timedOut;
}

// Lets the event loop turn `turns` times, counted by a call that re-queues itself.
void LetTheLoopTurn(int turns) {
  int left = turns;
  std::function<void()> turn = [&] {
    if (--left > 0) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), turn, Qt::QueuedConnection);
    }
  };
  QMetaObject::invokeMethod(QCoreApplication::instance(), turn, Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return left <= 0; }, 5000));
}

TEST_F(Fixture, MessagesPostedByAnotherThreadArriveInOrderOnTheUiThread) {
  const HWND hwnd = dlg->m_hWnd;
  std::thread poster([hwnd] {
    for (WPARAM i = 0; i < 100; ++i) {
      ASSERT_EQ(::PostMessage(hwnd, kTestMessage, i, 9), TRUE);
    }
  });
  poster.join();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Count(dlg->log, "message") == 100; }, 5000));
  for (std::size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(dlg->log[i + 1], "message " + std::to_string(i) + " 9");
  }
}

TEST_F(Fixture, EventsThatArriveDuringAHandlerComeBeforeTheNextPostedMessage) {
  dlg->onMessage = [this](WPARAM w) {
    if (w == 1) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [this] { dlg->log.push_back("input"); },
          Qt::QueuedConnection);
    }
  };
  ASSERT_TRUE(dlg->PostMessage(kTestMessage, 1, 0));
  ASSERT_TRUE(dlg->PostMessage(kTestMessage, 2, 0));
  ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->log.size() == 4; }, 5000));
  EXPECT_EQ(dlg->log, (std::vector<std::string>{"init", "message 1 0", "input", "message 2 0"}));
}

TEST_F(Fixture, AFullQueueRefusesFurtherMessages) {
  for (std::size_t i = 0; i < platform::ui::kPostedMessageLimit; ++i) {
    ASSERT_EQ(dlg->PostMessage(kTestMessage, i, 0), TRUE) << i;
  }
  EXPECT_EQ(dlg->PostMessage(kTestMessage, 0, 1), FALSE);
  ASSERT_TRUE(RunUntil(
      *dlg, [this] { return Count(dlg->log, "message") == platform::ui::kPostedMessageLimit; },
      60000));
  EXPECT_EQ(dlg->PostMessage(kTestMessage, 7, 7), TRUE);  // room again
  ASSERT_TRUE(RunUntil(
      *dlg, [this] { return dlg->log.back() == "message 7 7"; }, 5000));
  EXPECT_EQ(Count(dlg->log, "message"), platform::ui::kPostedMessageLimit + 1);
}

TEST_F(Fixture, MessagesStillQueuedWhenTheWindowGoesAreDropped) {
  const HWND hwnd = dlg->m_hWnd;
  for (WPARAM i = 0; i < 5; ++i) {
    ASSERT_EQ(::PostMessage(hwnd, kTestMessage, i, 0), TRUE);
  }
  dlg->DestroyWindow();
  EXPECT_EQ(::PostMessage(hwnd, kTestMessage, 5, 0), FALSE);
  LetTheLoopTurn(20);
  EXPECT_EQ(Count(dlg->log, "message"), 0u);
  EXPECT_EQ(dlg->log.back(), "destroy");
}

TEST_F(Fixture, AHandlerMayDestroyItsOwnWindow) {
  // Destroyed inside the handler of a posted message, then of a click: the widgets stay until
  // the loop turns, the messages still queued are dropped.
  dlg->onMessage = [this](WPARAM) { dlg->DestroyWindow(); };
  for (WPARAM i = 0; i < 3; ++i) {
    ASSERT_TRUE(dlg->PostMessage(kTestMessage, i, 0));
  }
  ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->m_hWnd == nullptr; }, 5000));
  LetTheLoopTurn(10);
  EXPECT_EQ(dlg->log, (std::vector<std::string>{"init", "message 0 0", "destroy"}));

  ASSERT_TRUE(dlg->Create(kTemplateId));
  dlg->log.clear();
  dlg->onPush = [this] { dlg->DestroyWindow(); };
  QTest::mouseClick(Widget(kPush), Qt::LeftButton);
  EXPECT_EQ(dlg->m_hWnd, nullptr);
  LetTheLoopTurn(10);
  EXPECT_EQ(dlg->log, (std::vector<std::string>{"push", "destroy"}));
}

TEST_F(Fixture, WindowTimersTickThroughTheTableUntilKilled) {
  EXPECT_EQ(dlg->SetTimer(0, 5), 1u);
  EXPECT_EQ(dlg->SetTimer(6, 5), 6u);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return Count(dlg->log, "timer 0") >= 3 && Count(dlg->log, "timer 6") >= 3; }, 5000));
  EXPECT_EQ(dlg->KillTimer(0), TRUE);
  EXPECT_EQ(dlg->KillTimer(0), FALSE);
  dlg->log.clear();
  // Timer 6 keeps ticking; timer 0 does not come back.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Count(dlg->log, "timer 6") >= 3; }, 5000));
  EXPECT_EQ(Count(dlg->log, "timer 0"), 0u);
  dlg->DestroyWindow();
  EXPECT_EQ(dlg->SetTimer(0, 5), 0u);  // no window, no timer
}

}  // namespace
}  // namespace ui_test
