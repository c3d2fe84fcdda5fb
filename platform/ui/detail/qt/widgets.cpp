#include "platform/ui/detail/qt/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace platform::ui::detail {

void DialogWidget::reject() {
  if (onCancel) {
    onCancel();
  }
}

bool DialogWidget::focusNextPrevChild(bool next) {
  if (onTab && onTab(next)) {
    return true;
  }
  return QDialog::focusNextPrevChild(next);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  if (onClose) {
    onClose();
  }
  // Whatever the table decided: the window closes only if the dialog ended.
  if (isVisible()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && onHelp) {
    onHelp();
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // The default button's command reads what the controls show: the focus moves to the button
    // first, as a click moves it, so that the focused edit's kill-focus stores its value.
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (!button->isDefault() || !button->isVisible()) {
        continue;
      }
      if (button->isEnabled() && button->focusPolicy() != Qt::NoFocus) {
        button->setFocus(Qt::OtherFocusReason);
      }
      // The kill-focus handler may have disabled the button.
      if (button->isEnabled()) {
        button->click();
      }
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void DialogWidget::paintEvent(QPaintEvent* event) {
  if (onPaint) {
    onPaint([this, event] { QDialog::paintEvent(event); });
  } else {
    QDialog::paintEvent(event);
  }
}

EditWidget::EditWidget(QWidget* parent, bool digitsOnly)
    : QLineEdit(parent), m_digitsOnly(digitsOnly) {}

void EditWidget::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && onArrowKey &&
      onArrowKey(key == Qt::Key_Up ? 1 : -1)) {
    event->accept();
    return;
  }
  if (m_digitsOnly && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const QString text = event->text();
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                                          [](QChar c) { return c.isPrint(); });
    const bool digits =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (printable && !digits) {
      // A number-only edit refuses the key with a beep: nothing is inserted.
      QApplication::beep();
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void EditWidget::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (onFocusIn) {
    onFocusIn();
  }
}

void EditWidget::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup menu does not take the focus away from the edit.
  if (event->reason() != Qt::PopupFocusReason && onFocusOut) {
    onFocusOut();
  }
}

}  // namespace platform::ui::detail
