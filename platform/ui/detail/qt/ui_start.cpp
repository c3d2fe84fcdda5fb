#include "platform/ui/detail/qt/ui_start.h"

#include <unistd.h>

#include <QApplication>
#include <array>
#include <climits>
#include <cstring>

#include "platform/ui/detail/qt/end_signals.h"

namespace platform::ui::detail {
namespace {

// True while CWinApp::Run runs the application's event loop; UI thread only.
bool g_appLoopRunning = false;

}  // namespace

const std::string& ExecutableName() {
  static const std::string name = [] {
    std::array<char, PATH_MAX> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    std::string full = length > 0 ? std::string(path.data(), static_cast<std::size_t>(length))
                                  : std::string(program_invocation_name);
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
  }();
  return name;
}

void StartUi(int argc, char** argv, const char* appName) {
  if (QCoreApplication::instance() == nullptr) {
    // Qt keeps references to argc and argv for the application's life, which is the program's.
    static int count = 1;
    static std::string program = ExecutableName();
    static std::array<char*, 2> own{program.data(), nullptr};
    if (argc > 0 && argv != nullptr) {
      count = argc;
    }
    static QApplication* application =
        new QApplication(count, argc > 0 && argv != nullptr ? argv : own.data());
    (void)application;
  }
  // Closing a dialog must end only its modal loop; the application ends when its code says so.
  QApplication::setQuitOnLastWindowClosed(false);
  if (appName != nullptr) {
    QApplication::setApplicationName(QString::fromUtf8(appName));
  }
  // A program's start (not a test's): a logout or Ctrl+C ends it as its close box does.
  if (argc > 0) {
    EndOnSignals();
  }
}

void EnsureUiStarted() {
  StartUi(0, nullptr, nullptr);
}

void RunApplicationLoop() {
  g_appLoopRunning = true;
  QApplication::exec();
  g_appLoopRunning = false;
}

bool ApplicationLoopRunning() {
  return g_appLoopRunning;
}

void EndApplicationLoop() {
  if (g_appLoopRunning) {
    QCoreApplication::quit();
  }
}

}  // namespace platform::ui::detail
