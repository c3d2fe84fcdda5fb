// Times a program's start on an X server: from starting it to its first top-level window being
// mapped, and to that window's first paint (the first damage the X server reports on it), then
// ends the program with SIGTERM. A benchmark tool, run by bench/qt_start.sh for the program and
// for its bare anchor alike; it measures and never passes or fails.
//
//   first_paint <program> [arguments...]     prints "map-ms paint-ms", or fails with a message
//
// The damage extension's library is opened at run time, so that the benchmarks need no more
// development files than the program does.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

// From the damage extension's protocol: the report level and the notify event's number.
constexpr int kDamageReportNonEmpty = 3;
constexpr int kDamageNotify = 0;

using DamageQuery = Bool (*)(Display*, int*, int*);
using DamageCreate = XID (*)(Display*, Drawable, int);

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Fail(const char* why, pid_t child) {
  std::fprintf(stderr, "first_paint: %s\n", why);
  if (child > 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s program [arguments...]\n", argv[0]);
    return 2;
  }
  void* library = ::dlopen("libXdamage.so.1", RTLD_NOW);
  if (library == nullptr) {
    return Fail("no libXdamage.so.1", 0);
  }
  const auto query = reinterpret_cast<DamageQuery>(::dlsym(library, "XDamageQueryExtension"));
  const auto create = reinterpret_cast<DamageCreate>(::dlsym(library, "XDamageCreate"));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return Fail("cannot open the display", 0);
  }
  int damage_event = 0;
  int damage_error = 0;
  if (query == nullptr || create == nullptr || !query(display, &damage_event, &damage_error)) {
    return Fail("the X server has no damage extension", 0);
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execvp(argv[1], argv + 1);
    ::_exit(127);
  }
  if (child < 0) {
    return Fail("cannot start the program", 0);
  }
  // Every top-level window the program makes is watched from its creation, before it can paint.
  std::set<Window> watched;
  double map_ms = -1;
  double paint_ms = -1;
  const Clock::time_point deadline = start + std::chrono::seconds(30);
  while (paint_ms < 0 || map_ms < 0) {
    if (Clock::now() > deadline) {
      return Fail("no window mapped and painted within 30 s", child);
    }
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      ::poll(&fd, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      watched.insert(event.xcreatewindow.window);
      create(display, event.xcreatewindow.window, kDamageReportNonEmpty);
    } else if (event.type == MapNotify && watched.count(event.xmap.window) != 0 && map_ms < 0) {
      map_ms = MsSince(start);
    } else if (event.type == damage_event + kDamageNotify && map_ms >= 0 && paint_ms < 0) {
      paint_ms = MsSince(start);
    }
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::printf("%.2f %.2f\n", map_ms, paint_ms);
  XCloseDisplay(display);
  return 0;
}
