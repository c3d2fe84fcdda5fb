// A logout (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) ends the program as its close box does: the
// alarms whose notifications were queued are logged, every loop nested in the dialog's (the
// calendar's menu of months) ends, the worker is joined and the exit code is 0; from the start of
// the process on, before the dialog exists, it ends at once with 0. The program runs in a child
// process: signal_child.cpp, made ready for the signal, or the program itself.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/app_test_support.h"
#include "tests/support/wait_until.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The child's stdout up to its first newline, or what came before `bound` ran out or it closed.
std::string ReadLine(int fd, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::string line;
  char c = 0;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
        ::read(fd, &c, 1) != 1 || c == '\n') {
      return line;
    }
    line += c;
  }
}

// The child `program` (the signal child unless said) with `argument` if one is given and this
// process's environment after `environment`, started with the three signals at their default
// action, whatever this process has, except `ignored`, which it starts with ignored (as nohup
// starts a program).
class Child {
 public:
  explicit Child(int ignored = 0, const char* program = WAKEMINDER_SIGNAL_CHILD,
                 const char* argument = nullptr, const std::vector<std::string>& environment = {}) {
    int in[2];
    int out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
      if (signo != ignored) {
        sigaddset(&defaults, signo);
      }
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // An ignored signal stays ignored across exec.
    struct sigaction ignore {};
    struct sigaction kept {};
    ignore.sa_handler = SIG_IGN;
    if (ignored != 0) {
      ::sigaction(ignored, &ignore, &kept);
    }
    std::array<char*, 3> argv{const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable != nullptr; ++variable) {
      variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
      envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&m_pid, argv[0], &files, &attributes, argv.data(), envp.data()), 0);
    if (ignored != 0) {
      ::sigaction(ignored, &kept, nullptr);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
  }
  ~Child() {
    if (m_pid > 0 && !Ended(0s)) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &m_status, 0);
    }
    ::close(m_in);
    ::close(m_out);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return m_pid; }
  std::string ReadLine() { return ::ReadLine(m_out, 30s); }
  void WriteLine() { EXPECT_EQ(::write(m_in, "\n", 1), 1); }
  // Whether the child has ended within `bound`; its wait status is then status().
  bool Ended(std::chrono::nanoseconds bound) {
    if (m_ended) {
      return true;
    }
    m_ended = testing_support::WaitUntil(
        [&] { return ::waitpid(m_pid, &m_status, WNOHANG) == m_pid; }, bound);
    return m_ended;
  }
  int status() const { return m_status; }

 private:
  pid_t m_pid = -1;
  int m_in = -1;
  int m_out = -1;
  int m_status = 0;
  bool m_ended = false;
};

struct SignalCase {
  int signo;
  const char* name;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class SignalEndTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEndTest, EndsAsTheCloseBoxDoesWithEveryQueuedAlarmLogged) {
  const SignalCase& c = GetParam();
  app_test::ScratchDirectory scratch;  // the child writes its log here
  Child child;
  ASSERT_GT(child.pid(), 0);
  ASSERT_EQ(child.ReadLine(), "ready");
  ASSERT_EQ(::kill(child.pid(), c.signo), 0);
  child.WriteLine();

  ASSERT_TRUE(child.Ended(30s)) << c.name << " did not end the program";
  ASSERT_TRUE(WIFEXITED(child.status()))
      << c.name << " killed the program (signal " << WTERMSIG(child.status()) << ")";
  EXPECT_EQ(WEXITSTATUS(child.status()), 0) << c.name;
  const std::vector<std::string> lines = app_test::LogLines();
  EXPECT_EQ(lines.size(), 6U) << c.name << ": the queued alarms were not all logged";
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("*** Alarm ***"), std::string::npos) << line;
  }
}

// The signal masks of the child's /proc status line `field` ("SigIgn", "SigCgt").
unsigned long long SignalMask(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    }
  }
  return 0;
}

bool Has(unsigned long long mask, int signo) {
  return (mask >> (signo - 1) & 1U) != 0;
}

TEST(SignalIgnoredTest, ASignalTheProgramStartsWithIgnoredStaysIgnored) {
  app_test::ScratchDirectory scratch;
  Child child(SIGHUP);  // nohup
  ASSERT_GT(child.pid(), 0);
  ASSERT_EQ(child.ReadLine(), "ready");
  EXPECT_TRUE(Has(SignalMask(child.pid(), "SigIgn"), SIGHUP));
  EXPECT_TRUE(Has(SignalMask(child.pid(), "SigCgt"), SIGTERM));
  EXPECT_TRUE(Has(SignalMask(child.pid(), "SigCgt"), SIGINT));
  ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
  child.WriteLine();
  ASSERT_TRUE(child.Ended(30s));
  EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0);
}

TEST(SignalNestedLoopTest, ASignalWithTheMonthMenuOpenEndsItsLoopAndThenTheProgram) {
  app_test::ScratchDirectory scratch;
  Child child(0, WAKEMINDER_SIGNAL_CHILD, "month-menu");
  ASSERT_GT(child.pid(), 0);
  ASSERT_EQ(child.ReadLine(), "ready");
  ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
  ASSERT_TRUE(child.Ended(5s)) << "the menu's loop held the program after SIGTERM";
  ASSERT_TRUE(WIFEXITED(child.status())) << "killed by signal " << WTERMSIG(child.status());
  EXPECT_EQ(WEXITSTATUS(child.status()), 0);
}

// A logout while the program's libraries start: the first library start-up code to run raises
// SIGTERM, long before the Qt application exists. No dialog, nothing to log: the program ends at
// once with 0, as closing it would.
TEST(SignalAtTheStartTest, ASignalWhileTheLibrariesStartEndsTheProgramWithZero) {
  app_test::ScratchDirectory scratch;
  const std::vector<std::string> environment = {
      "LD_PRELOAD=" WAKEMINDER_LOGOUT_AT_LIBRARY_START,
      // The sanitizer's runtime then is not the first library loaded, which it lets pass.
      "ASAN_OPTIONS=verify_asan_link_order=0"};
  Child child(0, WAKEMINDER_PROGRAM, nullptr, environment);
  ASSERT_GT(child.pid(), 0);
  ASSERT_TRUE(child.Ended(30s)) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(child.status()))
      << "killed by signal " << WTERMSIG(child.status()) << " during its start-up";
  EXPECT_EQ(WEXITSTATUS(child.status()), 0);
  EXPECT_TRUE(app_test::LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndTest,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"},
                                           SignalCase{SIGINT, "SIGINT"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
