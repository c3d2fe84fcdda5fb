// The window of a WC_STATIC control: a text, framed when it has a sunken edge or border.
#include <QFrame>

#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/qt_text.h"
#include "platform/ui/detail/qt/widgets.h"

namespace platform::ui::detail {
namespace {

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

std::unique_ptr<Window> CreateStaticWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect) {
  return std::make_unique<StaticWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
