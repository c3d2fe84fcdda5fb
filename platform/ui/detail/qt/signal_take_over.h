// The ends a session or a terminal asks for (SIGTERM: a logout or kill; SIGHUP: the terminal gone;
// SIGINT: Ctrl+C), caught from the process's first instruction on. Plain POSIX, no Qt: the
// program's first stage (program_launcher.cpp), which starts before any Qt library is loaded,
// takes them over with the same code as the Qt backend does.
//
// While nothing reads them a caught signal ends the process at once with exit code 0; once the UI
// thread reads a pipe (HandEndSignalsTo) the handler only writes the signal's number there. A
// signal the process was started with ignored (nohup) stays ignored.
#pragma once

namespace platform::ui::detail {

// Installs the handlers, keeping what each signal did before. Async-signal-safe; a second call
// does nothing.
void TakeOverEndSignals();

// From now on a caught signal writes its number (one byte) to `fd`, a non-blocking pipe's write
// end, instead of ending the process. Takes the signals over first if that has not happened.
void HandEndSignalsTo(int fd);

// The signals do again what they did before the take-over: with nothing left to read the pipe,
// the program ends as before it started (in the first stage's process: at once with exit 0).
void GiveEndSignalsBack();

}  // namespace platform::ui::detail
