// The program's entry point: the class library's start-up code runs the application object.
#include "platform/ui/detail/backend.h"
#include "platform/ui/win_app.h"

#if defined(__ELF__)
// The process's first code, run before any library starts (the Qt libraries' own start-up and the
// program's static objects included): a logout that comes during the start-up ends the program
// with 0 instead of killing it.
[[gnu::used, gnu::section(".preinit_array")]] static void (*const kTakeOverFirst)() =
    &platform::ui::detail::TakeOverEndSignals;
#endif

int main(int argc, char* argv[]) {
  platform::ui::detail::TakeOverEndSignals();  // where nothing ran before main
  return AfxWinMain(argc, argv);
}
