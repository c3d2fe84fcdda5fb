// The library's process-wide UI state: the Qt application, the depth of message dispatch and the
// application's run loop. UI thread only.
#pragma once

#include <string>

namespace platform::ui::detail {

// Creates the Qt application when the program has none yet (argv[0] the executable's name).
void EnsureUiStarted();

// The executable's file name without its directory ("demo" for /usr/bin/demo).
const std::string& ExecutableName();

// How many window messages are being handled right now, nested. While it is above 0 a window
// being destroyed keeps its widgets until the event loop turns, since a handler up the stack may
// still be inside one of them.
int& DispatchDepth();

class DispatchScope {
 public:
  DispatchScope() { ++DispatchDepth(); }
  ~DispatchScope() { --DispatchDepth(); }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

// True while CWinApp::Run runs the application's event loop.
bool& AppLoopRunning();

}  // namespace platform::ui::detail
