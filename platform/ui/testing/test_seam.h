// The seam through which tests drive and watch the class library's real widgets.
//
// Tests find the widget of a window or control to click it, type into it or read its geometry,
// close message boxes as a user would, and act once a modal dialog is running:
//
//   platform::ui::test::MessageBoxCloser closer;        // presses OK on every box shown
//   platform::ui::test::ModalDialogHook hook([](CDialog& dlg) {
//     QTest::mouseClick(platform::ui::test::ControlWidget(dlg, IDC_SET_ALARM), Qt::LeftButton);
//     dlg.EndDialog(IDCANCEL);
//   });
//   dlg.DoModal();
//   closer.Shown()[0].text   // "Error: ..."
//
// UI thread only. Nothing here bypasses a message table: clicks and keys on the widgets reach the
// tables exactly as a user's do. A test-only library (platform_ui_testing); the program never
// links it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

class QWidget;
class CWnd;
class CDialog;

namespace platform::ui::test {

// The widget of a window or control, nullptr while the window does not exist.
QWidget* WidgetOf(const CWnd& wnd);
// The widget of control `id` of `dialog`, nullptr if there is none.
QWidget* ControlWidget(const CWnd& dialog, int id);
// The widgets of every control of `dialog` in template order, statics without an identifier
// included; empty while the window does not exist.
std::vector<QWidget*> ControlWidgets(const CWnd& dialog);

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type;  // as given to AfxMessageBox
};

// While it exists, every message box is shown for real and, once its own event loop runs, closed
// by a click on its first button (OK for MB_OK), and recorded. Not nestable.
class MessageBoxCloser {
 public:
  MessageBoxCloser();
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  const std::vector<MessageBoxRecord>& Shown() const { return m_shown; }

 private:
  std::vector<MessageBoxRecord> m_shown;
};

// While it exists, `action` runs once for each modal dialog, inside its modal loop, after the
// dialog is shown. Not nestable.
class ModalDialogHook {
 public:
  explicit ModalDialogHook(std::function<void(CDialog&)> action);
  ~ModalDialogHook();
  ModalDialogHook(const ModalDialogHook&) = delete;
  ModalDialogHook& operator=(const ModalDialogHook&) = delete;
};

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

// Starts the UI (a Qt application) if it has not started yet, for tests that build dialogs
// without AfxWinMain. Reads QT_QPA_PLATFORM like any Qt program.
void EnsureUiStarted();

}  // namespace platform::ui::test
