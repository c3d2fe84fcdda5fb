// A fresh directory for one test, removed with everything in it when the guard ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <stdlib.h>
#endif

namespace testing_support {

class TempDir {
 public:
  // Creates <system temp>/<prefix>XXXXXX; `path()` is empty when that fails.
  explicit TempDir(const std::string& prefix = "wakeminder_") {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#if defined(_WIN32)
    // No mkdtemp: try random names until one is created here (not found existing).
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
      const std::filesystem::path candidate = base / (prefix + std::to_string(random() % 1'000'000));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        m_path = candidate;
      }
    }
#else
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      m_path = pattern;
    }
#endif
  }
  ~TempDir() {
    if (!m_path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_path, ignored);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace testing_support
