#include "platform/ui/detail/qt/widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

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

}  // namespace platform::ui::detail
