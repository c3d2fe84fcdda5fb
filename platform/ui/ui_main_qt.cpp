// The program's entry point on the Qt backend: the module's entry (detail/program_module.h), which
// the program's executable runs once it has taken the end signals over. The class library's
// start-up code runs the application object.
#include "platform/ui/detail/program_module.h"
#include "platform/ui/win_app.h"

extern "C" [[gnu::visibility("default")]] int PlatformUiProgramMain(int argc, char* argv[]) {
  return AfxWinMain(argc, argv);
}
