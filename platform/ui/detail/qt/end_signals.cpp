#include "platform/ui/detail/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

#include "platform/kernel/window_message.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/qt/window.h"
#include "platform/ui/messages.h"

namespace platform::ui::detail {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kSignalCount = std::size(kSignals);

// What each signal did before, put back when the application ends; unset for one left ignored.
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount] = {};

// The handler writes the signal's number here; the UI thread reads it from the other end. A
// handler may do little more than write(2), so the work happens on the UI thread.
int g_pipe[2] = {-1, -1};

void OnSignal(int signo) {
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signo);
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
  errno = saved;
}

void EndAsTheCloseBoxDoes(int signo) {
  Window* window = MainWindow();
  if (window != nullptr) {
    // A message box in front of the window would hold its end until someone answers it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window->widget()) {
      modal->close();
    }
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
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

// Once the Qt application is gone nothing reads the pipe: the signals act as before again.
void Uninstall() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (g_installed[i]) {
      ::sigaction(kSignals[i], &g_previous[i], nullptr);
      g_installed[i] = false;
    }
  }
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace

void EndOnSignals() {
  if (qApp == nullptr || g_pipe[0] != -1 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1) {
      EndAsTheCloseBoxDoes(number);
    }
  });
  QObject::connect(notifier, &QObject::destroyed, &Uninstall);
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

}  // namespace platform::ui::detail
