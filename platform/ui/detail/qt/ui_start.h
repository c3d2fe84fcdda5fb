// The Qt backend's Qt application, for the parts that need one before the program's loop runs.
// UI thread only.
#pragma once

#include "platform/ui/detail/backend.h"

namespace platform::ui::detail {

// Creates the Qt application when the program has none yet (argv[0] the executable's name).
void EnsureUiStarted();

// True while CWinApp::Run runs the application's own event loop.
bool ApplicationLoopRunning();

}  // namespace platform::ui::detail
