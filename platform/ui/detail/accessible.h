// What screen readers are told about the widgets of our own kinds that Qt cannot describe
// unaided: an up-down control is a spin button, and a radio button whose group the dialog runs
// (not Qt's auto-exclusion) is still a radio button with its checked state. Installed before the
// first such widget is built. UI thread only.
#pragma once

namespace platform::ui::detail {

// Installs the accessibility factory for those widgets; once per process, later calls do nothing.
void InstallAccessibleFactory();

}  // namespace platform::ui::detail
