// Registers the program's resources with the class library, as a resource script would link them
// into the program. Registering again replaces the entries with the same data.
#include "app/demo_template.h"
#include "app/resource.h"

void RegisterDemoResources() {
  platform::ui::RegisterDialogResource(IDD_DEMO_DIALOG, kDemoDialog);
  platform::ui::RegisterIconResource(IDI_DEMO_APP, DemoIconFile());
}
