// The edit control: its widget, a line edit, what a screen reader is told of it, and its
// window.
#include "platform/ui/detail/qt/edit_window.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/qt_text.h"

namespace platform::ui::detail {

// An edit: digits only when asked (ES_NUMBER), focus changes as notifications, and the Up and
// Down keys handed to an up-down control that takes them (UDS_ARROWKEYS).
class EditWidget : public QLineEdit {
 public:
  EditWidget(QWidget* parent, bool digitsOnly);

  std::function<void()> onFocusIn;
  std::function<void()> onFocusOut;
  std::function<bool(int step)> onArrowKey;  // returns true when the key was used
  // Set by an up-down control that has this edit as its buddy: the edit is then a spin button
  // to a screen reader, with the up-down's range. Returns false when there is none.
  std::function<bool(int& lower, int& upper)> spinRange;
  // Steps the value as the up-down's arrows do (+1 towards the upper bound); null without one.
  std::function<void(int step)> spinStep;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const bool m_digitsOnly;
};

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

namespace {

// An edit. With an up-down as its buddy it is a spin button: its value is the number it shows,
// the up-down's range its bounds, and the up-down's steps its increment and decrement. Either way
// it offers its text as shown, so that a field showing "" or more digits than a number holds is
// read as it is, not as a 0. A spin button's selection is not told: Tab and every step select or
// unselect its number, and a screen reader would say so each time over its value. Qt asks for the
// interface while the edit is still being built, so the kind is decided at each call.
class EditAccessible : public QAccessibleWidget, public LineEditText {
 public:
  explicit EditAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText), LineEditText(edit) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::ValueInterface:
        return Spin() ? static_cast<QAccessibleValueInterface*>(&m_value) : nullptr;
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  QAccessible::Role role() const override {
    return Spin() ? QAccessible::SpinBox : QAccessible::EditableText;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return Edit()->text();
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  QStringList actionNames() const override {
    const EditWidget* edit = Own();
    return WithSteps(edit != nullptr && edit->spinStep && Spin(), QAccessibleWidget::actionNames());
  }
  void doAction(const QString& action) override {
    const int step = StepOf(action);
    if (step == 0) {
      QAccessibleWidget::doAction(action);
    } else if (EditWidget* edit = Own(); edit != nullptr && edit->isEnabled() && edit->spinStep) {
      edit->spinStep(step);
    }
  }

 private:
  class Value : public QAccessibleValueInterface {
   public:
    explicit Value(const EditAccessible& owner) : m_owner(owner) {}
    // The number shown, however large; 0 while the edit shows none.
    QVariant currentValue() const override {
      bool ok = false;
      const double value = m_owner.Edit()->text().trimmed().toDouble(&ok);
      return ok ? QVariant(value) : QVariant(0);
    }
    void setCurrentValue(const QVariant& value) override {
      m_owner.Edit()->setText(QString::number(value.toInt()));
    }
    QVariant maximumValue() const override { return Range().second; }
    QVariant minimumValue() const override { return Range().first; }
    QVariant minimumStepSize() const override { return 1; }

   private:
    std::pair<int, int> Range() const {
      int lower = 0;
      int upper = 0;
      const EditWidget* edit = m_owner.Own();
      if (edit != nullptr && edit->spinRange) {
        edit->spinRange(lower, upper);
      }
      return {std::min(lower, upper), std::max(lower, upper)};
    }
    const EditAccessible& m_owner;
  };

  bool TellsSelection() const override { return !Spin(); }

  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
  EditWidget* Own() const { return dynamic_cast<EditWidget*>(widget()); }
  bool Spin() const {
    const EditWidget* edit = Own();
    int lower = 0;
    int upper = 0;
    return edit != nullptr && edit->spinRange && edit->spinRange(lower, upper);
  }

  Value m_value{*this};
};

}  // namespace

QAccessibleInterface* EditAccessibleOf(const QString& className, QWidget* widget) {
  return className == QLatin1String("QLineEdit") &&
                 qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) == nullptr
             ? new EditAccessible(static_cast<QLineEdit*>(widget))
             : nullptr;
}

EditWindow::EditWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
    : Window(&dialog, t.id, t.style, t.exStyle),
      m_edit(new EditWidget(dialog.widget(), (t.style & ES_NUMBER) != 0)) {
  m_edit->setFrame((t.style & WS_BORDER) != 0 || (t.exStyle & WS_EX_CLIENTEDGE) != 0);
  m_edit->setReadOnly((t.style & ES_READONLY) != 0);
  const DWORD align = t.style & 0x3;
  m_edit->setAlignment(align == ES_CENTER  ? Qt::AlignHCenter
                       : align == ES_RIGHT ? Qt::AlignRight
                                           : Qt::AlignLeft);
  m_edit->setText(FromUtf8(t.caption));
  SetWidget(m_edit);
  SetUpControl(m_edit, t, rect, true);
  m_edit->onFocusIn = [this] { NotifyCommand(EN_SETFOCUS); };
  m_edit->onFocusOut = [this] { NotifyCommand(EN_KILLFOCUS); };
  Track(QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this] {
    NotifyValueChanged(m_edit);
    NotifyCommand(EN_CHANGE);
  }));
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
