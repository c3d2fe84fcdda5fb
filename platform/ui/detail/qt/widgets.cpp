#include "platform/ui/detail/qt/widgets.h"

#include "platform/ui/detail/qt/accessible.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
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

RadioWidget::RadioWidget(const QString& text, QWidget* parent, bool automatic, bool rightAligned)
    : QRadioButton(text, parent), m_automatic(automatic), m_rightAligned(rightAligned) {
  setAutoExclusive(false);
}

void RadioWidget::nextCheckState() {
  // A click checks an automatic radio button and never clears it; the group logic clears the
  // others. A plain radio button is the program's to check.
  if (m_automatic) {
    setChecked(true);
  }
}

bool RadioWidget::hitButton(const QPoint& pos) const {
  // The whole box is the button, caption alignment or not.
  return rect().contains(pos);
}

void RadioWidget::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
  const bool backward = key == Qt::Key_Up || key == Qt::Key_Left;
  if ((!forward && !backward) || group == nullptr || group->size() < 2) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  const auto& buttons = *group;
  const auto self = std::find(buttons.begin(), buttons.end(), this);
  if (self == buttons.end()) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  // The next enabled, shown button of the group, wrapping around, is focused and clicked.
  const auto count = static_cast<std::ptrdiff_t>(buttons.size());
  std::ptrdiff_t index = self - buttons.begin();
  for (std::ptrdiff_t n = 1; n < count; ++n) {
    index = (index + (forward ? 1 : count - 1)) % count;
    RadioWidget* candidate = buttons[static_cast<std::size_t>(index)];
    if (candidate->isEnabled() && candidate->isVisible()) {
      candidate->setFocus(Qt::TabFocusReason);
      candidate->click();
      break;
    }
  }
  event->accept();
}

void RadioWidget::paintEvent(QPaintEvent* event) {
  if (!m_rightAligned) {
    QRadioButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton indicator = option;
  indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
  painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);
  const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
  const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextShowMnemonic;
  painter.drawItemText(contents, flags, option.palette, isEnabled(), option.text,
                       QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect =
        style()->itemTextRect(option.fontMetrics, contents, flags, isEnabled(), option.text);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

void GroupBoxWidget::setShownEnabled(bool enabled) {
  if (m_bEnabled == enabled) {
    return;
  }
  m_bEnabled = enabled;
  update();
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // An etched line, drawn here: the styles' group frames leave room above for the title.
  qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
  if (title().isEmpty()) {
    return;
  }
  const int indent = metrics.averageCharWidth();
  const int width = std::min(metrics.horizontalAdvance(title()) + 4, this->width() - indent);
  QRect titleRect(indent, 0, width, metrics.height());
  if ((alignment() & Qt::AlignRight) != 0) {
    titleRect.moveRight(this->width() - 1 - indent);
  } else if ((alignment() & Qt::AlignHCenter) != 0) {
    titleRect.moveLeft((this->width() - width) / 2);
  }
  painter.fillRect(titleRect, palette().brush(backgroundRole()));
  QPalette colours = palette();
  if (!m_bEnabled) {
    colours.setCurrentColorGroup(QPalette::Disabled);  // a greyed title
  }
  style()->drawItemText(&painter, titleRect.adjusted(2, 0, -2, 0),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, colours, m_bEnabled,
                        title(), QPalette::WindowText);
}

void StaticTextWidget::setText(const QString& text) {
  if (m_text == text) {
    return;
  }
  m_text = text;
  update();
  if (announcesChanges) {
    AnnounceStatus(this);
  }
}

void StaticTextWidget::setAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  update();
}

void StaticTextWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(m_alignment) | Qt::TextWordWrap,
                        palette(), isEnabled(), m_text, foregroundRole());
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
