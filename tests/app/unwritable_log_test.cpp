// The alarm log where it cannot be written: a read-only file, a directory in its place, a full
// file system. As a desktop user, never as root.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/local_clock_guard.h"

namespace {

using app_test::ReadLog;
using app_test::RunUntil;
using app_test::Time;

class LogTest : public app_test::DemoDialogTest {
 protected:
  void Notify() {
    ASSERT_TRUE(::PostMessage(m_dlg.GetSafeHwnd(), WM_ALARM_NOTIFY,
                              reinterpret_cast<WPARAM>(&m_dlg.m_Alarm), 0));
  }
  testing_support::FrozenClock m_clock{Time(2024, 5, 7, 14, 5, 9, 400)};
};

// A log that cannot be written gains nothing and nobody is told; the beep and the refresh still
// happen.
struct UnwritableCase {
  const char* name;
  void (*make)();
};

// Names the case in test listings and failure messages.
const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFile",
     [] {
       std::ofstream("Wakeminder.log") << "kept\r\n";
       ::chmod("Wakeminder.log", 0444);
     }},
    {"Directory", [] { ::mkdir("Wakeminder.log", 0755); }},
    {"FullFileSystem", [] { std::filesystem::create_symlink("/dev/full", "Wakeminder.log"); }},
};

class UnwritableLogTest : public LogTest, public ::testing::WithParamInterface<UnwritableCase> {};

// Root writes to read-only files, so as root the handler runs as the unprivileged user "nobody"
// for the guard's lifetime (the scratch directory opened to it), as a desktop user would.
class UnprivilegedGuard {
 public:
  UnprivilegedGuard() {
    if (::geteuid() == 0) {
      ::chmod(".", 0777);
      m_dropped = ::seteuid(kNobody) == 0;
    }
  }
  ~UnprivilegedGuard() {
    if (m_dropped) {
      // The rest of the run needs root back; say so rather than go on as "nobody".
      EXPECT_EQ(::seteuid(0), 0) << "root could not be taken back";
    }
  }
  UnprivilegedGuard(const UnprivilegedGuard&) = delete;
  UnprivilegedGuard& operator=(const UnprivilegedGuard&) = delete;

  bool Holds() const { return ::geteuid() != 0; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool m_dropped = false;
};

TEST_P(UnwritableLogTest, IsSkippedInSilence) {
  GetParam().make();
  platform::ui::test::MessageBoxCloser boxes;
  // Typed but not read back: the refresh of the notification overwrites it.
  m_dlg.SetDlgItemText(IDC_COUNT, "42");
  {
    UnprivilegedGuard unprivileged;
    ASSERT_TRUE(unprivileged.Holds()) << "cannot leave root to test a read-only file";
    Notify();
    ASSERT_TRUE(RunUntil([&] { return m_beeps.Count() == 1; }));
  }
  EXPECT_EQ(Text(IDC_COUNT), "1");
  EXPECT_TRUE(boxes.Shown().empty());
  const auto status = std::filesystem::symlink_status("Wakeminder.log");
  if (std::filesystem::is_regular_file(status)) {
    EXPECT_EQ(ReadLog(), "kept\r\n");
  } else if (std::filesystem::is_directory(status)) {
    EXPECT_TRUE(std::filesystem::is_empty("Wakeminder.log"));
  }
}

INSTANTIATE_TEST_SUITE_P(Logs, UnwritableLogTest, ::testing::ValuesIn(kUnwritableCases),
                         testing_support::CaseName{});

}  // namespace
