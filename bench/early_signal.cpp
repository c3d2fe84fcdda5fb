// A logout that comes in the first milliseconds of a program: starts each program given, sends it
// SIGTERM a fixed delay after the start (busy-waiting on the monotonic clock, so that the delay is
// exact to a few microseconds) and counts the runs that end with exit code 0 rather than killed by
// the signal. The programs take turns, run after run, so that a busy moment of the machine falls
// on all of them alike. A benchmark, run by hand; it measures and never passes or fails.
//   early_signal [--runs N] [--delay-us D] program...
//   early_signal --delay-us 5000 build/release/bench/take_over_first build/release/app/wakeminder
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Tally {
  const char* program;
  int zero = 0;
  int killed = 0;
  int other = 0;
};

// One run of `program`: SIGTERM `delay` after the spawn, then its wait status.
int RunOnce(const char* program, std::chrono::microseconds delay) {
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    return -1;
  }
  while (std::chrono::steady_clock::now() - start < delay) {
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  int runs = 30;
  long delay_us = 5000;
  std::vector<Tally> tallies;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--delay-us") == 0 && i + 1 < argc) {
      delay_us = std::atol(argv[++i]);
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "usage: early_signal [--runs N] [--delay-us D] program...\n");
      return 2;
    } else {
      tallies.push_back(Tally{argv[i]});
    }
  }
  if (tallies.empty() || runs <= 0 || delay_us < 0) {
    std::fprintf(stderr, "usage: early_signal [--runs N] [--delay-us D] program...\n");
    return 2;
  }
  for (int run = 0; run < runs; ++run) {
    for (Tally& tally : tallies) {
      const int status = RunOnce(tally.program, std::chrono::microseconds(delay_us));
      if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        ++tally.zero;
      } else if (status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) {
        ++tally.killed;
      } else {
        ++tally.other;
      }
    }
  }
  std::printf("SIGTERM %ld us after the start, %d runs each\n", delay_us, runs);
  for (const Tally& tally : tallies) {
    std::printf("  exit 0: %2d/%d  killed: %2d  other: %2d  %s\n", tally.zero, runs, tally.killed,
                tally.other, tally.program);
  }
  return 0;
}
