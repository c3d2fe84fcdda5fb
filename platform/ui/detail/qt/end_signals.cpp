#include "platform/ui/detail/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/window_message.h"
#include "platform/ui/detail/qt/signal_take_over.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/qt/window.h"
#include "platform/ui/messages.h"

namespace platform::ui::detail {
namespace {

// The pipe the signal handler writes to and the UI thread reads; -1 while there is none.
int g_pipe[2] = {-1, -1};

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
  GiveEndSignalsBack();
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
      EndAsTheCloseBoxDoes();
    }
  });
  QObject::connect(notifier, &QObject::destroyed, &Uninstall);
  HandEndSignalsTo(g_pipe[1]);
}

}  // namespace platform::ui::detail
