// The window of a WC_EDIT control over its line edit.
#include "platform/ui/detail/edit_window.h"

#include "platform/ui/detail/accessible.h"
#include "platform/ui/detail/control_windows.h"
#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/qt_text.h"
#include "platform/ui/detail/widgets.h"

namespace platform::ui::detail {

EditWindow::EditWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
    : Window(&dialog, t.id, t.style, t.exStyle),
      m_edit(new EditWidget(dialog.widget(), (t.style & ES_NUMBER) != 0)) {
  m_edit->setFrame((t.style & WS_BORDER) != 0 || (t.exStyle & WS_EX_CLIENTEDGE) != 0);
  m_edit->setReadOnly((t.style & ES_READONLY) != 0);
  // The alignment is a number in the low two bits, not separate flags, so it is masked out and
  // compared whole. Values other than ES_CENTER and ES_RIGHT align left.
  const DWORD align = t.style & 0x3;
  m_edit->setAlignment(align == ES_CENTER  ? Qt::AlignHCenter
                       : align == ES_RIGHT ? Qt::AlignRight
                                           : Qt::AlignLeft);
  // Set before textChanged is connected, so the initial caption sends no EN_CHANGE.
  m_edit->setText(FromUtf8(t.caption));
  SetWidget(m_edit);
  SetUpControl(m_edit, t, rect, true);
  m_edit->onFocusIn = [this] { NotifyCommand(EN_SETFOCUS); };
  m_edit->onFocusOut = [this] { NotifyCommand(EN_KILLFOCUS); };
  // textChanged also fires for changes made by code, so SetText raises EN_CHANGE too, but only
  // when the text differs. Assistive tools are notified before the dialog's handler runs.
  Track(QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this] {
    NotifyValueChanged(m_edit);
    NotifyCommand(EN_CHANGE);
  }));
  // Includes the arrow key and spin hooks, which are empty until SetArrowKeys and SetSpin fill
  // them; their functions may refer to another control.
  SetUnhook([edit = m_edit] {
    edit->onFocusIn = nullptr;
    edit->onFocusOut = nullptr;
    edit->onArrowKey = nullptr;
    edit->spinRange = nullptr;
    edit->spinStep = nullptr;
  });
}

void EditWindow::SetArrowKeys(std::function<bool(int)> step) {
  m_edit->onArrowKey = std::move(step);
}

// Both functions replace any earlier pair, and the edit widget keeps them until the unhook
// function clears them.
void EditWindow::SetSpin(std::function<bool(int&, int&)> range, std::function<void(int)> step) {
  m_edit->spinRange = std::move(range);
  m_edit->spinStep = std::move(step);
}

QString EditWindow::Text() const {
  return m_edit->text();
}

void EditWindow::SetText(const QString& text) {
  // The same text again is no change: the caret and the selection stay, and a screen reader is
  // told nothing (the dialog's data exchange writes every field again at each change of a rule,
  // and a reader drops announcements, the status among them, in a flood of such events).
  if (m_edit->text() != text) {
    m_edit->setText(text);
  }
}

std::unique_ptr<Window> CreateEditWindow(DialogWindow& dialog, const ControlTemplate& t,
                                         const QRect& rect) {
  return std::make_unique<EditWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
