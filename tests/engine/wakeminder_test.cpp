/*
 * Checks a CWakeminder from outside: what a caller gets back from arming, aborting and installing
 * repeat records, and whom the worker thread notifies, how often and in what state. Tests replace
 * or shift the local clock, arm an alarm, then poll with WaitUntil, because notifications arrive
 * on the worker's thread. Callbacks reach the fixture's Recorder through a global pointer; window
 * messages land in a NotifyWindow. The usual order is to wait for a count, wait until the object
 * is disarmed, and then compare exact totals. WakeminderAccess exposes the stop flag, the record
 * and the control lock where timing between threads matters.
 */
#include "engine/wakeminder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "seams/wakeminder_access.h"
#include "seams/worker_hooks.h"
#include "tests/support/case_name.h"
#include "tests/support/generous_bound.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/process_stats.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using engine_test::WakeminderAccess;
using platform::LocalNow;
using testing_support::FrozenClock;
using testing_support::kGenerous;
using testing_support::LocalClockGuard;
using testing_support::ShiftedClock;
using testing_support::WaitUntil;
constexpr std::int64_t kSecond = platform::kTicksPerSecond;
// Signed like kSecond, so multiples can be negated to give offsets into the past, such as -10 *
// kMinute in the series cases.
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::uint64_t kStart = 133'595'643'090'000'000;  // 7 May 2024 14:05:09.000

FILETIME At(std::uint64_t ticks) {
  return platform::FromTicks(ticks);
}
// A negative `ticks` works too: the cast wraps modulo 2^64 and so does the sum, so adding the
// wrapped value of -5 takes 5 ticks off.
FILETIME Plus(FILETIME ft, std::int64_t ticks) {
  return At(platform::ToTicks(ft) + static_cast<std::uint64_t>(ticks));
}
// Compares the whole record byte by byte, so a single leftover field makes it false. The tests use
// it to show that a record was cleared when its alarm ended.
bool IsZero(const REPEAT_PARMS& repeat) {
  static const REPEAT_PARMS zero{};
  return std::memcmp(&repeat, &zero, sizeof zero) == 0;
}
// The count is of repeats after the first alarm: Interval(1, 3, 0) gives four alarms a minute
// apart. With `forever` set the series has no end of its own. The fields not set here stay zero.
REPEAT_PARMS Interval(std::int32_t minutes, std::int32_t count, std::int32_t forever) {
  REPEAT_PARMS repeat{};
  repeat.nRepeatType = REPEAT_INTERVAL;
  repeat.nMinutes = minutes;
  repeat.nRepeatCount = count;
  repeat.bForever = forever;
  return repeat;
}

// What one callback saw, taken on the worker thread while the callback was still running; by the
// time a test reads it, the object may have moved on or disarmed.
struct Alarm {
  CWakeminder* object;
  DWORD user;
  BOOL armed;      // IsArmed as the callback saw it
  FILETIME local;  // the local time at the callback
};

// Collects callback notifications; the callback receiver is a plain function, so it reaches the
// recorder of the running test through a global.
class Recorder {
 public:
  // The alarm is stored before the action runs, so it counts even if the action throws or blocks.
  // The action is copied under the lock but called after the lock is released: several tests block
  // inside it while the test thread goes on using the recorder, which would hang if the mutex were
  // still held.
  void Add(CWakeminder* object, DWORD user) {
    Alarm alarm{object, user, object->IsArmed(), LocalNow()};
    std::function<void(CWakeminder*)> action;
    {
      std::lock_guard lock(m_mutex);
      m_alarms.push_back(alarm);
      action = m_onAlarm;
    }
    if (action) {
      action(object);
    }
  }
  // Returns a copy, so a test can index into it while the worker may still be appending.
  std::vector<Alarm> alarms() {
    std::lock_guard lock(m_mutex);
    return m_alarms;
  }
  size_t count() {
    std::lock_guard lock(m_mutex);
    return m_alarms.size();
  }
  // Runs on the worker thread inside each callback, after the alarm is recorded.
  void OnAlarm(std::function<void(CWakeminder*)> action) {
    std::lock_guard lock(m_mutex);
    m_onAlarm = std::move(action);
  }

 private:
  std::mutex m_mutex;
  std::vector<Alarm> m_alarms;                  // guarded by m_mutex
  std::function<void(CWakeminder*)> m_onAlarm;  // guarded by m_mutex
};

// Set for the length of a test body by the fixture. Record uses it without a null check, so a
// worker that can still notify has to be gone before TearDown; the alarms are locals of the test
// bodies, and their destructors run before that.
std::atomic<Recorder*> g_recorder{nullptr};
void Record(CWakeminder* object, DWORD user) {
  g_recorder.load()->Add(object, user);
}

// A frozen local clock that counts how often the worker reads it.
class CountingClock {
 public:
  explicit CountingClock(std::uint64_t ticks)
      : m_ticks(ticks), m_guard([this] {
          ++m_reads;
          return At(m_ticks.load());
        }) {}
  void Set(std::uint64_t ticks) { m_ticks.store(ticks); }
  int reads() const { return m_reads.load(); }
  // `n` is the total since construction, not a number of further reads. To wait for new passes,
  // add the current value first, as in WaitForReads(reads() + 20).
  bool WaitForReads(int n) {
    return WaitUntil([&] { return m_reads.load() >= n; });
  }

 private:
  std::atomic<std::uint64_t> m_ticks;
  std::atomic<int> m_reads{0};
  // Declared last: the guard's function uses m_ticks and m_reads, so both must exist before it is
  // installed, and the guard has to go before they do.
  LocalClockGuard m_guard;
};

// A window that records WM_ALARM_NOTIFY messages.
class NotifyWindow {
 public:
  // The handler captures `this`, which is why the class cannot be copied: a copy would share the
  // handle while messages still went to the first object.
  NotifyWindow()
      : m_hwnd(platform::RegisterWindow([this](UINT message, WPARAM wParam, LPARAM lParam) {
          std::lock_guard lock(m_mutex);
          m_messages.push_back({message, wParam, lParam});
          return BOOL{1};
        })) {}
  ~NotifyWindow() { platform::UnregisterWindow(m_hwnd); }
  NotifyWindow(const NotifyWindow&) = delete;
  NotifyWindow& operator=(const NotifyWindow&) = delete;

  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  HWND hwnd() const { return m_hwnd; }
  std::vector<Message> messages() {
    std::lock_guard lock(m_mutex);
    return m_messages;
  }
  // Has the same name and meaning as Recorder::count, which is what lets WaitForCount take either
  // type.
  size_t count() {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
  }

 private:
  std::mutex m_mutex;
  std::vector<Message> m_messages;  // guarded by m_mutex
  // Declared last, since registering hands out a handler that uses m_mutex and m_messages; both
  // must be constructed by then. The destructor unregisters the window before the members are
  // destroyed.
  HWND m_hwnd;
};

// Waits until `receiver` (a Recorder or a NotifyWindow) has at least `n` notifications.
template <typename Receiver>
bool WaitForCount(Receiver& receiver, size_t n) {
  // Returns as soon as the count is reached, so it cannot show that there were no extra
  // notifications. Tests that need an exact number wait until the object is disarmed and then
  // compare the count.
  return WaitUntil([&] { return receiver.count() >= n; });
}

class WakeminderTest : public testing::Test {
 protected:
  void SetUp() override { g_recorder.store(&m_recorder); }
  void TearDown() override { g_recorder.store(nullptr); }
  // The object stays armed while its last callback runs, so once this returns true the callback
  // has returned and the count is final for that arming.
  bool WaitDisarmed(CWakeminder& alarm) {
    return WaitUntil([&] { return alarm.IsArmed() == 0; });
  }
  Recorder m_recorder;
};

TEST_F(WakeminderTest, ANewObjectIsDisarmedAndRefusesAbort) {
  CWakeminder alarm;
  EXPECT_EQ(alarm.IsArmed(), 0);
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), 0u);
  EXPECT_EQ(alarm.Abort(), 0);
  EXPECT_TRUE(IsZero(WakeminderAccess::Repeat(alarm)));
}

// Records that must act as no repeat at all, whatever their other fields hold.
struct SingleCase {
  const char* name;
  REPEAT_PARMS repeat;
};
class SingleAlarmTest : public WakeminderTest, public testing::WithParamInterface<SingleCase> {};

TEST_P(SingleAlarmTest, APastAlarmFiresOnceAtOnceAndDisarms) {
  FrozenClock clock(kStart);
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(GetParam().repeat), 1);
  ASSERT_EQ(alarm.Arm(At(kStart - kMinute), Record, 42), 1);
  EXPECT_EQ(alarm.IsArmed(), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  ASSERT_EQ(m_recorder.count(), 1u);
  // Reading index 0 is valid because the ASSERT above ends the test unless exactly one alarm was
  // recorded.
  const Alarm fired = m_recorder.alarms()[0];
  EXPECT_EQ(fired.object, &alarm);
  EXPECT_EQ(fired.user, 42u);
  EXPECT_EQ(fired.armed, 1) << "still armed while the last notification runs";
  EXPECT_TRUE(IsZero(WakeminderAccess::Repeat(alarm)));
  // A single alarm does not advance, so the time it was armed for can still be read after it has
  // ended.
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), kStart - kMinute);
  EXPECT_EQ(alarm.Abort(), 0) << "an alarm that ended by itself is not armed";
}

// The interval, the count and the forever flag would make an endless series if they were looked
// at; with the type off, the alarm must still fire once.
REPEAT_PARMS OffWithJunk() {
  REPEAT_PARMS repeat = Interval(5, 7, 1);
  repeat.nRepeatType = REPEAT_OFF;
  return repeat;
}

INSTANTIATE_TEST_SUITE_P(Records, SingleAlarmTest,
                         testing::Values(SingleCase{"AllZeros", REPEAT_PARMS{}},
                                         SingleCase{"OffWithOtherFieldsSet", OffWithJunk()}),
                         testing_support::CaseName{});

TEST_F(WakeminderTest, AnAlarmAheadFiresWhenTheLocalTimeReachesIt) {
  CWakeminder alarm;
  // Uses the running clock, so the test covers the real wait. It checks that the alarm is not
  // early; how late it may be is bounded only by the timeout of WaitForCount.
  const FILETIME target = Plus(LocalNow(), 30 * platform::kTicksPerMillisecond);
  ASSERT_EQ(alarm.Arm(target, Record, 0), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  const FILETIME fired = m_recorder.alarms()[0].local;
  EXPECT_GE(CompareFileTime(&fired, &target), 0);
  EXPECT_TRUE(WaitDisarmed(alarm));
}

TEST_F(WakeminderTest, WithinTheLastSecondTheWorkerPollsEveryMillisecond) {
  CountingClock clock(kStart);
  CWakeminder alarm;
  // Exactly one second ahead is the boundary and already belongs to the 1 ms steps; one tick more,
  // as in the next test, gives the long wait. The clock stands still, so the alarm time is not
  // reached however often the worker looks.
  ASSERT_EQ(alarm.Arm(At(kStart + platform::kTicksPerSecond), Record, 0), 1);
  // Thirty passes take about 30 ms in 1 ms steps and half a minute in 1000 ms steps.
  EXPECT_TRUE(clock.WaitForReads(30));
  EXPECT_EQ(m_recorder.count(), 0u);
  EXPECT_EQ(alarm.Abort(), 1);
}

TEST_F(WakeminderTest, MoreThanASecondAheadTheFirstWaitIsASecond) {
  CountingClock clock(kStart);
  CWakeminder alarm;
  // Taken before Arm, so the measured span covers the whole wait between the worker's first and
  // second read of the clock.
  const Clock::time_point armed = Clock::now();
  ASSERT_EQ(alarm.Arm(At(kStart + platform::kTicksPerSecond + 1), Record, 0), 1);
  ASSERT_TRUE(clock.WaitForReads(2));
  // One millisecond less than the expected second, as slack for rounding in the timers.
  EXPECT_GE(Clock::now() - armed, 999ms);
  EXPECT_EQ(alarm.Abort(), 1);
}

// Example for the endless case: the first alarm lies 5.5 minutes back, so alarms fire at -5.5,
// -4.5, -3.5, -2.5, -1.5 and -0.5 minutes. That makes six, and the alarm time then stands at +0.5,
// which is 6 minutes after the first.
struct SeriesCase {
  const char* name;
  std::int32_t count;
  std::int32_t forever;
  std::int64_t first_offset;  // alarm time minus the frozen local time
  size_t firings;
  std::int64_t final_offset;  // GetAlarmTime minus the first alarm time
  bool ends;
};
class PastSeriesTest : public WakeminderTest, public testing::WithParamInterface<SeriesCase> {};

TEST_P(PastSeriesTest, PastAlarmTimesFireOneAfterTheOther) {
  const SeriesCase& c = GetParam();
  FrozenClock clock(kStart);
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(Interval(1, c.count, c.forever)), 1);
  const FILETIME first = At(kStart + static_cast<std::uint64_t>(c.first_offset));
  ASSERT_EQ(alarm.Arm(first, Record, 0), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, c.firings));
  // For the counted case the four alarms lie at -10, -9, -8 and -7 minutes, so the time stays at
  // the fourth, 3 minutes after the first.
  const FILETIME final_time = Plus(first, c.final_offset);
  if (c.ends) {
    ASSERT_TRUE(WaitDisarmed(alarm));
  } else {
    // The next alarm lies ahead of the frozen clock: the worker waits for it.
    ASSERT_TRUE(WaitUntil(
        [&] { return platform::ToTicks(alarm.GetAlarmTime()) == platform::ToTicks(final_time); }));
    EXPECT_EQ(alarm.Abort(), 1);
  }
  // By now the worker has ended, by itself or through Abort, so a surplus alarm would already be
  // in the count.
  EXPECT_EQ(m_recorder.count(), c.firings);
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), platform::ToTicks(final_time));
}

INSTANTIATE_TEST_SUITE_P(
    Series, PastSeriesTest,
    testing::Values(
        // Count 3: four alarms; the last advance leaves the alarm time where it was.
        SeriesCase{"CountEndsTheSeries", 3, 0, -10 * kMinute, 4, 3 * kMinute, true},
        SeriesCase{"ForeverFiresUntilTheAlarmIsAhead", 0, 1, -5 * kMinute - kMinute / 2, 6,
                   6 * kMinute, false}),
    testing_support::CaseName{});

TEST_F(WakeminderTest, ArmingAnArmedObjectChangesNothing) {
  FrozenClock clock(kStart);
  NotifyWindow window;
  CWakeminder alarm;
  const FILETIME target = At(kStart + kMinute);
  ASSERT_EQ(alarm.Arm(target, Record, 1), 1);
  // Both refused calls ask for a time already past. Had either taken effect, it would show as an
  // early alarm, a different user value or a message in the window.
  EXPECT_EQ(alarm.Arm(At(kStart - kMinute), Record, 2), 0);
  EXPECT_EQ(alarm.SetAlarm(At(kStart - kMinute), window.hwnd(), 3), 0);
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), platform::ToTicks(target));
  // The target was a minute ahead, so the worker is in its long wait and sees the new time at its
  // next pass, not at once.
  clock.Set(kStart + kMinute);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  EXPECT_EQ(m_recorder.alarms()[0].user, 1u);
  EXPECT_TRUE(window.messages().empty());
}

// Holds every worker at its start until the test opens the gate.
platform::Event g_gate;
// The hook is a plain function pointer and cannot capture anything, hence the gate at namespace
// scope.
void WaitAtGate() {
  g_gate.Wait();
}

TEST_F(WakeminderTest, AbortBeforeTheWorkerRunsNotifiesNothingEvenForAPastTime) {
  FrozenClock clock(kStart);
  // The gate must be closed and the hook set before Arm, or the worker could run past it and fire
  // the overdue alarm.
  g_gate.Reset();
  engine_test::SetWorkerStarted(WaitAtGate);
  CWakeminder alarm;
  ASSERT_EQ(alarm.Arm(At(kStart - kMinute), Record, 0), 1);
  BOOL aborted = -1;
  // Abort waits for the worker, and the worker waits at the gate. Calling Abort on the test thread
  // would leave nobody to open it.
  std::thread aborter([&] { aborted = alarm.Abort(); });
  // The gate may open only after the stop flag is seen; opened earlier, the worker could find the
  // past alarm due before it was told to stop.
  EXPECT_TRUE(WaitUntil([&] { return WakeminderAccess::Stop(alarm) == 1; }));
  g_gate.Set();
  aborter.join();
  // The hook is global and would otherwise stay in place for workers of later tests.
  engine_test::SetWorkerStarted(nullptr);
  EXPECT_EQ(aborted, 1);
  EXPECT_EQ(m_recorder.count(), 0u);
  EXPECT_EQ(alarm.IsArmed(), 0);
}

TEST_F(WakeminderTest, AbortDuringAFiringEndsTheWorkerWithNoFurtherNotification) {
  FrozenClock clock(kStart);
  // Both events are captured by reference in the callback, so they are declared before the alarm
  // and outlive its worker.
  platform::Event in_callback;
  platform::Event release;
  m_recorder.OnAlarm([&](CWakeminder*) {
    in_callback.Set();
    release.Wait();
  });
  CWakeminder alarm;
  // Every minute for ever from an hour ago: without the abort it would fire 61 times at once.
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 0, 1)), 1);
  const FILETIME first = At(kStart - 60 * kMinute);
  ASSERT_EQ(alarm.Arm(first, Record, 0), 1);
  ASSERT_TRUE(in_callback.WaitFor(kGenerous));
  BOOL aborted = -1;
  std::thread aborter([&] { aborted = alarm.Abort(); });
  // The callback is still held here. Releasing it before the stop flag is set would let the worker
  // go on to the second overdue alarm.
  EXPECT_TRUE(WaitUntil([&] { return WakeminderAccess::Stop(alarm) == 1; }));
  release.Set();
  aborter.join();
  EXPECT_EQ(aborted, 1);
  EXPECT_EQ(m_recorder.count(), 1u);
  EXPECT_EQ(alarm.IsArmed(), 0);
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), platform::ToTicks(first))
      << "no advance after the abort";
  EXPECT_TRUE(IsZero(WakeminderAccess::Repeat(alarm)));
  // After an owner's Abort the flag is back to 0 and the thread is given up. An alarm that ended
  // by itself differs: its flag stays at 1, as CallOnAnEndedObjectTest relies on.
  EXPECT_EQ(WakeminderAccess::Stop(alarm), 0);
  EXPECT_FALSE(WakeminderAccess::HoldsThread(alarm));
}

TEST_F(WakeminderTest, AbortFromTheCallbackEndsTheAlarmWhenTheCallbackReturns) {
  FrozenClock clock(kStart);
  std::atomic<BOOL> aborted{-1};
  // This Abort runs on the very thread it is meant to stop, so it cannot wait for that thread's
  // end. It answers 1, and the series stops once the callback returns.
  m_recorder.OnAlarm([&](CWakeminder* object) { aborted.store(object->Abort()); });
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 0, 1)), 1);
  ASSERT_EQ(alarm.Arm(At(kStart - 60 * kMinute), Record, 0), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  EXPECT_EQ(aborted.load(), 1);
  EXPECT_EQ(m_recorder.count(), 1u);
  EXPECT_EQ(alarm.Abort(), 0);
  // A new arming joins the ended worker and runs normally.
  m_recorder.OnAlarm(nullptr);
  // The recorder is not reset between armings, so the wait below is for a total of two.
  ASSERT_EQ(alarm.Arm(At(kStart), Record, 0), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 2));
  EXPECT_TRUE(WaitDisarmed(alarm));
}

TEST_F(WakeminderTest, ACallbackThatThrowsAnythingEndsTheAlarmAndDisarms) {
  FrozenClock clock(kStart);
  m_recorder.OnAlarm([](CWakeminder*) { throw 42; });  // not a std::exception
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 0, 1)), 1);
  ASSERT_EQ(alarm.Arm(At(kStart - 60 * kMinute), Record, 0), 1);
  // The throwing callback still counts, because Recorder::Add stores the alarm before it calls the
  // action.
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  EXPECT_EQ(m_recorder.count(), 1u) << "the series ends at the throw";
  EXPECT_TRUE(IsZero(WakeminderAccess::Repeat(alarm)));
  m_recorder.OnAlarm(nullptr);
  // Shows that the throw leaves the object usable: the next arming starts a worker and notifies as
  // usual.
  ASSERT_EQ(alarm.Arm(At(kStart), Record, 0), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 2));
  EXPECT_TRUE(WaitDisarmed(alarm));
}

TEST_F(WakeminderTest, TheCallbackMayCallTheObjectWhileTheOwnerAborts) {
  FrozenClock clock(kStart);
  platform::Event in_callback;
  std::atomic<BOOL> aborted{-1};
  std::atomic<BOOL> repeat{-1};
  m_recorder.OnAlarm([&](CWakeminder* object) {
    in_callback.Set();
    // Called once the owner's Abort holds the control lock and waits for this thread.
    EXPECT_TRUE(WaitUntil([&] { return WakeminderAccess::Stop(*object) == 1; }));
    // The owner holds the control lock and waits for this thread, so waiting for that lock here
    // would block both for good. Abort answers 1 since the stop it asks for is already coming;
    // SetRepeat gives up with 0.
    aborted.store(object->Abort());
    repeat.store(object->SetRepeat(Interval(1, 1, 0)));
  });
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 0, 1)), 1);
  ASSERT_EQ(alarm.Arm(At(kStart - 60 * kMinute), Record, 0), 1);
  ASSERT_TRUE(in_callback.WaitFor(kGenerous));
  // Returns only after the callback has finished, so both results below are final when they are
  // read.
  EXPECT_EQ(alarm.Abort(), 1);
  EXPECT_EQ(aborted.load(), 1);
  EXPECT_EQ(repeat.load(), 0) << "a stop is under way";
  EXPECT_EQ(m_recorder.count(), 1u);
  EXPECT_EQ(alarm.IsArmed(), 0);
}

TEST_F(WakeminderTest, ARecordInstalledWhileTheAlarmEndsIsTheOneKept) {
  // The callback stops its own alarm and goes on running: the worker ends, and clears its record,
  // only when the callback returns. A record the owner installs meanwhile must survive that.
  FrozenClock clock(kStart);
  platform::Event stopped;
  platform::Event release;
  m_recorder.OnAlarm([&](CWakeminder* object) {
    object->Abort();
    stopped.Set();
    release.Wait();
  });
  CWakeminder alarm;
  ASSERT_EQ(alarm.Arm(At(kStart), Record, 0), 1);
  ASSERT_TRUE(stopped.WaitFor(kGenerous));
  std::atomic<BOOL> installed{-1};
  // Needs its own thread, since SetRepeat is expected to block until `release` is set further
  // down.
  std::thread owner([&] { installed.store(alarm.SetRepeat(Interval(5, 2, 0))); });
  // A SetRepeat that does not wait for the ending worker would finish here, before the worker
  // clears its record.
  EXPECT_FALSE(WaitUntil([&] { return installed.load() != -1; }, 200ms))
      << "SetRepeat returned while the worker was still ending";
  release.Set();
  owner.join();
  ASSERT_TRUE(WaitDisarmed(alarm));
  EXPECT_EQ(installed.load(), 1);
  // The new record was installed after the worker cleared its own. The other order would leave
  // zeros here.
  const REPEAT_PARMS kept = WakeminderAccess::Repeat(alarm);
  EXPECT_EQ(kept.nMinutes, 5);
  EXPECT_EQ(kept.nRepeatCount, 2);
}

// A call from a callback on another object that has ended by itself (its stop flag still set)
// while the owner briefly holds that object's control lock: no stop is under way, so the call
// waits for the lock and answers as on any disarmed object.
struct OtherObjectCase {
  const char* name;
  // A plain function pointer, so the lambdas in the case list must not capture; they get the
  // object as an argument.
  BOOL (*call)(CWakeminder& other);
  BOOL expected;
};
class CallOnAnEndedObjectTest : public WakeminderTest,
                                public testing::WithParamInterface<OtherObjectCase> {};

TEST_P(CallOnAnEndedObjectTest, WaitsForTheLockInsteadOfGivingUp) {
  const OtherObjectCase& c = GetParam();
  FrozenClock clock(kStart);
  CWakeminder other;
  // No callback and no window: the alarm fires with nobody to tell and still ends, which leaves
  // the stop flag set.
  ASSERT_EQ(other.Arm(At(kStart), nullptr, 0), 1);
  ASSERT_TRUE(WaitDisarmed(other));
  ASSERT_EQ(WakeminderAccess::Stop(other), 1) << "an alarm that ended by itself keeps its stop";

  std::atomic<bool> calling{false};
  std::atomic<BOOL> result{-1};
  m_recorder.OnAlarm([&](CWakeminder*) {
    // Set just before the call, so the test thread can tell "not yet called" from "called and
    // waiting for the lock".
    calling = true;
    result = c.call(other);
  });
  CWakeminder alarm;
  {
    platform::CriticalSection& lock = WakeminderAccess::ControlLock(other);
    // Held to the end of this block. Leaving the block is what lets the waiting call go on, so the
    // wait for a result comes after it.
    platform::CriticalSectionGuard held(lock);
    ASSERT_EQ(alarm.Arm(At(kStart), Record, 0), 1);
    ASSERT_TRUE(WaitUntil([&] { return calling.load(); }));
    EXPECT_FALSE(WaitUntil([&] { return result.load() != -1; }, 200ms))
        << "the call must wait while the lock is held";
  }
  ASSERT_TRUE(WaitUntil([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), c.expected);
  ASSERT_TRUE(WaitDisarmed(alarm));
  // Needed for the case that arms `other` an hour ahead; in the other cases the object is already
  // disarmed and this does nothing.
  other.Abort();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallOnAnEndedObjectTest,
    testing::Values(
        OtherObjectCase{"SetRepeatInstalls",
                        [](CWakeminder& other) { return other.SetRepeat(Interval(1, 1, 0)); }, 1},
        OtherObjectCase{"AbortFindsNothingToStop", [](CWakeminder& other) { return other.Abort(); },
                        0},
        OtherObjectCase{
            "ArmStartsANewWorker",
            [](CWakeminder& other) { return other.Arm(At(kStart + 60 * kMinute), nullptr, 0); },
            1}),
    testing_support::CaseName{});

using testing_support::ThreadCount;

TEST_F(WakeminderTest, DestructionWhileArmedEndsTheWorker) {
  // A first thread makes the runtime start its own helper threads (a sanitizer's) before the count.
  std::thread([] {}).join();
  const int before = ThreadCount();
  // Both times are more than a second ahead, so the worker is in its long wait, not the 1 ms
  // polling, when the object is destroyed.
  for (std::int64_t ahead : {2 * kSecond, 60 * kMinute}) {
    auto alarm = std::make_unique<CWakeminder>();
    ASSERT_EQ(alarm->Arm(Plus(LocalNow(), ahead), Record, 0), 1);
    // An arming adds exactly one thread.
    EXPECT_EQ(ThreadCount(), before + 1);
    alarm.reset();
    // A joined thread can linger in the task list for a moment after it has ended.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == before; }));
  }
  EXPECT_EQ(m_recorder.count(), 0u);
}

// The flags say which receivers are set together; `notified` names the one that wins. The order of
// precedence is event, window, callback.
struct ReceiverCase {
  const char* name;
  bool event;
  bool window;
  bool callback;
  const char* notified;  // "event", "window", "callback" or "none"
};
class ReceiverTest : public WakeminderTest, public testing::WithParamInterface<ReceiverCase> {};

TEST_P(ReceiverTest, OnlyTheFirstReceiverSetIsNotified) {
  const ReceiverCase& c = GetParam();
  FrozenClock clock(kStart);
  NotifyWindow window;
  auto event = std::make_shared<platform::Event>();
  CWakeminder alarm;
  // Count 2: three alarms, then the object disarms, whoever is told.
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 2, 0)), 1);
  const FILETIME first = At(kStart - 10 * kMinute);
  ASSERT_EQ(WakeminderAccess::ArmWithReceivers(alarm, first, c.event ? event : nullptr,
                                               c.window ? window.hwnd() : nullptr,
                                               c.callback ? Record : nullptr, 9),
            1);
  // Waits for the end rather than for a count, since the case without a receiver has nothing to
  // count.
  ASSERT_TRUE(WaitDisarmed(alarm));
  // The three alarms lie at -10, -9 and -8 minutes, so the time ends 2 minutes after the first
  // even when nobody is notified.
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), platform::ToTicks(Plus(first, 2 * kMinute)));
  // As a std::string, the comparisons below are by text and not by pointer.
  const std::string notified = c.notified;
  EXPECT_EQ(event->IsSet(), notified == "event");
  EXPECT_EQ(window.messages().size(), notified == "window" ? 3u : 0u);
  EXPECT_EQ(m_recorder.count(), notified == "callback" ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, ReceiverTest,
    testing::Values(ReceiverCase{"EventOverWindowAndCallback", true, true, true, "event"},
                    ReceiverCase{"WindowOverCallback", false, true, true, "window"},
                    ReceiverCase{"CallbackAlone", false, false, true, "callback"},
                    ReceiverCase{"NoReceiverStillAdvancesAndEnds", false, false, false, "none"}),
    testing_support::CaseName{});

TEST_F(WakeminderTest, SetAlarmPostsNotifyWithTheObjectAndUserValueAndClearsTheEvent) {
  FrozenClock clock(kStart);
  NotifyWindow window;
  auto event = std::make_shared<platform::Event>();
  CWakeminder alarm;
  // An event takes precedence over a window, so if SetAlarm left this one in place, the event
  // would be set and the window would get nothing.
  WakeminderAccess::SetReceivers(alarm, event, nullptr);
  ASSERT_EQ(alarm.SetAlarm(At(kStart), window.hwnd(), 0xDEADBEEF), 1);
  ASSERT_TRUE(WaitForCount(window, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  const auto messages = window.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, 0x0401u);
  EXPECT_EQ(messages[0].wParam, reinterpret_cast<WPARAM>(&alarm));
  // The user value has its top bit set, so this also checks that it is widened without a sign: a
  // sign-extended value would be negative here.
  EXPECT_EQ(messages[0].lParam, LPARAM{0xDEADBEEF});
  EXPECT_FALSE(event->IsSet());
}

TEST_F(WakeminderTest, TwoThreadsArmingAtOnceLeaveTheWinnersReceiverAlone) {
  // The owner arms with a callback while another thread (say another alarm's callback) arms the
  // same object with a window: one wins, and the loser, refused, must not have changed whom the
  // alarm tells.
  FrozenClock clock(kStart);
  NotifyWindow window;
  std::size_t callbacks = 0;
  std::size_t messages = 0;
  for (int round = 0; round < 200; ++round) {
    // Puts the clock back before the new alarm time. Left at the last round's end, the alarm would
    // be due at once, and the second thread could arm again after the first arming had ended, so
    // that both calls succeed.
    clock.Set(kStart);
    CWakeminder alarm;
    const FILETIME at = At(kStart + kSecond / 2);  // within the last second: polled every 1 ms
    std::atomic<BOOL> by_window{-1};
    std::thread other([&] { by_window.store(alarm.SetAlarm(at, window.hwnd(), 0)); });
    const BOOL by_callback = alarm.Arm(at, Record, 0);
    other.join();
    // Each call answers 1 or 0, so a sum of 1 means exactly one of them won.
    ASSERT_EQ(by_callback + by_window.load(), 1) << "round " << round;
    clock.Set(kStart + kSecond / 2);
    ASSERT_TRUE(WaitDisarmed(alarm)) << "round " << round;
    // Running totals over the rounds, matching the recorder and the window, which are not emptied
    // in between. A notification sent to the loser pushes its count above the total.
    by_callback ? ++callbacks : ++messages;
    ASSERT_TRUE(WaitForCount(m_recorder, callbacks)) << "round " << round;
    ASSERT_TRUE(WaitForCount(window, messages)) << "round " << round;
    ASSERT_EQ(m_recorder.count(), callbacks) << "round " << round;
    ASSERT_EQ(window.messages().size(), messages) << "round " << round;
  }
}

TEST_F(WakeminderTest, ArmWithACallbackAfterSetAlarmNotifiesTheCallbackNotTheWindow) {
  FrozenClock clock(kStart);
  NotifyWindow window;
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetAlarm(At(kStart), window.hwnd(), 0), 1);
  ASSERT_TRUE(WaitForCount(window, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  ASSERT_EQ(alarm.Arm(At(kStart), Record, 7), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  // The one message is from the first arming; the second must not reach the window again.
  EXPECT_EQ(window.messages().size(), 1u);
}

TEST_F(WakeminderTest, ArmingAgainAfterTheEndGivesOneAlarm) {
  FrozenClock clock(kStart);
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 2, 0)), 1);
  ASSERT_EQ(alarm.Arm(At(kStart - 10 * kMinute), Record, 0), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 3));
  ASSERT_TRUE(WaitDisarmed(alarm));
  // The record was cleared when the series ended, so this arming is a single alarm although its
  // time is just as far back: 3 + 1 = 4.
  ASSERT_EQ(alarm.Arm(At(kStart - 10 * kMinute), Record, 1), 1);
  ASSERT_TRUE(WaitForCount(m_recorder, 4));
  ASSERT_TRUE(WaitDisarmed(alarm));
  EXPECT_EQ(m_recorder.count(), 4u);
}

TEST_F(WakeminderTest, AClockSetPastTheAlarmFiresAtTheNextPass) {
  ShiftedClock clock;
  CWakeminder alarm;
  const FILETIME target = Plus(LocalNow(), 60 * kMinute);
  ASSERT_EQ(alarm.Arm(target, Record, 0), 1);
  // Moves the local time to a second past the target. The worker was waiting with an hour to go
  // and notices at its next look at the clock.
  clock.Shift(60 * kMinute + platform::kTicksPerSecond);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  const FILETIME fired = m_recorder.alarms()[0].local;
  EXPECT_GE(CompareFileTime(&fired, &target), 0);
}

TEST_F(WakeminderTest, AClockSetBackDelaysTheAlarm) {
  CountingClock clock(kStart);
  CWakeminder alarm;
  const std::uint64_t target = kStart + 100 * platform::kTicksPerMillisecond;
  ASSERT_EQ(alarm.Arm(At(target), Record, 0), 1);
  clock.Set(target - 60 * kMinute);
  clock.Set(target - platform::kTicksPerMillisecond);  // back again, one millisecond short
  const int reads = clock.reads();
  // Twenty further passes with the time just short of the target give an early alarm ample chance
  // to show.
  ASSERT_TRUE(clock.WaitForReads(reads + 20));
  EXPECT_EQ(m_recorder.count(), 0u);
  // Equality is enough: the alarm is due when the local time reaches the target, not only once it
  // is past.
  clock.Set(target);
  EXPECT_TRUE(WaitForCount(m_recorder, 1));
}

TEST_F(WakeminderTest, ARefusedRecordLeavesTheInstalledOneAlsoWhenArmed) {
  FrozenClock clock(kStart);
  CWakeminder alarm;
  const REPEAT_PARMS installed = Interval(5, 0, 1);
  ASSERT_EQ(alarm.SetRepeat(installed), 1);
  ASSERT_EQ(alarm.Arm(At(kStart + kMinute), Record, 0), 1);
  REPEAT_PARMS refused = Interval(0, 1, 0);  // an interval of zero
  EXPECT_EQ(alarm.SetRepeat(refused), 0);
  const REPEAT_PARMS now = WakeminderAccess::Repeat(alarm);
  // Compares the full record, so a refused call that had written even part of its fields would be
  // noticed.
  EXPECT_EQ(std::memcmp(&now, &installed, sizeof now), 0);
  EXPECT_EQ(alarm.Abort(), 1);
  EXPECT_EQ(alarm.IsArmed(), 0);
  EXPECT_TRUE(IsZero(WakeminderAccess::Repeat(alarm)));
  EXPECT_EQ(WakeminderAccess::Stop(alarm), 0);
  EXPECT_FALSE(WakeminderAccess::HoldsThread(alarm));
}

TEST_F(WakeminderTest, SetRepeatUntilOnAnArmedAlarmEndsItAtTheNextFiring) {
  FrozenClock clock(kStart);
  CWakeminder alarm;
  ASSERT_EQ(alarm.SetRepeat(Interval(1, 0, 1)), 1);
  const FILETIME target = At(kStart + kMinute);
  ASSERT_EQ(alarm.Arm(target, Record, 0), 1);
  // SYSTEMTIME lists year, month, day of week, day: this is 1 January 2100.
  alarm.SetRepeatUntil(SYSTEMTIME{2100, 1, 0, 1, 0, 0, 0, 0});
  const REPEAT_PARMS repeat = WakeminderAccess::Repeat(alarm);
  // Setting an end date clears both the count and the forever flag but keeps the interval. With
  // neither left, the next alarm is the last, however far off the date is.
  EXPECT_EQ(repeat.nRepeatCount, 0);
  EXPECT_EQ(repeat.bForever, 0);
  EXPECT_EQ(repeat.nMinutes, 1);
  EXPECT_NE(platform::ToTicks(repeat.ftUntil), 0u);
  clock.Set(kStart + kMinute);
  ASSERT_TRUE(WaitForCount(m_recorder, 1));
  ASSERT_TRUE(WaitDisarmed(alarm));
  EXPECT_EQ(m_recorder.count(), 1u);
  EXPECT_EQ(platform::ToTicks(alarm.GetAlarmTime()), platform::ToTicks(target));
}

TEST_F(WakeminderTest, SetRepeatUntilWithABadDateChangesNothing) {
  CWakeminder alarm;
  const REPEAT_PARMS installed = Interval(1, 3, 0);
  ASSERT_EQ(alarm.SetRepeat(installed), 1);
  alarm.SetRepeatUntil(SYSTEMTIME{2024, 2, 0, 30, 0, 0, 0, 0});  // 30 February
  const REPEAT_PARMS now = WakeminderAccess::Repeat(alarm);
  // A valid date would have zeroed the count of 3, so an unchanged record shows that the date is
  // checked before anything is written.
  EXPECT_EQ(std::memcmp(&now, &installed, sizeof now), 0);
}

TEST_F(WakeminderTest, AWorkerThatCannotStartLeavesTheObjectDisarmed) {
  FrozenClock clock(kStart);
  CWakeminder alarm;
  // Fails a single start, so the second Arm below succeeds without the hook being reset.
  engine_test::FailWorkerStarts(1);
  EXPECT_EQ(alarm.Arm(At(kStart), Record, 0), 0);
  EXPECT_EQ(alarm.IsArmed(), 0);
  EXPECT_EQ(alarm.Abort(), 0);
  ASSERT_EQ(alarm.Arm(At(kStart), Record, 0), 1);
  EXPECT_TRUE(WaitForCount(m_recorder, 1));
}

}  // namespace
