// The Windows backend's process-wide state: the common controls and the application's loop.
#include "platform/ui/detail/win/window.h"

#include <commctrl.h>

namespace platform::ui::detail {
namespace {

bool g_loopRunning = false;  // UI thread only

}  // namespace

void StartUi(int, char**, const char*) {
  // The static runs this registration on the first call only; later calls do nothing.
  static const bool started = [] {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)started;
}

const std::string& ExecutableName() {
  static const std::string name = [] {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      // A result equal to the buffer size means the path was cut, so the buffer doubles (260, then
      // 520) and the call repeats. A shorter result is the whole path; a failure gives 0 and so an
      // empty name.
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind(L'.');
    // Only a final .exe goes, in any letter case: Clock.EXE becomes Clock, while Clock.v2 stays
    // whole.
    if (dot != std::wstring::npos && ::lstrcmpiW(file.c_str() + dot, L".exe") == 0) {
      file.resize(dot);
    }
    return Utf8(file);
  }();
  return name;
}

int TakeMessage(MSG& msg, bool wait) {
  // Waiting input, then a due timer, then painting: each comes only when due, so none starves
  // the posted messages behind them.
  if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT) ||
      ::PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) ||
      ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    return msg.message == WM_QUIT ? 0 : 1;
  }
  if (wait) {
    // GetMessageW gives 0 for WM_QUIT and -1 on failure, so either one ends a loop that tests for
    // a result above 0.
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    return got > 0 ? 1 : got == 0 ? 0 : -1;
  }
  if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    return msg.message == WM_QUIT ? 0 : 1;
  }
  return -1;
}

void RunApplicationLoop() {
  g_loopRunning = true;
  MSG msg;
  while (TakeMessage(msg, true) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  g_loopRunning = false;
}

void EndApplicationLoop() {
  // With no loop to take it, a posted quit would stay pending and end the next loop that reads
  // this thread's queue.
  if (g_loopRunning) {
    ::PostQuitMessage(0);
  }
}

}  // namespace platform::ui::detail
