// Arms and aborts alarm objects thousands of times at random moments and checks that every
// notification belongs to a live arming, that nothing fires after Abort returns, and that no worker
// thread is left behind. WAKEMINDER_SOAK_SECONDS=<n> runs for n seconds on more threads instead.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/wakeminder.h"
#include "support/local_clock_guard.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr std::int64_t kMillisecond = platform::kTicksPerMillisecond;

int ThreadCount() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

// One alarm object and the bookkeeping that its notifications are checked against.
struct Subject {
  CWakeminder alarm;
  std::atomic<DWORD> live{0};        // generation of the current arming
  std::atomic<DWORD> aborted{0};     // last generation whose Abort has returned
  std::atomic<DWORD> self_abort{0};  // generation whose callback aborts the alarm itself
  std::atomic<long> notifications{0};
  std::atomic<long> violations{0};
  HWND hwnd = nullptr;

  void Check(DWORD generation) {
    ++notifications;
    if (generation != live.load() || aborted.load() >= generation) {
      ++violations;
    }
  }
};

std::unordered_map<CWakeminder*, Subject*> g_subjects;  // filled before any worker runs

void OnAlarm(CWakeminder* alarm, DWORD generation) {
  Subject* subject = g_subjects.at(alarm);
  subject->Check(generation);
  if (subject->self_abort.load() == generation) {
    alarm->Abort();
  }
}

REPEAT_PARMS RandomRecord(std::mt19937& random) {
  REPEAT_PARMS repeat{};
  switch (random() % 3) {
    case 0:
      break;  // fires once
    case 1:
      repeat.nRepeatType = REPEAT_INTERVAL;
      repeat.nMilliseconds = 1 + static_cast<std::int32_t>(random() % 3);
      repeat.nRepeatCount = static_cast<std::int32_t>(1 + random() % 5);
      break;
    default:
      repeat.nRepeatType = REPEAT_INTERVAL;
      repeat.nMilliseconds = 1;
      repeat.bForever = 1;
      break;
  }
  return repeat;
}

FILETIME RandomAlarmTime(std::mt19937& random) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  FILETIME now{};
  SystemTimeToFileTime(&st, &now);
  std::int64_t offset = 0;
  switch (random() % 4) {
    case 0:
      offset = -static_cast<std::int64_t>(random() % 20) * kMillisecond;  // past: fires at once
      break;
    case 1:
    case 2:
      offset = static_cast<std::int64_t>(random() % 4) * kMillisecond;  // within the last second
      break;
    default:
      offset = 3600 * platform::kTicksPerSecond;  // never reached
      break;
  }
  return platform::FromTicks(platform::ToTicks(now) + static_cast<std::uint64_t>(offset));
}

// Arms and aborts the subject until `rounds` are done or `until` has passed.
void Churn(Subject& subject, unsigned seed, int rounds, Clock::time_point until) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds && Clock::now() < until; ++round) {
    const DWORD generation = subject.live.load() + 1;
    subject.live.store(generation);
    subject.self_abort.store(random() % 8 == 0 ? generation : 0);
    ASSERT_EQ(subject.alarm.SetRepeat(RandomRecord(random)), 1);
    const FILETIME when = RandomAlarmTime(random);
    const BOOL armed = random() % 2 == 0 ? subject.alarm.Arm(when, OnAlarm, generation)
                                         : subject.alarm.SetAlarm(when, subject.hwnd, generation);
    ASSERT_EQ(armed, 1) << "round " << round;
    switch (random() % 3) {
      case 0:
        break;  // abort at once, often before the worker has run
      case 1:
        std::this_thread::yield();
        break;
      default:
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        break;
    }
    subject.alarm.Abort();
    subject.aborted.store(generation);
    ASSERT_EQ(subject.alarm.IsArmed(), 0) << "round " << round;
  }
}

void RunStress(int threads, int rounds, Clock::time_point until, bool jump_clock) {
  testing_support::ShiftedClock clock;
  // A first thread makes the runtime start its own helper threads (a sanitizer's) before the count.
  std::thread([] {}).join();
  const int before = ThreadCount();

  std::vector<std::unique_ptr<Subject>> subjects;
  for (int t = 0; t < threads; ++t) {
    subjects.push_back(std::make_unique<Subject>());
    Subject* subject = subjects.back().get();
    subject->hwnd = platform::RegisterWindow([subject](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message != WM_ALARM_NOTIFY || wParam != reinterpret_cast<WPARAM>(&subject->alarm)) {
        ++subject->violations;
      }
      subject->Check(static_cast<DWORD>(lParam));
      return BOOL{1};
    });
    g_subjects[&subject->alarm] = subject;
  }

  std::atomic<bool> done{false};
  std::thread jumper;
  if (jump_clock) {
    // Sets the local clock forward and back again, as a user might, while alarms run.
    jumper = std::thread([&] {
      std::mt19937 random(99);
      while (!done.load()) {
        const std::int64_t jump = static_cast<std::int64_t>(random() % 2000) * kMillisecond;
        clock.Shift(jump);
        std::this_thread::sleep_for(20ms);
        clock.Shift(-jump);
        std::this_thread::sleep_for(20ms);
      }
    });
  }
  std::vector<std::thread> churners;
  for (int t = 0; t < threads; ++t) {
    churners.emplace_back(Churn, std::ref(*subjects[t]), 1234u + t, rounds, until);
  }
  for (auto& churner : churners) {
    churner.join();
  }
  done.store(true);
  if (jumper.joinable()) {
    jumper.join();
  }

  long notifications = 0;
  for (auto& subject : subjects) {
    EXPECT_EQ(subject->violations.load(), 0);
    notifications += subject->notifications.load();
    platform::UnregisterWindow(subject->hwnd);
  }
  testing::Test::RecordProperty("notifications", static_cast<int>(notifications));
  EXPECT_GT(notifications, 0) << "the run must include firing alarms";
  const Clock::time_point bound = Clock::now() + 10s;
  while (ThreadCount() != before && Clock::now() < bound) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(ThreadCount(), before) << "a worker thread was left behind";
  g_subjects.clear();
}

TEST(WakeminderStressTest, ArmAndAbortAtRandomMoments) {
  const char* soak = std::getenv("WAKEMINDER_SOAK_SECONDS");
  if (soak != nullptr && std::atoi(soak) > 0) {
    RunStress(8, std::numeric_limits<int>::max(),
              Clock::now() + std::chrono::seconds(std::atoi(soak)), true);
  } else {
    RunStress(3, 1500, Clock::time_point::max(), true);
  }
}

}  // namespace
