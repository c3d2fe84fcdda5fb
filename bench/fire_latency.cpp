// How late CWakeminder fires, and what its waiting costs.
//
//   fire_latency [--mode all|single|due|scale|idle] [--alarms N] [--ahead-ms MS]
//                [--idle-seconds S]
//
// single: N alarms (default 200), each on a whole millisecond MS ahead (default 250) and armed at a
//   random sub-millisecond phase; the system's own timer for an absolute moment (a timerfd on
//   Linux, a high-resolution waitable timer on Windows) on the main thread waits for the same
//   target at the same time. Prints lateness (real time at the callback minus the target)
//   p50/p99/max in µs for both, their ratio, and the CPU time of the waits.
// due: N alarms (default 200), taking turns between one due on a whole second of the local clock
//   (as the dialog sets every alarm), one on a half second and one on a random millisecond of a
//   second, each the first such moment at least MS ahead; lateness p50/p99/max in µs for each kind
//   side by side and each p50 against the random millisecond's, so that work the clock does at
//   some moment of a second shows as the gap between them.
// scale: K = 1, 100, 1000 objects armed for the same instant: lateness across them and CPU seconds.
// idle: K = 1, 100, 1000 objects armed a minute ahead: CPU cost per second over S seconds
//   (default 10), as a share of one core.
// The callbacks read only the real-time clock: CPU time is read on the main thread, before arming
// and after the firings, never on the path being timed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_clock.h"
#include "engine/wakeminder.h"
#include "percentiles.h"
#include "platform/kernel/sync.h"

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kUnixEpochTicks = 116'444'736'000'000'000;  // 1970 since 1601

using bench::RealNowNs;

// The local clock runs ahead of the system clock by the time zone's offset, a whole second count.
std::int64_t LocalOffsetTicks() {
  const auto local = static_cast<std::int64_t>(platform::ToTicks(platform::SystemLocalClock()));
  const std::int64_t real = RealNowNs() / 100 + static_cast<std::int64_t>(kUnixEpochTicks);
  const double seconds = static_cast<double>(local - real) / 1e7;
  return static_cast<std::int64_t>(std::llround(seconds)) * 10'000'000;
}

FILETIME LocalTicksOf(std::int64_t real_ns, std::int64_t offset_ticks) {
  return platform::FromTicks(static_cast<std::uint64_t>(
      real_ns / 100 + static_cast<std::int64_t>(kUnixEpochTicks) + offset_ticks));
}

// A whole millisecond of the system clock `ahead_ms` from now.
std::int64_t TargetAhead(std::int64_t ahead_ms) {
  return (RealNowNs() / kNsPerMs + ahead_ms + 1) * kNsPerMs;
}

void PrintRow(const char* name, const Summary& s) {
  std::printf("  %-12s p50 %8.1f us   p99 %8.1f us   max %8.1f us\n", name, s.p50, s.p99, s.max);
}

// One firing: the callback writes its lateness here; the user value is the slot's index.
struct Slot {
  std::int64_t target_ns = 0;
  double lateness_us = 0;
  platform::Event fired;
};
std::vector<Slot>* g_slots = nullptr;

void OnAlarm(CWakeminder*, DWORD index) {
  Slot& slot = (*g_slots)[index];
  slot.lateness_us = static_cast<double>(RealNowNs() - slot.target_ns) / 1e3;
  slot.fired.Set();
}

void RunSingle(int alarms, std::int64_t ahead_ms) {
  std::printf("single: %d alarms, %lld ms ahead, on whole milliseconds\n", alarms,
              static_cast<long long>(ahead_ms));
  const std::int64_t offset = LocalOffsetTicks();
  std::mt19937 random(1);
  std::uniform_int_distribution<int> phase_us(0, 999);
  std::vector<Slot> slots(static_cast<size_t>(alarms));
  g_slots = &slots;
  std::vector<double> ours;
  std::vector<double> baseline;
  std::vector<double> cpu_ms;
  CWakeminder alarm;
  for (int i = 0; i < alarms; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(phase_us(random)));
    Slot& slot = slots[static_cast<size_t>(i)];
    slot.target_ns = TargetAhead(ahead_ms);
    const double cpu_before = bench::ProcessCpuSeconds();
    if (!alarm.Arm(LocalTicksOf(slot.target_ns, offset), OnAlarm, static_cast<DWORD>(i))) {
      std::printf("arming failed\n");
      return;
    }
    baseline.push_back(bench::BaselineLatenessUs(slot.target_ns));
    slot.fired.Wait();
    // Read once the firing is over; it includes the main thread's own timer wait, which is idle.
    cpu_ms.push_back((bench::ProcessCpuSeconds() - cpu_before) * 1e3);
    ours.push_back(slot.lateness_us);
    while (alarm.IsArmed()) {
      std::this_thread::yield();
    }
  }
  const Summary a = Summarize(ours);
  const Summary b = Summarize(baseline);
  PrintRow("CWakeminder", a);
  PrintRow(bench::kBaselineName, b);
  std::printf("  ratio        p50 %8.2f      p99 %8.2f      max %8.2f\n", a.p50 / b.p50,
              a.p99 / b.p99, a.max / b.max);
  const Summary c = Summarize(cpu_ms);
  std::printf(
      "  CPU from arming to firing (all within the last second): p50 %.2f ms, max %.2f ms"
      " = %.2f ms per second of waiting\n",
      c.p50, c.max, c.p50 * 1000.0 / static_cast<double>(ahead_ms));
  g_slots = nullptr;
}

// Arms `alarm` for `target_ns`, waits for its firing and for the worker's end; the lateness is in
// `slot`. False if the arming was refused.
bool FireOnce(CWakeminder& alarm, Slot& slot, DWORD index, std::int64_t target_ns,
              std::int64_t offset) {
  slot.target_ns = target_ns;
  slot.fired.Reset();
  if (!alarm.Arm(LocalTicksOf(target_ns, offset), OnAlarm, index)) {
    return false;
  }
  slot.fired.Wait();
  while (alarm.IsArmed()) {
    std::this_thread::yield();
  }
  return true;
}

void RunDue(int alarms, std::int64_t ahead_ms) {
  std::printf(
      "due: %d alarms, at least %lld ms ahead, whole seconds, half seconds and random"
      " milliseconds in turn\n",
      alarms, static_cast<long long>(ahead_ms));
  constexpr std::int64_t kNsPerSecond = 1'000 * kNsPerMs;
  const std::int64_t offset = LocalOffsetTicks();
  // The zone's offset is a whole number of seconds, so a whole second of the system clock is one
  // of the local clock too.
  std::mt19937 random(2);
  std::uniform_int_distribution<std::int64_t> millisecond(1, 999);
  std::vector<Slot> slots(1);
  g_slots = &slots;
  CWakeminder alarm;
  enum Phase { kWhole, kHalf, kRandom, kPhases };
  const char* const names[kPhases] = {"whole second", "half second", "random ms"};
  std::vector<double> lateness[kPhases];
  for (int i = 0; i < alarms; ++i) {
    const auto phase = static_cast<Phase>(i % kPhases);
    const std::int64_t earliest = RealNowNs() + ahead_ms * kNsPerMs;
    const std::int64_t into_second = phase == kWhole  ? 0
                                     : phase == kHalf ? 500 * kNsPerMs
                                                      : millisecond(random) * kNsPerMs;
    std::int64_t target = earliest / kNsPerSecond * kNsPerSecond + into_second;
    if (target < earliest) {
      target += kNsPerSecond;
    }
    if (!FireOnce(alarm, slots[0], 0, target, offset)) {
      std::printf("arming failed\n");
      return;
    }
    lateness[phase].push_back(slots[0].lateness_us);
  }
  Summary summaries[kPhases];
  for (int phase = 0; phase < kPhases; ++phase) {
    summaries[phase] = Summarize(lateness[phase]);
    PrintRow(names[phase], summaries[phase]);
  }
  std::printf("  p50 against random ms: whole second %.2f, half second %.2f\n",
              summaries[kWhole].p50 / summaries[kRandom].p50,
              summaries[kHalf].p50 / summaries[kRandom].p50);
  g_slots = nullptr;
}

void RunScale() {
  std::printf("scale: K objects armed for the same instant, 1500 ms ahead\n");
  const std::int64_t offset = LocalOffsetTicks();
  for (int k : {1, 100, 1000}) {
    std::vector<Slot> slots(static_cast<size_t>(k));
    g_slots = &slots;
    std::vector<std::unique_ptr<CWakeminder>> alarms;
    const std::int64_t target = TargetAhead(1500);
    const double cpu_before = bench::ProcessCpuSeconds();
    for (int i = 0; i < k; ++i) {
      slots[static_cast<size_t>(i)].target_ns = target;
      alarms.push_back(std::make_unique<CWakeminder>());
      alarms.back()->Arm(LocalTicksOf(target, offset), OnAlarm, static_cast<DWORD>(i));
    }
    std::vector<double> lateness;
    for (auto& slot : slots) {
      slot.fired.Wait();
      lateness.push_back(slot.lateness_us);
    }
    const double cpu = bench::ProcessCpuSeconds() - cpu_before;
    alarms.clear();
    char name[32];
    std::snprintf(name, sizeof name, "K=%d", k);
    PrintRow(name, Summarize(lateness));
    std::printf("  %-12s CPU %.3f s from arming to the last firing\n", "", cpu);
    g_slots = nullptr;
  }
}

void RunIdle(int seconds) {
  std::printf("idle: K objects armed a minute ahead, CPU over %d s\n", seconds);
  const std::int64_t offset = LocalOffsetTicks();
  for (int k : {1, 100, 1000}) {
    std::vector<std::unique_ptr<CWakeminder>> alarms;
    const std::int64_t target = TargetAhead(60'000 + 1000LL * seconds);
    for (int i = 0; i < k; ++i) {
      alarms.push_back(std::make_unique<CWakeminder>());
      alarms.back()->Arm(LocalTicksOf(target, offset), nullptr, 0);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let every worker reach its wait
    const double cpu_before = bench::ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = bench::ProcessCpuSeconds() - cpu_before;
    alarms.clear();
    std::printf("  K=%-10d %.3f%% of one core (%.2f ms of CPU per second)\n", k,
                100.0 * cpu / seconds, 1000.0 * cpu / seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "all";
  int alarms = 200;
  std::int64_t ahead_ms = 250;
  int idle_seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--mode") {
      mode = value;
    } else if (flag == "--alarms") {
      alarms = std::max(1, std::atoi(value));
    } else if (flag == "--ahead-ms") {
      ahead_ms = std::max(1, std::atoi(value));
    } else if (flag == "--idle-seconds") {
      idle_seconds = std::max(1, std::atoi(value));
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if ((argc - 1) % 2 != 0) {
    std::fprintf(stderr,
                 "usage: %s [--mode all|single|due|scale|idle] [--alarms N] [--ahead-ms MS]"
                 " [--idle-seconds S]\n",
                 argv[0]);
    return 2;
  }
  if (mode == "all" || mode == "single") {
    RunSingle(alarms, ahead_ms);
  }
  if (mode == "all" || mode == "due") {
    RunDue(alarms, ahead_ms);
  }
  if (mode == "all" || mode == "scale") {
    RunScale();
  }
  if (mode == "all" || mode == "idle") {
    RunIdle(idle_seconds);
  }
  return 0;
}
