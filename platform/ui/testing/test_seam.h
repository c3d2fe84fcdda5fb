// What tests see of the Qt backend's real widgets, beyond the input both backends take
// (platform/ui/testing/input.h, included here).
//
// Tests find the widget of a window or control to read its geometry or what a screen reader
// reads, and hear the library's announcements:
//
//   QWidget* button = platform::ui::test::ControlWidget(dlg, IDC_SET_ALARM);
//   button->geometry()   // where the template puts it, in pixels
//
// UI thread only. Nothing here bypasses a message table: clicks and keys on the widgets reach the
// tables exactly as a user's do. A test-only library (platform_ui_testing); the program never
// links it.
#pragma once

#include <vector>

#include "platform/ui/testing/input.h"
#include "platform/ui/ui_types.h"

class QWidget;
class CWnd;

namespace platform::ui::test {

// The widget of a window or control, nullptr while the window does not exist.
QWidget* WidgetOf(const CWnd& wnd);
// The widget of control `id` of `dialog`, nullptr if there is none.
QWidget* ControlWidget(const CWnd& dialog, int id);
// The widgets of every control of `dialog` in template order, statics without an identifier
// included; empty while the window does not exist.
std::vector<QWidget*> ControlWidgets(const CWnd& dialog);

// One announcement made to a screen reader.
struct AnnouncementRecord {
  int type;  // the Qt accessibility event (QAccessible::ValueChanged, NameChanged, ...)
  QWidget* widget;
  double value;  // the new value of a value change
};

// While it exists, records every announcement the library makes to a screen reader: each value
// change of a number, date or time control and each change of a status line. Not nestable.
//   platform::ui::test::AnnouncementRecorder heard;
//   ... press Up in an edit with an up-down ...
//   heard.Heard().back().value   // the new number
class AnnouncementRecorder {
 public:
  AnnouncementRecorder();
  ~AnnouncementRecorder();
  AnnouncementRecorder(const AnnouncementRecorder&) = delete;
  AnnouncementRecorder& operator=(const AnnouncementRecorder&) = delete;

  const std::vector<AnnouncementRecord>& Heard() const { return m_heard; }
  void Clear() { m_heard.clear(); }

 private:
  std::vector<AnnouncementRecord> m_heard;
};

}  // namespace platform::ui::test
