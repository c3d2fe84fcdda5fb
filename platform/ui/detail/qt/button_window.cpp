// The window of a WC_BUTTON control: push button, check box, radio button or group box.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <algorithm>

#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/qt_text.h"
#include "platform/ui/detail/qt/widgets.h"

namespace platform::ui::detail {
namespace {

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

std::unique_ptr<Window> CreateButtonWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect) {
  return std::make_unique<ButtonWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
