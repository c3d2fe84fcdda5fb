// The program's executable: what the loader maps before its first code, and what it says when the
// dialog it loads (its module, in its place relative to the executable) is not there to load.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;     // the wait status
  std::string output;  // stdout and stderr together
};

// Runs `command` through the shell, its environment given before it ("VAR=value program").
Outcome RunShell(const std::string& command) {
  Outcome run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, got);
  }
  run.status = ::pclose(pipe);
  return run;
}

std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  quoted.append(path.string()).append("'");
  return quoted;
}

// A logout in the first milliseconds kills a program that has not yet run its own code; the Qt
// libraries alone keep the loader busy for milliseconds, so the executable must map none of them.
TEST(ProgramStartTest, TheExecutableMapsNoQtLibraryBeforeItsFirstCode) {
  const Outcome run = RunShell("LD_TRACE_LOADED_OBJECTS=1 " + Quoted(WAKEMINDER_PROGRAM));
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
  ASSERT_NE(run.output.find("libc.so"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("libQt"), std::string::npos) << run.output;
}

struct BrokenInstall {
  const char* name;
  // What lies where the module belongs: nothing (nullptr), or a copy of this file.
  const char* module_stand_in;
  const char* said;
};

void PrintTo(const BrokenInstall& c, std::ostream* os) {
  *os << c.name;
}

class BrokenInstallTest : public ::testing::TestWithParam<BrokenInstall> {};

// A copy of the executable whose module is missing, damaged or some other library: a clear refusal
// that names the file it looked for beside itself (never one found elsewhere), and exit code 1.
TEST_P(BrokenInstallTest, TheExecutableRefusesClearly) {
  const BrokenInstall& c = GetParam();
  const testing_support::TempDir scratch("wakeminder-start-");
  ASSERT_FALSE(scratch.path().empty());
  const fs::path program = WAKEMINDER_PROGRAM;
  const fs::path module = WAKEMINDER_PROGRAM_MODULE;
  const fs::path copy = scratch.path() / "bin" / program.filename();
  const fs::path module_copy =
      (copy.parent_path() / fs::relative(module, program.parent_path())).lexically_normal();
  fs::create_directories(copy.parent_path());
  fs::copy_file(program, copy);
  if (c.module_stand_in != nullptr) {
    fs::create_directories(module_copy.parent_path());
    fs::copy_file(c.module_stand_in, module_copy);
  }

  const Outcome run = RunShell("QT_QPA_PLATFORM=offscreen " + Quoted(copy));
  ASSERT_TRUE(WIFEXITED(run.status)) << c.name << ": " << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 1) << c.name << ": " << run.output;
  EXPECT_NE(run.output.find(c.said), std::string::npos) << c.name << ": " << run.output;
  const std::string looked_in = copy.parent_path().string().append("/../");
  EXPECT_NE(run.output.find(looked_in), std::string::npos)
      << c.name << ": the file is not named: " << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Installs, BrokenInstallTest,
    ::testing::Values(BrokenInstall{"ModuleMissing", nullptr, "cannot load the program"},
                      BrokenInstall{"ATextFileInItsPlace", WAKEMINDER_NOT_A_LIBRARY,
                                    "cannot load the program"},
                      BrokenInstall{"AnotherLibraryInItsPlace", WAKEMINDER_NOT_A_PROGRAM,
                                    "not a program module"}),
    testing_support::CaseName{});

}  // namespace
