// The ends a session or a terminal asks for: SIGTERM (a logout, kill), SIGHUP (the terminal gone)
// and SIGINT (Ctrl+C) end the program as the close box of its main window does, after the messages
// already posted to that window (queued alarm notifications among them), and with every menu,
// drop-down and message box in front of it closed first. Before there is a window to close they
// end it at once with exit code 0. The program's executable takes them over first thing
// (signal_take_over.h); EndOnSignals hands them to the UI thread. UI thread only.
#pragma once

namespace platform::ui::detail {

// Once the Qt application exists: from here on a signal ends the program as the main window's
// close box does; with no main window to close, at once with exit code 0. Takes the signals over
// if nothing has yet (a program that links the class library itself, such as a test).
void EndOnSignals();

}  // namespace platform::ui::detail
