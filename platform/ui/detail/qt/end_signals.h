// The ends a session or a terminal asks for: SIGTERM (a logout, kill), SIGHUP (the terminal gone)
// and SIGINT (Ctrl+C) end the program as the close box of its main window does, after the messages
// already posted to that window (queued alarm notifications among them). UI thread.
#pragma once

namespace platform::ui::detail {

// Installs the handlers once the Qt application exists. A signal the program was started with
// ignored (nohup) stays ignored. When a signal comes and there is no main window to close, the
// program ends by the signal's default action, as it would without these handlers.
void EndOnSignals();

}  // namespace platform::ui::detail
