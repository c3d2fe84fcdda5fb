// Arms a due one-shot alarm of the engine built from source, and waits for its callback.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "engine/repeat_parms.h"
#include "engine/wakeminder.h"

namespace {

std::mutex g_mutex;
std::condition_variable g_fired_changed;
bool g_fired = false;  // guarded by g_mutex

void OnAlarm(CWakeminder* /*alarm*/, DWORD /*user*/) {
  std::lock_guard lock(g_mutex);
  g_fired = true;
  g_fired_changed.notify_all();
}

}  // namespace

int main() {
  REPEAT_PARMS bad{};
  bad.nRepeatType = REPEAT_INTERVAL;
  bad.nHours = 25;
  bad.nRepeatCount = 1;
  if (ValidateRepeatParms(bad) != 0) {
    std::puts("consumer: an interval of 25 hours passed the check");
    return 1;
  }

  CWakeminder alarm;
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME at;
  SystemTimeToFileTime(&now, &at);
  if (alarm.Arm(at, OnAlarm, 0) != 1) {
    std::puts("consumer: Arm refused a due one-shot alarm");
    return 2;
  }
  std::unique_lock lock(g_mutex);
  if (!g_fired_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_fired; })) {
    std::puts("consumer: the due alarm did not fire within 10 s");
    return 3;
  }
  std::puts("consumer: ok");
  return 0;
}
