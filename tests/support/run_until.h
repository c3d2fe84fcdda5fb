// Waiting inside the Qt event loop: until a condition holds, with a bound, or for a counted number
// of turns. For tests and benchmarks of the dialog, on the UI thread.
//
//   ASSERT_TRUE(testing_support::RunUntil([&] { return dlg.log.size() == 4; }));
//   ASSERT_TRUE(testing_support::LetTheLoopTurn(10));  // anything posted by now has been handled
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "tests/support/generous_bound.h"

namespace testing_support {

namespace run_until_detail {

// Quits `loop` as soon as `done` holds, checked before every event the application handles.
class QuitWhenDone : public QObject {
 public:
  QuitWhenDone(QEventLoop& loop, const std::function<bool()>& done) : m_loop(loop), m_done(done) {}

  bool eventFilter(QObject*, QEvent*) override {
    Check();
    return false;
  }
  void Check() {
    if (m_done()) {
      m_loop.quit();
    }
  }

 private:
  QEventLoop& m_loop;
  const std::function<bool()>& m_done;
};

}  // namespace run_until_detail

// Runs the event loop until `done()` holds or `timeout` has passed; returns whether it held.
// `done` is checked first, then between any two events and every 5 ms (for a condition another
// thread makes true), so the wait ends within one event of the condition.
inline bool RunUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = kGenerous) {
  if (done()) {
    return true;
  }
  QEventLoop loop;
  run_until_detail::QuitWhenDone quitter(loop, done);
  QCoreApplication::instance()->installEventFilter(&quitter);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&quitter] { quitter.Check(); });
  poll.start(5);
  QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::instance()->removeEventFilter(&quitter);
  return done();
}

// Lets the event loop turn `turns` times, counted by a call that queues itself again each turn,
// so that whatever was posted before has been handled. False if that took longer than kGenerous.
inline bool LetTheLoopTurn(int turns) {
  // Shared, so that turns still queued after a time-out find their state gone and stop.
  auto left = std::make_shared<int>(turns);
  auto turn = std::make_shared<std::function<void()>>();
  *turn = [left, next = std::weak_ptr<std::function<void()>>(turn)] {
    if (--*left > 0) {
      if (const auto again = next.lock()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), *again, Qt::QueuedConnection);
      }
    }
  };
  QMetaObject::invokeMethod(QCoreApplication::instance(), *turn, Qt::QueuedConnection);
  return RunUntil([&] { return *left <= 0; });
}

}  // namespace testing_support
