// Arms a repeating alarm with a callback receiver and prints each notification: the first alarm
// half a second from now, then three more 200 ms apart. The alarm then ends by itself and the
// program exits 0; it exits 1 if the four notifications do not all arrive within five seconds.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/repeat_parms.h"
#include "engine/wakeminder.h"
#include "platform/kernel/local_time.h"

namespace {

constexpr int kRepeats = 3;
constexpr int kNotifications = 1 + kRepeats;
constexpr DWORD kUserValue = 42;

// What the callback shares with main: it runs on the alarm's worker thread.
struct Receiver {
  std::mutex mutex;
  std::condition_variable arrived;
  int notifications = 0;  // guarded by mutex
};
Receiver receiver;

void PrintTime(const char* label, const FILETIME& ft) {
  SYSTEMTIME st;
  FileTimeToSystemTime(&ft, &st);
  std::printf("%s %02u:%02u:%02u.%03u", label, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

// The callback receiver: runs on the worker thread with none of the alarm's locks held.
void OnAlarm(CWakeminder* alarm, DWORD user) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME now_ft;
  SystemTimeToFileTime(&now, &now_ft);

  std::lock_guard lock(receiver.mutex);
  ++receiver.notifications;
  // DWORD is 32 bits everywhere, but `unsigned long` on Windows and `unsigned int` elsewhere.
  std::printf("notification %d of %d (user value %lu):", receiver.notifications, kNotifications,
              static_cast<unsigned long>(user));
  PrintTime(" due", alarm->GetAlarmTime());
  PrintTime(", fired", now_ft);
  std::printf("\n");
  std::fflush(stdout);
  receiver.arrived.notify_all();
}

}  // namespace

int main() {
  REPEAT_PARMS repeat{};
  repeat.nRepeatType = REPEAT_INTERVAL;
  repeat.nMilliseconds = 200;
  repeat.nRepeatCount = kRepeats;

  CWakeminder alarm;
  if (!alarm.SetRepeat(repeat)) {
    std::fprintf(stderr, "the repeat record was refused\n");
    return 1;
  }

  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME first;
  SystemTimeToFileTime(&now, &first);
  first = platform::FromTicks(platform::ToTicks(first) + 500 * platform::kTicksPerMillisecond);

  if (!alarm.Arm(first, OnAlarm, kUserValue)) {
    std::fprintf(stderr, "the alarm could not be armed\n");
    return 1;
  }
  PrintTime("armed for", first);
  std::printf(", every 200 ms, %d more times\n", kRepeats);
  std::fflush(stdout);

  {
    std::unique_lock lock(receiver.mutex);
    if (!receiver.arrived.wait_for(lock, std::chrono::seconds(5),
                                   [] { return receiver.notifications == kNotifications; })) {
      std::fprintf(stderr, "only %d of %d notifications arrived\n", receiver.notifications,
                   kNotifications);
      return 1;
    }
  }

  // The worker disarms the object as the last thing it does after the final notification.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (alarm.IsArmed() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (alarm.IsArmed()) {
    std::fprintf(stderr, "the alarm is still armed after its last repeat\n");
    return 1;
  }
  std::printf("the alarm has ended by itself\n");
  return 0;
}
