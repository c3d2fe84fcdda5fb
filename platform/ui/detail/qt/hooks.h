// Three points where a test build may act inside a running dialog: once inside each modal loop,
// after the dialog shows; at each message box, once it shows; and at each announcement the
// library makes to a screen reader.
//
// The library defines them as doing nothing (hooks.cpp, an archive member of its own). The test
// library (platform_ui_testing) links its own definitions of all of them as objects into every
// executable that uses it, and they replace that member at link time, so the library a program
// links carries no test state at all. UI thread only.
//
//   // in the test library's own source file:
//   bool platform::ui::detail::WatchesMessageBoxes() { return g_closer != nullptr; }
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

class CDialog;
class QWidget;

namespace platform::ui::detail {

// Whether OnModalLoop is to run inside the modal loop of the dialog that starts one now.
bool WatchesModalLoops();
// Runs once for each modal dialog, inside its modal loop, while WatchesModalLoops holds.
void OnModalLoop(CDialog& dialog);

// Whether OnMessageBox is to see the message box that shows now.
bool WatchesMessageBoxes();
// Gets a message box's text, caption and type (as given to AfxMessageBox) inside the box's own
// loop; returning true closes the box with its first button.
bool OnMessageBox(const std::string& text, const std::string& caption, UINT type);

// Sees each announcement the library makes to a screen reader (a value or a status line that
// changed): the Qt accessibility event type, the widget and, for a value, the new value. The
// announcement goes to the screen reader as well.
void OnAnnouncement(int type, QWidget* widget, double value);

}  // namespace platform::ui::detail
