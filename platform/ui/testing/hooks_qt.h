// What the test library's watchers set to act at the Qt backend's hooks (detail/qt/hooks.h).
//
// hooks_qt.cpp defines the backend's hooks over these, and CMake links it as objects into every
// executable that links the test library, so that its definitions replace the library's
// do-nothing ones. Each is empty until a watcher sets it and empty again once the watcher goes:
//
//   platform::ui::test::MessageBoxAction() = [](auto&, auto&, UINT) { return true; };
//   AfxMessageBox("x");                        // closed at once with its first button
//   platform::ui::test::MessageBoxAction() = nullptr;
//
// Internal to the test library; UI thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/ui_types.h"

class CDialog;
class QWidget;

namespace platform::ui::test {

// Runs once for each modal dialog, inside its modal loop, after the dialog shows.
std::function<void(CDialog&)>& ModalLoopAction();

// Gets each message box's text, caption and type inside the box's own loop; returning true closes
// the box with its first button.
std::function<bool(const std::string& text, const std::string& caption, UINT type)>&
MessageBoxAction();

// Hears each announcement made to a screen reader: the Qt accessibility event type, the widget
// and, for a value, the new value.
std::function<void(int type, QWidget* widget, double value)>& AnnouncementAction();

}  // namespace platform::ui::test
