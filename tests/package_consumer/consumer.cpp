// TRUE and FALSE as a program may have defined them before it includes the package's headers;
// installed_headers.h, which the script writes beside this file, includes every installed one.
#define FALSE 0
#define TRUE 1
#include "installed_headers.h"

#include <cstdio>

namespace {
platform::Event fired;
void OnAlarm(CWakeminder*, DWORD user) {
  if (user == 7) {
    fired.Set();
  }
}
}  // namespace

int main() {
  CWakeminder alarm;
  if (alarm.Arm(platform::LocalNow(), OnAlarm, 7) != TRUE) return 1;
  if (!fired.WaitFor(std::chrono::seconds(10))) return 2;
  std::puts("consumer: fired");
  return 0;
}
