// A bare Qt dialog: the demo dialog's fifty controls from the same template data, as stock Qt
// widgets placed in the same dialog units with the same dialog font, and a 100 ms timer that
// writes the three display texts, and nothing else. The program's start on Linux is measured
// against it by bench/qt_start.sh.
//
//   bare_qt_dialog        the dialog; closing it (or SIGTERM) ends it
#include <signal.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <algorithm>

#include "app/demo_template.h"
#include "app/resource.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

namespace {

// An up-down control's two arrows, drawn by the style as a spin box's buttons.
class Arrows : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOptionSpinBox option;
    option.initFrom(this);
    // Only the two buttons are requested, so the style draws no edit field; the neighbouring edit
    // is a control of its own.
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = false;
    // Both directions are marked as possible, otherwise the style would draw the arrows greyed
    // out.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    style()->drawComplexControl(QStyle::CC_SpinBox, &option, &painter, this);
  }
};

QString Text(std::string_view utf8) {
  // The length is passed explicitly because a string_view need not end in a null character.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Picks the widget by window class and, for buttons, by style. The parent owns the result, which
// is never null: an unknown class gives a plain QWidget that still takes up its place.
QWidget* MakeControl(const platform::ui::ControlTemplate& c, QWidget* parent) {
  // The low four bits of a button's style hold its type as a number, not as separate flags, so
  // they are masked out and compared whole. The value is used for buttons only.
  const DWORD kind = c.style & 0xF;
  if (c.windowClass == WC_BUTTON) {
    if (kind == BS_GROUPBOX) {
      return new QGroupBox(Text(c.caption), parent);
    }
    if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) {
      auto* radio = new QRadioButton(Text(c.caption), parent);
      // Qt would otherwise treat all radio buttons with the same parent as one group, and here
      // every control is a direct child of the dialog, so checking one would clear the rest.
      radio->setAutoExclusive(false);
      return radio;
    }
    if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
      return new QCheckBox(Text(c.caption), parent);
    }
    auto* push = new QPushButton(Text(c.caption), parent);
    push->setDefault(kind == BS_DEFPUSHBUTTON);
    return push;
  }
  if (c.windowClass == WC_STATIC) {
    auto* label = new QLabel(Text(c.caption), parent);
    label->setAlignment(((c.style & SS_CENTER) != 0 ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
    if ((c.exStyle & WS_EX_STATICEDGE) != 0) {
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    return label;
  }
  if (c.windowClass == WC_EDIT) {
    return new QLineEdit(parent);
  }
  if (c.windowClass == UPDOWN_CLASS) {
    return new Arrows(parent);
  }
  if (c.windowClass == DATETIMEPICK_CLASS) {
    auto* picker = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    // The up-down style tells the time picker from the date picker; only the latter gets a
    // drop-down calendar.
    const bool time = (c.style & DTS_UPDOWN) != 0;
    picker->setCalendarPopup(!time);
    picker->setDisplayFormat(time ? QStringLiteral("HH:mm:ss")
                                  : QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
  }
  if (c.windowClass == MONTHCAL_CLASS) {
    auto* calendar = new QCalendarWidget(parent);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return calendar;
  }
  return new QWidget(parent);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::signal(SIGTERM, [](int) { ::_exit(0); });
  const platform::ui::DialogTemplate& t = kDemoDialog;
  // CustomizeWindowHint switches off the default title bar buttons, leaving just those listed
  // here.
  QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(t.pointSize);
  dialog.setFont(font);
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Average letter width over the 52 letters, rounded to nearest: an advance of 390 gives (15 + 1)
  // / 2 = 8. The lower bound of 1 keeps sizes from collapsing to zero.
  const int base_x = std::max(1, (alphabet / 26 + 1) / 2);
  const int base_y = std::max(1, metrics.height());
  // A dialog unit is a quarter of the base width across and an eighth of the base height down.
  // With base_x 8, a cx of 50 becomes 100 pixels. Divisions come last, so that little is lost to
  // truncation.
  const auto pixels = [&](short x, short y, short cx, short cy) {
    return QRect(x * base_x / 4, y * base_y / 8, cx * base_x / 4, cy * base_y / 8);
  };
  dialog.setWindowTitle(Text(t.caption));
  // Only the size is used; the template's position is dropped.
  dialog.setFixedSize(pixels(t.x, t.y, t.cx, t.cy).size());

  QLabel* clock = nullptr;
  QLabel* status = nullptr;
  QLabel* next = nullptr;
  for (const platform::ui::ControlTemplate& c : t.controls) {
    QWidget* control = MakeControl(c, &dialog);
    control->setGeometry(pixels(c.x, c.y, c.cx, c.cy));
    // Null for anything but a label. The timer callback uses all three pointers unchecked, so the
    // template must hold these ids as static controls.
    auto* label = qobject_cast<QLabel*>(control);
    if (c.id == IDC_TIME) {
      clock = label;
    } else if (c.id == IDC_STATUS) {
      status = label;
    } else if (c.id == IDC_NEXT_ALARM) {
      next = label;
    }
  }
  QTimer timer;
  // The captured locals outlive the callback's use, since it runs only inside exec below. Until
  // the first tick, 100 ms in, the labels show the template's captions.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    status->setText(QStringLiteral("Disarmed"));
    next->setText(QStringLiteral("None"));
  });
  timer.start(100);
  dialog.show();
  // Returns once the dialog, the last open window, is closed.
  return QApplication::exec();
}
