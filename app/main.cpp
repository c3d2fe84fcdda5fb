// The demo program: its one application object. The class library's start-up code
// (platform_ui_add_program) runs it.
#include "app/demo_app.h"

CDemoApp theApp;
