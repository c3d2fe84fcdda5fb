// A fresh directory for one test, removed with everything in it when the guard ends; on request
// also the process's working directory for the guard's lifetime, for code that writes beside it
// (the dialog's log):
//
//   testing_support::TempDir scratch("wakeminder-app-", testing_support::WorkIn::kYes);
//   // std::filesystem::current_path() == scratch.path() until `scratch` ends
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <stdlib.h>
#endif

namespace testing_support {

// Whether the new directory is the working directory while the guard lives.
enum class WorkIn { kNo, kYes };

class TempDir {
 public:
  // Creates <system temp>/<prefix>XXXXXX and, with WorkIn::kYes, changes into it; `path()` is
  // empty (and the working directory unchanged) when that fails.
  explicit TempDir(const std::string& prefix = "wakeminder_", WorkIn work_in = WorkIn::kNo) {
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
    if (work_in == WorkIn::kYes && !m_path.empty()) {
      std::error_code error;
      m_previous = std::filesystem::current_path(error);
      std::filesystem::current_path(m_path, error);
    }
  }
  ~TempDir() {
    if (m_path.empty()) {
      return;
    }
    std::error_code ignored;
    if (!m_previous.empty()) {
      std::filesystem::current_path(m_previous, ignored);
    }
    // A test may have taken its own rights away to make the directory unwritable.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_previous;  // the working directory to go back to; empty for none
};

}  // namespace testing_support
