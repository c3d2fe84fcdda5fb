// The bar for a signal that comes soon after the program starts: a program linked against the
// program's libraries (none of whose code it runs) that takes SIGTERM over before any of them
// starts, as early as code of a program can, and ends with 0 when it comes. Without one it waits
// ten seconds and exits with 1.
#include <unistd.h>

#include <csignal>

namespace {

void EndAtOnce(int) {
  ::_exit(0);
}

void TakeOver() {
  struct sigaction action {};
  action.sa_handler = EndAtOnce;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const kTakeOverFirst)() = &TakeOver;

}  // namespace

int main() {
  ::sleep(10);
  return 1;
}
