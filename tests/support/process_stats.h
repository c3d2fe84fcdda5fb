// What the process holds right now, read from /proc, for tests that check nothing is left behind.
#pragma once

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
