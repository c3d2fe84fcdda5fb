// The demo dialog's template and the program's resources, as data.
//
// `kDemoDialog` is the dialog template IDD_DEMO_DIALOG (102): caption, size and style in dialog
// units and its fifty controls in template order, which is also their z-order and tab order. The
// icon IDI_DEMO_APP (128) is the bytes of app/res/wakeminder.ico, built into the program.
// `RegisterDemoResources` hands both to the class library's resource registry; a dialog can be
// built from template 102 only after it has run.
//
//   RegisterDemoResources();
//   platform::ui::FindDialogResource(IDD_DEMO_DIALOG)->controls.size()   // 50
#pragma once

#include <cstddef>
#include <span>

#include "platform/ui/dialog_template.h"

extern const platform::ui::DialogTemplate kDemoDialog;

// The bytes of the application icon's .ico file (nine images: 16, 32 and 48 pixels in 16
// colours, 256 colours and 24-bit colour).
std::span<const std::byte> DemoIconFile();

// Registers template 102 and icon 128. Idempotent; call on the UI thread before building the
// dialog (the dialog's constructor does).
void RegisterDemoResources();
