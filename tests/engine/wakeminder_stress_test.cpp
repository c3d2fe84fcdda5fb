// Arms, fires, re-arms, aborts and destroys alarm objects from several threads at random moments
// while the local clock jumps forward and back, and accounts for every notification: each belongs
// to a live arming, none comes after Abort (or the destructor) returned, and an alarm left to end
// by itself notifies exactly as often as its record says. Afterwards no worker thread and no file
// descriptor is left, and memory has stayed flat after the warm-up.
// WAKEMINDER_SOAK_SECONDS=<n> runs for n seconds on more threads instead of the short default.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/wakeminder.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/process_stats.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::DescriptorCount;
using testing_support::ResidentKb;
using testing_support::ThreadCount;
using testing_support::WaitUntil;
constexpr std::int64_t kMillisecond = platform::kTicksPerMillisecond;
constexpr int kMaxSubjects = 64;
// The user value carries the subject's index in its top byte and the arming's generation below.
constexpr int kIndexShift = 24;
constexpr DWORD kGenerationMask = (DWORD{1} << kIndexShift) - 1;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers keep freed memory in quarantine and history on purpose, so the resident size
// grows by design; their own leak checks cover the heap there.
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif
// Growth of the resident size allowed after the warm-up: far above any steady state (a few
// megabytes of allocator slack), far below what a leak per arming would add over thousands.
constexpr long kMemoryGrowthLimitKb = 32 * 1024;

// One slot of alarm objects, churned by one thread, and the bookkeeping its notifications are
// checked against.
struct Subject {
  std::unique_ptr<CWakeminder> owner;  // the churn thread only
  std::atomic<CWakeminder*> alarm{nullptr};
  int index = 0;
  std::atomic<DWORD> live{0};        // generation of the current arming
  std::atomic<DWORD> finished{0};    // last generation whose Abort or destruction has returned
  std::atomic<DWORD> self_abort{0};  // generation whose callback aborts the alarm itself
  std::atomic<long> of_live{0};      // notifications of the current generation
  std::atomic<long> notifications{0};
  std::atomic<long> violations{0};
  long rounds = 0;
  long ran_to_end = 0;
  long destroyed = 0;
  HWND hwnd = nullptr;

  void Replace() {
    owner = std::make_unique<CWakeminder>();
    alarm.store(owner.get());
  }
  DWORD User(DWORD generation) const {
    return static_cast<DWORD>(index) << kIndexShift | generation;
  }
  void Check(CWakeminder* from, DWORD user) {
    ++notifications;
    const DWORD generation = user & kGenerationMask;
    if (from != alarm.load() || generation != live.load() || finished.load() >= generation) {
      ++violations;
    } else {
      ++of_live;
    }
  }
};

Subject* g_subjects[kMaxSubjects];  // filled before any worker runs

void OnAlarm(CWakeminder* alarm, DWORD user) {
  Subject* subject = g_subjects[user >> kIndexShift];
  subject->Check(alarm, user);
  if (subject->self_abort.load() == (user & kGenerationMask)) {
    alarm->Abort();
  }
}

struct Arming {
  REPEAT_PARMS repeat{};
  long expected = 1;  // notifications when the alarm is left to end by itself
};

Arming RandomArming(std::mt19937& random, bool must_end) {
  Arming arming;
  switch (random() % (must_end ? 2 : 3)) {
    case 0:
      break;  // fires once
    case 1:
      arming.repeat.nRepeatType = REPEAT_INTERVAL;
      arming.repeat.nMilliseconds = 1 + static_cast<std::int32_t>(random() % 3);
      arming.repeat.nRepeatCount = static_cast<std::int32_t>(1 + random() % 5);
      arming.expected = 1 + arming.repeat.nRepeatCount;
      break;
    default:
      arming.repeat.nRepeatType = REPEAT_INTERVAL;
      arming.repeat.nMilliseconds = 1;
      arming.repeat.bForever = 1;
      break;
  }
  return arming;
}

// How far the clock jumps either way.
constexpr std::int64_t kMaxJumpMs = 3000;

FILETIME RandomAlarmTime(std::mt19937& random, bool must_end) {
  const FILETIME now = platform::LocalNow();
  std::int64_t offset = 0;
  // A series left to end by itself lies wholly further in the past than any jump reaches, so it
  // catches up at once, one alarm right after the other.
  switch (must_end ? 4 : random() % 4) {
    case 0:
      offset = -static_cast<std::int64_t>(random() % 20) * kMillisecond;  // past: fires at once
      break;
    case 1:
    case 2:
      offset = static_cast<std::int64_t>(random() % 4) * kMillisecond;  // within the last second
      break;
    case 3:
      offset = 3600 * platform::kTicksPerSecond;  // never reached
      break;
    default:
      offset = -(kMaxJumpMs + 500 + static_cast<std::int64_t>(random() % 500)) * kMillisecond;
      break;
  }
  return platform::FromTicks(platform::ToTicks(now) + static_cast<std::uint64_t>(offset));
}

// Arms the subject's object again and again until `rounds` are done or `until` has passed; each
// arming is aborted, destroyed with its object, or left to end by itself.
void Churn(Subject& subject, unsigned seed, long rounds, Clock::time_point until) {
  std::mt19937 random(seed);
  for (long round = 0; round < rounds && Clock::now() < until; ++round) {
    ++subject.rounds;
    const int fate = static_cast<int>(random() % 8);  // 0-4 abort, 5 destroy, 6-7 run to the end
    const bool must_end = fate >= 6;
    const DWORD generation = (subject.live.load() + 1) & kGenerationMask;
    ASSERT_NE(generation, 0u) << "too many rounds for the generation counter";
    subject.of_live.store(0);
    subject.live.store(generation);
    subject.self_abort.store(!must_end && random() % 8 == 0 ? generation : 0);
    CWakeminder& alarm = *subject.owner;
    const Arming arming = RandomArming(random, must_end);
    ASSERT_EQ(alarm.SetRepeat(arming.repeat), 1);
    const FILETIME when = RandomAlarmTime(random, must_end);
    const BOOL armed = random() % 2 == 0
                           ? alarm.Arm(when, OnAlarm, subject.User(generation))
                           : alarm.SetAlarm(when, subject.hwnd, subject.User(generation));
    ASSERT_EQ(armed, 1) << "round " << round;
    if (must_end) {
      ASSERT_TRUE(WaitUntil([&] { return alarm.IsArmed() == 0; }))
          << "round " << round << ": the series did not end";
      EXPECT_EQ(subject.of_live.load(), arming.expected) << "round " << round;
      EXPECT_EQ(alarm.Abort(), 0) << "round " << round;
      ++subject.ran_to_end;
    } else {
      switch (random() % 3) {
        case 0:
          break;  // at once, often before the worker has run
        case 1:
          std::this_thread::yield();
          break;
        default:
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
          break;
      }
      if (fate == 5) {
        subject.owner.reset();  // the destructor aborts and joins
        ++subject.destroyed;
        subject.Replace();
      } else {
        alarm.Abort();
        ASSERT_EQ(alarm.IsArmed(), 0) << "round " << round;
      }
    }
    subject.finished.store(generation);
  }
}

// Sets the local clock forward and back at random, as a user might, while alarms run.
class ClockJumper {
 public:
  explicit ClockJumper(testing_support::ShiftedClock& clock)
      : m_thread([this, &clock] {
          std::mt19937 random(99);
          std::int64_t offset = 0;
          while (!m_done.load()) {
            const std::int64_t next =
                (static_cast<std::int64_t>(random() % (2 * kMaxJumpMs + 1)) - kMaxJumpMs) *
                kMillisecond;
            clock.Shift(next - offset);
            offset = next;
            ++m_jumps;
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 30));
          }
          clock.Shift(-offset);
        }) {}
  ~ClockJumper() {
    m_done.store(true);
    m_thread.join();
  }
  ClockJumper(const ClockJumper&) = delete;
  ClockJumper& operator=(const ClockJumper&) = delete;
  long Jumps() const { return m_jumps.load(); }

 private:
  std::atomic<bool> m_done{false};
  std::atomic<long> m_jumps{0};
  std::thread m_thread;  // last: starts once the flags exist
};

void RunStress(int threads, long rounds, Clock::duration length) {
  ASSERT_LE(threads, kMaxSubjects);
  testing_support::ShiftedClock clock;
  // A first arming makes the runtime start its own helper threads (a sanitizer's, the timer's)
  // before the count.
  {
    CWakeminder warm;
    warm.Arm(FILETIME{0, 0}, nullptr, 0);
    warm.Abort();
  }
  const int threads_before = ThreadCount();
  const int descriptors_before = DescriptorCount();

  std::vector<std::unique_ptr<Subject>> subjects;
  for (int t = 0; t < threads; ++t) {
    subjects.push_back(std::make_unique<Subject>());
    Subject* subject = subjects.back().get();
    subject->index = t;
    subject->Replace();
    subject->hwnd = platform::RegisterWindow([subject](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message != WM_ALARM_NOTIFY) {
        ++subject->violations;
      }
      subject->Check(reinterpret_cast<CWakeminder*>(wParam), static_cast<DWORD>(lParam));
      return BOOL{1};
    });
    g_subjects[t] = subject;
  }

  // The warm-up, a fifth of the run, lets the allocator and the thread caches reach their steady
  // size; memory is measured from its end.
  long memory_after_warm_up = 0;
  long jumps = 0;
  const Clock::time_point start = Clock::now();
  {
    ClockJumper jumper(clock);
    for (int phase = 0; phase < 2; ++phase) {
      const long phase_rounds = phase == 0 ? rounds / 5 : rounds - rounds / 5;
      const Clock::time_point until = length == Clock::duration::max() ? Clock::time_point::max()
                                      : phase == 0                     ? start + length / 5
                                                                       : start + length;
      std::vector<std::thread> churners;
      for (int t = 0; t < threads; ++t) {
        churners.emplace_back(Churn, std::ref(*subjects[t]),
                              1234u + static_cast<unsigned>(100 * phase + t), phase_rounds, until);
      }
      for (auto& churner : churners) {
        churner.join();
      }
      if (phase == 0) {
        memory_after_warm_up = ResidentKb();
      }
    }
    jumps = jumper.Jumps();
  }
  const long memory_at_end = ResidentKb();

  long notifications = 0;
  long total_rounds = 0;
  long ran_to_end = 0;
  long destroyed = 0;
  for (auto& subject : subjects) {
    EXPECT_EQ(subject->violations.load(), 0) << "subject " << subject->index;
    notifications += subject->notifications.load();
    total_rounds += subject->rounds;
    ran_to_end += subject->ran_to_end;
    destroyed += subject->destroyed;
    subject->alarm.store(nullptr);
    subject->owner.reset();
    platform::UnregisterWindow(subject->hwnd);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "[ stress ] %.0f s, %d threads: %ld armings (%ld ran to the end, %ld destroyed armed), "
      "%ld notifications, %ld clock jumps, resident %ld kB after warm-up, %ld kB at the end\n",
      seconds, threads, total_rounds, ran_to_end, destroyed, notifications, jumps,
      memory_after_warm_up, memory_at_end);
  testing::Test::RecordProperty("armings", std::to_string(total_rounds));
  testing::Test::RecordProperty("notifications", std::to_string(notifications));
  EXPECT_GT(notifications, 0) << "the run must include firing alarms";
  EXPECT_GT(ran_to_end, 0);
  EXPECT_GT(destroyed, 0);
  if (kMeasuresMemory) {
    EXPECT_LT(memory_at_end - memory_after_warm_up, kMemoryGrowthLimitKb)
        << "memory grew from " << memory_after_warm_up << " kB to " << memory_at_end << " kB";
  }

  EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threads_before; }))
      << "a worker thread was left behind: " << ThreadCount() << " threads, " << threads_before
      << " before";
  EXPECT_EQ(DescriptorCount(), descriptors_before) << "a file descriptor was left open";
  for (Subject*& subject : g_subjects) {
    subject = nullptr;
  }
}

TEST(WakeminderStressTest, ArmFireAbortAndDestroyAtRandomMomentsWhileTheClockJumps) {
  const char* soak = std::getenv("WAKEMINDER_SOAK_SECONDS");
  if (soak != nullptr && std::atoi(soak) > 0) {
    RunStress(8, std::numeric_limits<long>::max(), std::chrono::seconds(std::atoi(soak)));
  } else {
    RunStress(3, 1500, Clock::duration::max());
  }
}

}  // namespace
