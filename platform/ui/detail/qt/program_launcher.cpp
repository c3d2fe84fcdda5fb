// The executable of a program on the Qt backend (see program_module.h): takes the end signals
// over before anything else runs, then loads the program's module and runs it. Plain POSIX, no
// Qt and no C++ library, so that the loader has next to nothing to do before the first code.
//
// The module's place, relative to the executable's folder, comes from the build
// (PLATFORM_UI_PROGRAM_MODULE: "../lib/x86_64-linux-gnu/wakeminder/wakeminder.so" installed, and
// the same in the build tree), so that a moved or copied installation still finds its own module
// and never one from the working directory or a search path.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/ui/detail/program_module.h"
#include "platform/ui/detail/qt/signal_take_over.h"

#ifndef PLATFORM_UI_PROGRAM_MODULE
#error "the build names the program's module (PLATFORM_UI_PROGRAM_MODULE)"
#endif

namespace {

// The process's first code, run before any library starts: a logout that comes while the program
// starts ends it with 0 instead of killing it.
[[gnu::used, gnu::section(".preinit_array")]] void (*const kTakeOverFirst)() =
    &platform::ui::detail::TakeOverEndSignals;

// "<the executable's folder>/<PLATFORM_UI_PROGRAM_MODULE>" into `path`; false if it does not fit
// or the executable's own path cannot be read.
bool ModulePath(char (&path)[PATH_MAX]) {
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) {
    return false;
  }
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    return false;
  }
  const size_t folder = static_cast<size_t>(slash - path) + 1;
  const size_t tail = sizeof PLATFORM_UI_PROGRAM_MODULE;  // with its terminating NUL
  if (folder + tail > sizeof path) {
    return false;
  }
  std::memcpy(path + folder, PLATFORM_UI_PROGRAM_MODULE, tail);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* name = argc > 0 && argv[0] != nullptr ? argv[0] : "program";
  char path[PATH_MAX];
  if (!ModulePath(path)) {
    std::fprintf(
        stderr, "%s: cannot find its own folder (/proc/self/exe) to load the program from\n", name);
    return 1;
  }
  void* module = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "%s: cannot load the program: %s\n", name, ::dlerror());
    return 1;
  }
  auto* entry = reinterpret_cast<decltype(&PlatformUiProgramMain)>(
      ::dlsym(module, platform::ui::detail::kProgramMainName));
  if (entry == nullptr) {
    std::fprintf(stderr, "%s: not a program module: %s\n", name, ::dlerror());  // names the file
    return 1;
  }
  return entry(argc, argv);
}
