// The demo program: its one application object. The class library's start-up code (linked from
// platform_ui_main) runs it.
#include "app/demo_app.h"

CDemoApp theApp;
