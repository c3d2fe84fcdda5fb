#include "platform/ui/detail/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/kernel/window_message.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/qt/window.h"
#include "platform/ui/messages.h"

namespace platform::ui::detail {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kSignalCount = std::size(kSignals);

// What each signal did before the take-over, put back when the application ends; unset for one
// left ignored. Written before the handlers are installed and after they are removed.
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount] = {};
bool g_takenOver = false;

// The pipe's write end once the UI thread reads the other end, -1 before: the handler writes the
// signal's number there (a handler may do little more than write(2), so the work happens on the
// UI thread), or ends the program at once while nothing reads it.
std::atomic<int> g_wakeUi{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");
int g_pipe[2] = {-1, -1};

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

// Ends every loop nested inside the main window's: menus and drop-downs (popups), then message
// boxes and other modal windows in front of `main`, each as its Escape would (a box without a
// Cancel button gives its only answer). Bounded, since a window may refuse to go.
void EndNestedLoops(const QWidget* main) {
  for (int left = 64; left > 0; --left) {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (popup != nullptr) {
      popup->close();
    } else if (modal != nullptr && modal != main) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    } else {
      return;
    }
  }
}

void EndAsTheCloseBoxDoes() {
  Window* window = MainWindow();
  EndNestedLoops(window != nullptr ? window->widget() : nullptr);
  if (window != nullptr) {
    // Posted, not sent: what the window has queued already is handled first. A full queue
    // cannot wait: then the close comes now.
    if (::PostMessage(window->handle(), WM_CLOSE, 0, 0) == 0) {
      window->Send(WM_CLOSE, 0, 0);
    }
    return;
  }
  if (ApplicationLoopRunning()) {
    EndApplicationLoop();
    return;
  }
  // No window whose close would log anything: the program ends as before its window existed.
  std::fflush(nullptr);
  std::_Exit(0);
}

// Once the Qt application is gone nothing reads the pipe: the signals act as before again.
void Uninstall() {
  g_wakeUi.store(-1, std::memory_order_release);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (g_installed[i]) {
      ::sigaction(kSignals[i], &g_previous[i], nullptr);
      g_installed[i] = false;
    }
  }
  g_takenOver = false;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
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

void EndOnSignals() {
  if (qApp == nullptr || g_pipe[0] != -1 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  TakeOverEndSignals();
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1) {
      EndAsTheCloseBoxDoes();
    }
  });
  QObject::connect(notifier, &QObject::destroyed, &Uninstall);
  g_wakeUi.store(g_pipe[1], std::memory_order_release);
}

}  // namespace platform::ui::detail
