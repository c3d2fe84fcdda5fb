#include "platform/ui/detail/qt/signal_take_over.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

namespace platform::ui::detail {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kSignalCount = std::size(kSignals);

// What each signal did before the take-over, put back by GiveEndSignalsBack; unset for one left
// ignored. Written before the handlers are installed and after they are removed.
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount] = {};
bool g_takenOver = false;

// The pipe's write end once the UI thread reads the other end, -1 before and after.
std::atomic<int> g_wakeUi{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

// A handler may do little more than write(2): the work happens on the UI thread.
void OnSignal(int signo) {
  const int saved = errno;
  const int wake = g_wakeUi.load(std::memory_order_acquire);
  if (wake < 0) {
    ::_exit(0);  // no window yet, nothing queued: ending now is all that closing would do
  }
  const auto number = static_cast<unsigned char>(signo);
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t written = ::write(wake, &number, 1);
  errno = saved;
}

}  // namespace

void TakeOverEndSignals() {
  if (g_takenOver) {
    return;
  }
  g_takenOver = true;
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0 ||
        g_previous[i].sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void HandEndSignalsTo(int fd) {
  TakeOverEndSignals();
  g_wakeUi.store(fd, std::memory_order_release);
}

void GiveEndSignalsBack() {
  g_wakeUi.store(-1, std::memory_order_release);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (g_installed[i]) {
      ::sigaction(kSignals[i], &g_previous[i], nullptr);
      g_installed[i] = false;
    }
  }
  g_takenOver = false;
}

}  // namespace platform::ui::detail
