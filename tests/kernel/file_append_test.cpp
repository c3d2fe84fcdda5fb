#include "platform/kernel/file_append.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The kernel takes UTF-8 paths on every system.
BOOL Append(const fs::path& path, const std::string& record) {
  const std::u8string utf8 = path.u8string();
  return platform::AppendToFile(reinterpret_cast<const char*>(utf8.c_str()), record.data(),
                                record.size());
}

const std::string kLine = "TUE 05/07/2024 14:05:09\t*** Alarm ***\r\n";

// "A 000042 AAAA…A\r\n": the writer, its sequence number and a run of its letter, 39 bytes.
std::string Record(char writer, int n) {
  char number[8];
  std::snprintf(number, sizeof number, "%06d", n);
  return std::string(1, writer) + ' ' + number + ' ' + std::string(28, writer) + "\r\n";
}

constexpr int kLinesEach = 5000;

// Appends writer's records 0 to kLinesEach - 1; 0 when all went in.
int AppendRecords(const fs::path& log, char writer) {
  for (int n = 0; n < kLinesEach; ++n) {
    if (Append(log, Record(writer, n)) != 1) {
      return 1;
    }
  }
  return 0;
}

// Every record of both writers whole, none lost, each writer's records in their order.
void ExpectBothWritersWhole(const fs::path& log) {
  const std::string content = ReadAll(log);
  ASSERT_EQ(content.size(), 2u * kLinesEach * 39);
  std::map<char, int> next{{'A', 0}, {'B', 0}};
  for (std::size_t at = 0; at < content.size(); at += 39) {
    const std::string line = content.substr(at, 39);
    const char writer = line[0];
    ASSERT_TRUE(next.count(writer)) << "damaged line at byte " << at << ": " << line;
    ASSERT_EQ(line, Record(writer, next[writer])) << "at byte " << at;
    ++next[writer];
  }
  EXPECT_EQ(next['A'], kLinesEach);
  EXPECT_EQ(next['B'], kLinesEach);
}

TEST(AppendToFileTest, KeepsExistingContentByteForByte) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  // No final line break, a NUL and high bytes: the append must not touch or normalise any of it.
  const std::string existing("first\r\nsecond\0\xff\xfe no end", 24);
  WriteAll(log, existing);
  ASSERT_EQ(Append(log, kLine), 1);
  ASSERT_EQ(Append(log, kLine), 1);
  EXPECT_EQ(ReadAll(log), existing + kLine + kLine);
}

TEST(AppendToFileTest, EmptyRecordCreatesTheFileAndWritesNothing) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  const std::string path = log.string();
  ASSERT_EQ(platform::AppendToFile(path.c_str(), nullptr, 0), 1);
  EXPECT_TRUE(fs::exists(log));
  EXPECT_EQ(fs::file_size(log), 0u);
}

TEST(AppendToFileTest, AUtf8PathNamesTheFileWithThoseCharacters) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / fs::path(u8"Wäckerzeit \u65e5\u8a18.log");
  ASSERT_EQ(Append(log, kLine), 1);
  EXPECT_EQ(ReadAll(log), kLine);
}

TEST(AppendToFileTest, DirectoryInThePlaceOfTheFileIsRefused) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  fs::create_directory(log);
  EXPECT_EQ(Append(log, kLine), 0);
  EXPECT_TRUE(fs::is_directory(log));
  EXPECT_TRUE(fs::is_empty(log));
}

TEST(AppendToFileTest, MissingDirectoryIsRefused) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "absent" / "Wakeminder.log";
  EXPECT_EQ(Append(log, kLine), 0);
  EXPECT_FALSE(fs::exists(log.parent_path()));
}

TEST(AppendToFileTest, NullArgumentsAreRefused) {
  EXPECT_EQ(platform::AppendToFile(nullptr, kLine.data(), kLine.size()), 0);
  TempDir dir("file_append_");
  const std::string log = (dir.path() / "Wakeminder.log").string();
  EXPECT_EQ(platform::AppendToFile(log.c_str(), nullptr, 1), 0);
  EXPECT_FALSE(fs::exists(log));
}

#if defined(_WIN32)

TEST(AppendToFileTest, TheNulDeviceIsSkipped) {
  EXPECT_EQ(platform::AppendToFile("NUL", kLine.data(), kLine.size()), 0);
}

TEST(AppendToFileTest, ReadOnlyFileGainsNothing) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  WriteAll(log, kLine);
  fs::permissions(log, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (std::ofstream(log, std::ios::binary | std::ios::app)) {
    fs::permissions(log, fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "this process writes through the read-only attribute (Wine started as root "
                    "maps it to file modes, which root ignores); run the tests as another user";
  }
  EXPECT_EQ(Append(log, kLine), 0);
  EXPECT_EQ(ReadAll(log), kLine);
  fs::permissions(log, fs::perms::owner_write, fs::perm_options::add);
}

// The second writer of the two-process test: the test binary started again with the log's path
// in this variable writes its records once the gate file appears, and exits before any test.
constexpr char kChildLogVariable[] = "WAKEMINDER_APPEND_CHILD_LOG";

const int kChildWriter = [] {
  if (const char* log = std::getenv(kChildLogVariable)) {
    const fs::path path = fs::u8path(log);
    const fs::path gate = path.string() + ".go";
    std::exit(testing_support::WaitUntil([&] { return fs::exists(gate); })
                  ? AppendRecords(path, 'B')
                  : 2);
  }
  return 0;
}();

TEST(AppendToFileTest, ConcurrentAppendsFromTwoProcessesNeverInterleave) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  ASSERT_EQ(Record('A', 1).size(), 39u);
  const std::string variable = std::string(kChildLogVariable) + "=" + log.string();
  ASSERT_EQ(::_putenv(variable.c_str()), 0);
  const intptr_t other = ::_spawnl(_P_NOWAIT, _pgmptr, _pgmptr, nullptr);
  ::_putenv((std::string(kChildLogVariable) + "=").c_str());
  ASSERT_NE(other, -1);
  // Open the gate for both writers at once.
  WriteAll(log.string() + ".go", "");
  const int ours = AppendRecords(log, 'A');
  int status = -1;
  ASSERT_EQ(::_cwait(&status, other, 0), other);
  ASSERT_EQ(ours, 0);
  ASSERT_EQ(status, 0);
  ExpectBothWritersWhole(log);
}

#else  // POSIX

// Sets the process's umask for the guard's lifetime.
class UmaskGuard {
 public:
  explicit UmaskGuard(mode_t mask) : saved_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(saved_); }
  UmaskGuard(const UmaskGuard&) = delete;
  UmaskGuard& operator=(const UmaskGuard&) = delete;

 private:
  mode_t saved_;
};

// Runs `body` in a child process and returns its exit status (or -1 if it did not exit).
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

TEST(AppendToFileTest, CreatesAMissingFileWithTheUsualPermissions) {
  TempDir dir("file_append_");
  UmaskGuard umask(022);
  const fs::path log = dir.path() / "Wakeminder.log";
  ASSERT_EQ(Append(log, kLine), 1);
  EXPECT_EQ(ReadAll(log), kLine);
  struct stat st {};
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(AppendToFileTest, ReadOnlyFileGainsNothing) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  WriteAll(log, kLine);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(log.c_str(), 0444);
  // Root writes through file modes, so the append runs as an unprivileged user when we are root.
  const int result = InChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      return 2;
    }
    return static_cast<int>(Append(log, kLine));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadAll(log), kLine);
}

TEST(AppendToFileTest, FullDeviceIsRefused) {
  if (::access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full";
  }
  EXPECT_EQ(Append("/dev/full", kLine), 0);
}

// A record that only partly fits on a full file system is taken back, so the log never ends in
// half a line. Needs a private mount namespace to mount a one-page tmpfs; skipped where the
// system does not allow one.
TEST(AppendToFileTest, ShortWriteOnAFullFileSystemLeavesNoPartialLine) {
  TempDir dir("file_append_");
  const fs::path mount_point = dir.path() / "small";
  fs::create_directory(mount_point);
  const fs::path log = mount_point / "Wakeminder.log";
  const long page = ::sysconf(_SC_PAGESIZE);
  // Room for 20 more bytes, so a 39-byte record is cut by the file system.
  const std::string existing(static_cast<std::size_t>(page) - 20, 'x');
  enum : int { kNoMount = 10, kSetupFailed, kNotCut, kResultWrong, kContentWrong, kRecovered };
  const int result = InChild([&]() -> int {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return kNoMount;
    }
    // Keep the mount out of the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mount_point.c_str(), "tmpfs", 0,
                ("size=" + std::to_string(page)).c_str()) != 0) {
      return kNoMount;
    }
    WriteAll(log, existing);
    if (ReadAll(log) != existing) {
      return kSetupFailed;
    }
    // The file system must really be full for a second page, or the test proves nothing.
    const fs::path probe = mount_point / "probe";
    const std::string two_pages(static_cast<std::size_t>(page) * 2, 'p');
    if (Append(probe, two_pages) != 0) {
      return kNotCut;
    }
    fs::remove(probe);
    if (Append(log, kLine) != 0) {
      return kResultWrong;
    }
    if (ReadAll(log) != existing) {
      return kContentWrong;
    }
    // Once space is back, whole records go in again.
    WriteAll(log, "");
    return Append(log, kLine) == 1 && ReadAll(log) == kLine ? kRecovered : kContentWrong;
  });
  if (result == kNoMount) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  const char* outcome[] = {"setup failed", "file system not full", "append not refused",
                           "content changed", "recovered"};
  EXPECT_EQ(result, kRecovered) << (result > kNoMount && result <= kRecovered
                                        ? outcome[result - kSetupFailed]
                                        : "child failed");
}

// Two processes append thousands of records each at the same time; every record must come out
// whole, none lost, each writer's records in their order.
TEST(AppendToFileTest, ConcurrentAppendsFromTwoProcessesNeverInterleave) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  ASSERT_EQ(Record('A', 1).size(), 39u);

  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  auto write_all = [&](char writer) {
    char go;
    if (::read(gate[0], &go, 1) != 1) {
      return 2;
    }
    return AppendRecords(log, writer);
  };
  const pid_t other = ::fork();
  if (other == 0) {
    ::_exit(write_all('B'));
  }
  ASSERT_GT(other, 0);
  // Open the gate for both writers at once.
  ASSERT_EQ(::write(gate[1], "gg", 2), 2);
  const int ours = write_all('A');
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  ::close(gate[0]);
  ::close(gate[1]);
  ASSERT_EQ(ours, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ExpectBothWritersWhole(log);
}

// What the log's name may point at besides a plain file. Only a regular file takes the record,
// through a symbolic link too; anything else is skipped at once, without waiting for a reader.
struct TargetCase {
  const char* name;
  // Makes `log` name the target in `dir`; returns the file whose content must then be `expected`
  // (empty path: nothing to read back).
  std::function<fs::path(const fs::path& dir, const fs::path& log)> make;
  BOOL result;
  std::string expected;
};
class AppendTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(AppendTargetTest, OnlyARegularFileTakesTheRecord) {
  const TargetCase& c = GetParam();
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  const fs::path readback = c.make(dir.path(), log);
  // In a child with an alarm clock, so that an append that blocks is reported, not waited out.
  const int result = InChild([&] {
    ::alarm(5);
    return static_cast<int>(Append(log, kLine));
  });
  ASSERT_NE(result, -1) << "the append blocked (or the child died)";
  EXPECT_EQ(result, c.result);
  if (!readback.empty()) {
    EXPECT_EQ(ReadAll(readback), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AppendTargetTest,
    testing::Values(
        TargetCase{"SymlinkToARegularFile",
                   [](const fs::path& dir, const fs::path& log) {
                     WriteAll(dir / "elsewhere.log", "kept\r\n");
                     fs::create_symlink(dir / "elsewhere.log", log);
                     return dir / "elsewhere.log";
                   },
                   1, "kept\r\n" + kLine},
        TargetCase{"FifoWithNoReader",
                   [](const fs::path&, const fs::path& log) {
                     EXPECT_EQ(::mkfifo(log.c_str(), 0644), 0);
                     return fs::path();
                   },
                   0, ""},
        TargetCase{"SymlinkToTheNullDevice",
                   [](const fs::path&, const fs::path& log) {
                     fs::create_symlink("/dev/null", log);
                     return fs::path();
                   },
                   0, ""},
        TargetCase{"DanglingSymlinkCreatesItsTarget",
                   [](const fs::path& dir, const fs::path& log) {
                     fs::create_symlink(dir / "created.log", log);
                     return dir / "created.log";
                   },
                   1, kLine}),
    testing_support::CaseName{});

TEST(AppendToFileTest, AFifoWithAReaderGetsNothingFromIt) {
  TempDir dir("file_append_");
  const fs::path log = dir.path() / "Wakeminder.log";
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
  const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Append(log, kLine), 0);
  char buffer[64];
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0) << "the record went into the FIFO";
  ::close(reader);
}

#endif

}  // namespace
