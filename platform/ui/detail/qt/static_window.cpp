// The static control: its widget, a text framed when it has a sunken edge or border, what a
// screen reader is told of it, and its window.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QPainter>
#include <QStyle>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/hooks.h"
#include "platform/ui/detail/qt/qt_text.h"

namespace platform::ui::detail {
namespace {

// Tells a screen reader that the status line `widget` has a new text: its name changes and it
// shows itself anew, which a screen reader says once.
void AnnounceStatus(QWidget* widget) {
  for (const QAccessible::Event type : {QAccessible::NameChanged, QAccessible::ObjectShow}) {
    if (type == QAccessible::ObjectShow && !widget->isVisible()) {
      continue;
    }
    OnAnnouncement(type, widget, 0);
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
  }
}

// A static text: drawn from the top of its contents, wrapped at words, inside an optional frame.
// Not a QLabel, so that a change of its text tells a screen reader nothing unless the window
// says so (a status line announces, a clock does not).
class StaticTextWidget : public QFrame {
 public:
  explicit StaticTextWidget(QWidget* parent) : QFrame(parent) {}

  QString text() const { return m_text; }
  void setText(const QString& text);
  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment alignment);

  // A status line: each change of its text is announced.
  bool announcesChanges = false;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
  Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};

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

// A static text. A status line among them (its window says so) is a notification, so that a
// screen reader says its new text when it changes.
class StaticTextAccessible : public QAccessibleWidget {
 public:
  explicit StaticTextAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::StaticText) {}

  QAccessible::Role role() const override {
    const StaticTextWidget* text = Own();
    if (text == nullptr) {
      return QAccessible::Client;
    }
    return text->announcesChanges ? QAccessible::Notification : QAccessible::StaticText;
  }

  QString text(QAccessible::Text kind) const override {
    const StaticTextWidget* own = Own();
    if (own != nullptr && kind == QAccessible::Name && own->accessibleName().isEmpty()) {
      return own->text();
    }
    return QAccessibleWidget::text(kind);
  }

 private:
  StaticTextWidget* Own() const { return dynamic_cast<StaticTextWidget*>(widget()); }
};

class StaticWindow : public Window {
 public:
  StaticWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), m_label(new StaticTextWidget(dialog.widget())) {
    m_label->announcesChanges = t.statusLine;
    const DWORD kind = t.style & SS_TYPEMASK;
    m_label->setAlignment((kind == SS_CENTER  ? Qt::AlignHCenter
                           : kind == SS_RIGHT ? Qt::AlignRight
                                              : Qt::AlignLeft) |
                          Qt::AlignTop);
    if ((t.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) != 0 || (t.style & SS_SUNKEN) != 0) {
      m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      m_label->setLineWidth(1);
    } else if ((t.style & WS_BORDER) != 0) {
      m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    SetWidget(m_label);
    SetUpControl(m_label, t, rect, false);
    SetText(FromUtf8(t.caption));
  }

  QString Text() const override { return m_text; }

  void SetText(const QString& text) override {
    m_text = text;
    m_label->setText((style() & SS_NOPREFIX) != 0 ? text : WithoutMnemonic(text));
  }

 private:
  StaticTextWidget* const m_label;
  QString m_text;
};

}  // namespace

QAccessibleInterface* StaticTextAccessibleOf(const QString& className, QWidget* widget) {
  return className == QLatin1String("QFrame") ? new StaticTextAccessible(widget) : nullptr;
}

std::unique_ptr<Window> CreateStaticWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect) {
  return std::make_unique<StaticWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
