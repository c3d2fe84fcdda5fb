// The Windows forms of process_stats.h, over the tool-help snapshot and the process queries.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include "tests/support/process_stats.h"

namespace testing_support {

// Each call asks the system afresh and keeps nothing in between, so a test can compare figures
// taken before and after. A failed query gives -1 for threads and handles but 0 for memory.
int ThreadCount() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return -1;
  }
  // A thread snapshot covers the whole system whatever process id it is given, so each entry's
  // owner is compared with this one.
  const DWORD self = ::GetCurrentProcessId();
  int count = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is set first.
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more;
       more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == self) {
      ++count;
    }
    entry.dwSize = sizeof entry;
  }
  ::CloseHandle(snapshot);
  return count;
}

int DescriptorCount() {
  DWORD handles = 0;
  return ::GetProcessHandleCount(::GetCurrentProcess(), &handles) ? static_cast<int>(handles) : -1;
}

long ResidentKb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) {
    return 0;
  }
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace testing_support
