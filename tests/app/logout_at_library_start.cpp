// Loaded ahead of the program's own libraries (LD_PRELOAD) by signal_end_test: a logout that comes
// while the libraries start up, before the Qt application, the program's static objects or main
// exist. The first library start-up code to run raises SIGTERM.
#include <csignal>

namespace {

[[gnu::constructor]] void LogoutWhileTheLibrariesStart() {
  std::raise(SIGTERM);
}

}  // namespace
