// Registers the program's dialog template and icon with the class library, which looks them up by
// number when a dialog is built or an icon loaded. Registering again replaces the entries with the
// same data.
#include "app/demo_template.h"
#include "app/resource.h"

void RegisterDemoResources() {
  platform::ui::RegisterDialogResource(IDD_DEMO_DIALOG, kDemoDialog);
  platform::ui::RegisterIconResource(IDI_DEMO_APP, DemoIconFile());
}
