// A program on the Qt backend starts in two stages, so that the ends a session asks for are caught
// from its first instruction on: the executable itself (qt/program_launcher.cpp) links no Qt and
// reaches its first code as soon as any small program does; it takes the end signals over, then
// loads the program proper (its dialog, the class library and Qt) from a module installed at a
// fixed place beside it, and runs its entry. The Qt libraries alone need milliseconds to be mapped
// and bound by the loader, a time in which a signal would otherwise kill the program.
#pragma once

// The module's entry: runs the program as its main would and returns its exit code. The module
// exports it and nothing else.
extern "C" int PlatformUiProgramMain(int argc, char* argv[]);

namespace platform::ui::detail {

inline constexpr char kProgramMainName[] = "PlatformUiProgramMain";

}  // namespace platform::ui::detail
