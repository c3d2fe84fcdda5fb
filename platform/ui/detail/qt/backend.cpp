// The backend interface over the Qt windows: each call goes to the Window or DialogWindow that
// holds the widget.
#include <QWidget>

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/window.h"

namespace platform::ui::detail {
namespace {

// The cast is unchecked: the window passed must really be a DialogWindow. The dialog functions
// below all come through here, so handing one of them a control's window is undefined behaviour,
// not an error that gets reported.
DialogWindow& AsDialog(Window& window) {
  return static_cast<DialogWindow&>(window);
}
const DialogWindow& AsDialog(const Window& window) {
  return static_cast<const DialogWindow&>(window);
}

}  // namespace

WndBinding& BindingOf(Window& window) {
  return window.binding();
}

const WndBinding& BindingOf(const Window& window) {
  return window.binding();
}

LRESULT SendToWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  return window.Send(message, wParam, lParam);
}

LRESULT DefaultHandling(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  return window.DefaultProc(message, wParam, lParam);
}

int ControlIdOf(const Window& window) {
  return window.id();
}

// The text leaves Qt as UTF-8, the encoding in which the template's captions come in through
// FromUtf8.
std::string TextOf(const Window& window) {
  return window.Text().toUtf8().toStdString();
}

bool IsEnabled(const Window& window) {
  return window.IsEnabled();
}

void SetEnabled(Window& window, bool enabled) {
  window.SetEnabled(enabled);
}

DWORD StyleOf(const Window& window) {
  return window.style();
}

DWORD ExStyleOf(const Window& window) {
  return window.exStyle();
}

void SetStyleOf(Window& window, DWORD style) {
  window.SetStyle(style);
}

void SetExStyleOf(Window& window, DWORD exStyle) {
  window.SetExStyle(exStyle);
}

// The CFont is kept only while the window has a font handle; without one null is stored, so the
// handle has to be set before this call.
void RememberFont(Window& window, CFont* font) {
  window.SetFontMember(window.fontHandle() != nullptr ? font : nullptr);
}

// The handle is checked again here, so a CFont stored earlier is not handed out once the window's
// font handle is null.
CFont* RememberedFont(const Window& window) {
  return window.fontHandle() != nullptr ? window.fontMember() : nullptr;
}

std::uintptr_t StartTimer(Window& window, std::uintptr_t id, UINT elapseMs) {
  return window.SetTimer(id, elapseMs);
}

BOOL StopTimer(Window& window, std::uintptr_t id) {
  return window.KillTimer(id);
}

// A null parent builds a dialog without a parent widget. The smart pointer gives up the window
// here, so nothing in this function deletes it, and dropping the result would leave the window to
// whatever the CDialog holds.
Window* BuildDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, Window* parent) {
  return DialogWindow::Build(dialog, dialogTemplate, parent != nullptr ? parent->widget() : nullptr)
      .release();  // owned through the CDialog's window from now on
}

Window* FindControl(const Window& dialog, int id) {
  return AsDialog(dialog).FindControl(id);
}

// A window that belongs to no dialog has no group to look up and yields an empty list.
std::vector<Window*> RadioGroupOf(const Window& first) {
  return first.dialog() != nullptr ? first.dialog()->RadioGroup(&first) : std::vector<Window*>{};
}

void FocusFirstTabStop(Window& dialog) {
  AsDialog(dialog).FocusFirstTabStop();
}

// show() returns at once; waiting for the dialog to end is the part of RunModalLoop.
void ShowDialog(Window& dialog) {
  dialog.widget()->show();
}

// The CDialog goes unused: the loop is run by the dialog's window alone.
void RunModalLoop(Window& dialog, CDialog&) {
  AsDialog(dialog).RunModal();
}

void EndModalLoop(Window& dialog, int result) {
  AsDialog(dialog).End(result);
}

// The rectangle is converted in place, so the caller's dialog units are overwritten.
void DialogUnitsToPixels(const Window& dialog, RECT& rect) {
  AsDialog(dialog).MapDialogRect(rect);
}

void DestroyDialog(Window& dialog) {
  DestroyDialogWindow(&AsDialog(dialog));
}

}  // namespace platform::ui::detail
