// The button control (push button, check box, radio button or group box): its widgets, what a
// screen reader is told of a radio button and a group box, and its window.
#include "platform/ui/detail/qt/button_window.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/qt_text.h"
#include "platform/ui/detail/qt/widgets.h"

namespace platform::ui::detail {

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

namespace {

// A check box that takes a click anywhere in its box, not only on the mark and the caption.
class CheckBoxWidget : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Qt names a checkable button a radio button only when it is auto-exclusive; ours are not, since
// the dialog's groups run them. Role, checked state and the press action are said here. Qt asks
// for the interface while the widget is still being built, so this holds to what every radio
// button has, not to RadioWidget.
class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QRadioButton* radio)
      : QAccessibleWidget(radio, QAccessible::RadioButton) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && radio()->accessibleName().isEmpty()) {
      return WithoutMnemonic(radio()->text());
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = radio()->isChecked();
    state.pressed = radio()->isDown();
    return state;
  }

  // A member of its group box by being its child; not labelled by it, since a screen reader
  // would then say the group's caption again at every arrow within the group.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related =
        QAccessibleWidget::relations(match);
    QAccessibleInterface* group = parent();
    related.removeIf([group](const auto& relation) {
      return relation.second == QAccessible::Label && relation.first == group;
    });
    return related;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (radio()->isEnabled()) {
        radio()->click();
      }
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

// A group box: the grouping its controls belong to, named by its title, greyed as its window is.
class GroupAccessible : public QAccessibleWidget {
 public:
  explicit GroupAccessible(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && Box()->accessibleName().isEmpty()) {
      return WithoutMnemonic(Box()->title());
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (const auto* own = dynamic_cast<const GroupBoxWidget*>(Box())) {
      state.disabled = !own->shownEnabled();
    }
    return state;
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related =
        QAccessibleWidget::relations(match);
    if ((match & QAccessible::Labelled) != 0) {
      for (QWidget* member : Box()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (QAccessibleInterface* access = QAccessible::queryAccessibleInterface(member)) {
          related.append({access, QAccessible::Labelled});
        }
      }
    }
    return related;
  }

 private:
  QGroupBox* Box() const { return static_cast<QGroupBox*>(widget()); }
};

// Check boxes and radio buttons keep a 3-pixel gap between box and caption, so that captions fit
// the narrow widths the template gives them.
class CompactButtonStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) {
      return 3;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QStyle* CompactStyle() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new CompactButtonStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

class ButtonWindow : public Window {
 public:
  ButtonWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), m_kind(t.style & BS_TYPEMASK) {
    QWidget* parent = dialog.widget();
    const QString caption = FromUtf8(t.caption);
    switch (m_kind) {
      case BS_GROUPBOX: {
        auto* box = new GroupBoxWidget(caption, parent);
        const DWORD align = t.style & BS_CENTER;
        box->setAlignment(align == BS_RIGHT    ? Qt::AlignRight
                          : align == BS_CENTER ? Qt::AlignHCenter
                                               : Qt::AlignLeft);
        m_box = box;
        SetWidget(box);
        SetUpControl(box, t, rect, false);
        box->setEnabled(true);
        box->setShownEnabled((t.style & WS_DISABLED) == 0);
        return;
      }
      case BS_AUTORADIOBUTTON:
      case BS_RADIOBUTTON: {
        m_radio = new RadioWidget(caption, parent, m_kind == BS_AUTORADIOBUTTON,
                                  (t.style & BS_CENTER) == BS_RIGHT);
        m_radio->setStyle(CompactStyle());
        m_button = m_radio;
        break;
      }
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        m_button = new CheckBoxWidget(caption, parent);
        m_button->setStyle(CompactStyle());
        break;
      default: {
        auto* push = new QPushButton(caption, parent);
        push->setAutoDefault(true);
        push->setDefault(m_kind == BS_DEFPUSHBUTTON);
        m_button = push;
        break;
      }
    }
    SetWidget(m_button);
    SetUpControl(m_button, t, rect, true);
    Track(QObject::connect(m_button, &QAbstractButton::clicked, m_button, [this] { Clicked(); }));
    if (m_radio == nullptr) {
      // The arrow keys move the focus within the control's group only (a radio button runs its
      // own group); a control that starts a group of its own keeps the focus.
      auto* hook = new EventHook(m_button, [this](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress) {
          return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            (code != Qt::Key_Left && code != Qt::Key_Right && code != Qt::Key_Up &&
             code != Qt::Key_Down)) {
          return false;
        }
        this->dialog()->FocusNextInGroup(*this, code == Qt::Key_Right || code == Qt::Key_Down);
        return true;
      });
      m_button->installEventFilter(hook);
      SetUnhook([hook = QPointer<EventHook>(hook)] { delete hook.data(); });
    }
  }

  bool IsRadioButton() const override { return m_radio != nullptr; }
  bool IsGroupBox() const override { return m_box != nullptr; }

  // A group box's widget holds the controls it frames, which Qt would disable with it.
  void SetEnabled(bool enabled) override {
    if (m_box != nullptr) {
      m_box->setShownEnabled(enabled);
    } else {
      Window::SetEnabled(enabled);
    }
  }
  bool IsEnabled() const override {
    return m_box != nullptr ? m_box->shownEnabled() : Window::IsEnabled();
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case BM_GETCHECK:
        return m_button != nullptr && m_button->isCheckable() && m_button->isChecked()
                   ? BST_CHECKED
                   : BST_UNCHECKED;
      case BM_SETCHECK:
        if (m_button != nullptr && m_button->isCheckable()) {
          m_button->setChecked(wParam == BST_CHECKED);
        }
        return 0;
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override {
    if (auto* box = qobject_cast<QGroupBox*>(widget())) {
      return box->title();
    }
    return m_button->text();
  }

  void SetText(const QString& text) override {
    if (auto* box = qobject_cast<QGroupBox*>(widget())) {
      box->setTitle(text);
    } else {
      m_button->setText(text);
    }
  }

 private:
  static constexpr DWORD BS_3STATE = 0x0005;
  static constexpr DWORD BS_AUTO3STATE = 0x0006;

  void Clicked() {
    // An automatic radio button clears the others of its group before the click is reported.
    if (m_radio != nullptr && m_kind == BS_AUTORADIOBUTTON && m_radio->group != nullptr) {
      for (RadioWidget* other : *m_radio->group) {
        if (other != m_radio) {
          other->setChecked(false);
        }
      }
    }
    NotifyCommand(BN_CLICKED);
  }

  const DWORD m_kind;
  QAbstractButton* m_button = nullptr;
  RadioWidget* m_radio = nullptr;
  GroupBoxWidget* m_box = nullptr;
};

}  // namespace

QAccessibleInterface* RadioAccessibleOf(QObject* object) {
  auto* radio = qobject_cast<QRadioButton*>(object);
  return radio != nullptr ? new RadioAccessible(radio) : nullptr;
}

QAccessibleInterface* GroupAccessibleOf(const QString& className, QWidget* widget) {
  return className == QLatin1String("QGroupBox")
             ? new GroupAccessible(static_cast<QGroupBox*>(widget))
             : nullptr;
}

std::unique_ptr<Window> CreateButtonWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect) {
  return std::make_unique<ButtonWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
