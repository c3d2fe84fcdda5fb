// A program built with nothing but `pkg-config --cflags --libs wakeminder`, by g++ and the strict
// consumers of scripts/check-package.sh: a refused repeat record, then a one-shot alarm that is
// due and ends by itself.
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/repeat_parms.h"
#include "engine/wakeminder.h"

int main() {
  REPEAT_PARMS bad{};
  bad.nRepeatType = REPEAT_INTERVAL;
  bad.nHours = 25;
  bad.nRepeatCount = 1;
  CWakeminder alarm;
  if (ValidateRepeatParms(bad) != 0 || alarm.SetRepeat(bad) != 0) return 1;

  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME at;
  SystemTimeToFileTime(&now, &at);
  if (alarm.Arm(at, nullptr, 0) != 1) return 2;
  for (int i = 0; i < 500 && alarm.IsArmed(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (alarm.IsArmed()) return 3;  // a one-shot alarm that is due ends by itself
  std::puts("pkg-config consumer: ok");
  return 0;
}
