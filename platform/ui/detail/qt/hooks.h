// Three points where code outside the library may act inside a running dialog: once inside each
// modal loop, after the dialog shows, at each message box, once it shows, and at each
// announcement the library makes to a screen reader. All are empty unless something outside sets
// them (the test library does); UI thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/ui_types.h"

class CDialog;
class QWidget;

namespace platform::ui::detail {

// Runs once for each modal dialog, inside its modal loop.
std::function<void(CDialog&)>& ModalLoopHook();

// Gets each message box's text, caption and type (as given to AfxMessageBox) inside the box's own
// loop; returning true closes the box with its first button.
std::function<bool(const std::string& text, const std::string& caption, UINT type)>&
MessageBoxHook();

// Sees each announcement the library makes to a screen reader (a value or a status line that
// changed): the Qt accessibility event type, the widget and, for a value, the new value. The
// announcement goes to the screen reader as well.
std::function<void(int type, QWidget* widget, double value)>& AnnouncementHook();

}  // namespace platform::ui::detail
