// What the process holds right now, for tests that check nothing is left behind: threads, open
// descriptors (handles on Windows) and resident memory. On Linux read from /proc; on Windows asked
// of the system in process_stats_win.cpp, which keeps <windows.h> away from the tests.
#pragma once

#if defined(_WIN32)

namespace testing_support {

// Threads of this process.
int ThreadCount();
// Open handles of this process (Wine reports 0 for every process).
int DescriptorCount();
// Working set in kB, 0 when it cannot be read.
long ResidentKb();

}  // namespace testing_support

#else

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace testing_support {

inline int CountEntries(const char* directory) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
    ++count;
  }
  return count;
}

// Threads of this process.
inline int ThreadCount() {
  return CountEntries("/proc/self/task");
}

// Open file descriptors of this process (the one that lists them included).
inline int DescriptorCount() {
  return CountEntries("/proc/self/fd");
}

// Resident memory in kB, 0 when it cannot be read.
inline long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

}  // namespace testing_support

#endif
