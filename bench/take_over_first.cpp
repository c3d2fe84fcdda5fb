// The yardstick for early_signal: the smallest program that takes SIGTERM before main (its first
// code) and ends with 0 on it. It links nothing but the C library.
#include <unistd.h>

#include <csignal>

namespace {

void EndWithZero(int) {
  ::_exit(0);
}

void TakeOver() {
  struct sigaction action {};
  action.sa_handler = EndWithZero;
  ::sigaction(SIGTERM, &action, nullptr);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const kTakeOverFirst)() = &TakeOver;

}  // namespace

int main() {
  ::pause();
  return 0;
}
