// The Qt backend's process-wide state: the Qt application and the application's run loop.
// UI thread only.
#pragma once

#include "platform/ui/detail/backend.h"

namespace platform::ui::detail {

// Creates the Qt application when the program has none yet (argv[0] the executable's name).
void EnsureUiStarted();

// True while CWinApp::Run runs the application's event loop.
bool& AppLoopRunning();

}  // namespace platform::ui::detail
