// The date-time picker: its widget, a time with spin arrows or a date with a drop-down calendar,
// what a screen reader is told of it, and its window, which holds the fields it does not show.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <algorithm>
#include <array>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/widgets.h"

namespace platform::ui::detail {
namespace {

const QDateTime kPickerMin(QDate(1752, 9, 14), QTime(0, 0), Qt::UTC);
const QDateTime kPickerMax(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);

// Tab and Shift+Tab leave the picker as they leave any control; Left and Right move between its
// fields, Up and Down step the field, and typing a field full moves on to the next field, inside
// the picker. A click selects the field under it, so that what is typed next replaces that
// field. F4, Alt+Down and Alt+Up open the drop-down calendar of a date picker; in it the arrows
// move the day, Return picks it and Escape closes it.
class PickerWidget : public QDateTimeEdit {
 public:
  explicit PickerWidget(QWidget* parent) : QDateTimeEdit(parent) {
    lineEdit()->installEventFilter(this);
  }

  // The drop-down shown with its right edge under the picker's (DTS_RIGHTALIGN).
  bool alignPopupRight = false;

  // The drop-down calendar of a date picker, made at its first use rather than at start-up,
  // where it would cost the dialog's start a second calendar. Once made it follows the picker
  // unseen, so its day grid keeps to itself what its view would say, and while closed it is
  // disabled on its own: the picker's enabling and disabling then pass it by, rather than tell a
  // screen reader of each of its hidden parts (arming disables the picker among many controls,
  // and a reader drops the status it announces when too much is told at once).
  QCalendarWidget* DropDown() {
    QCalendarWidget* calendar = calendarWidget();
    if (!m_bDropDownMade) {
      m_bDropDownMade = true;
      KeepDayEventsInGrid(calendar);
      QWidget* popup = calendar->window();
      auto* closed = new EventHook(popup, [popup](QObject* watched, QEvent* event) {
        if (watched == popup && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
          popup->setEnabled(event->type() == QEvent::Show);
        }
        return false;
      });
      popup->installEventFilter(closed);
      popup->setEnabled(popup->isVisible());
      if (alignPopupRight) {
        AlignPopupRight(popup);
      }
    }
    return calendar;
  }

  void OpenCalendar() {
    QCalendarWidget* calendar = DropDown();
    QWidget* popup = calendar->window();
    calendar->setDateRange(minimumDate(), maximumDate());
    calendar->setSelectedDate(date());
    const QPoint below = mapToGlobal(QPoint(0, height()));
    popup->move(below);
    popup->show();
    TakeKeys();
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The drop-down is made here, before the picker's own press may make and open it.
    const bool wasOpen = calendarPopup() && DropDown()->window()->isVisible();
    QDateTimeEdit::mousePressEvent(event);
    if (calendarPopup() && !wasOpen && DropDown()->window()->isVisible()) {
      TakeKeys();  // opened by its button
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == lineEdit() && (event->type() == QEvent::MouseButtonPress ||
                                  event->type() == QEvent::MouseButtonRelease)) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
        m_pressedAt = at;
      } else if (mouse->button() == Qt::LeftButton &&
                 (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance()) {
        // A click, not a drag: the field under the point, whatever the focus-in selected.
        lineEdit()->setCursorPosition(lineEdit()->cursorPositionAt(at));
        setSelectedSection(currentSection());
      }
    }
    return QDateTimeEdit::eventFilter(watched, event);
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
      if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        const bool back =
            key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
        QWidget::focusNextPrevChild(!back);
        return true;
      }
    }
    return QDateTimeEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (IsModifierKey(key)) {
      // Shift pressed on its way to a ':' or '/' types nothing: the separator still follows the
      // field typed full.
      QDateTimeEdit::keyPressEvent(event);
      return;
    }
    const bool advanced = m_bAdvanced;
    m_bAdvanced = false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool opens = (key == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
                       ((key == Qt::Key_Down || key == Qt::Key_Up) && modifiers == Qt::AltModifier);
    if (opens && calendarPopup()) {
      OpenCalendar();
      event->accept();
      return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::NoModifier) {
      stepBy(key == Qt::Key_Up ? 1 : -1);
      event->accept();
      return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
      const int index = std::clamp(currentSectionIndex() + (key == Qt::Key_Right ? 1 : -1), 0,
                                   sectionCount() - 1);
      // The field moved to is selected, so that digits typed next replace it.
      setCurrentSectionIndex(index);
      setSelectedSection(currentSection());
      event->accept();
      return;
    }
    const QString text = event->text();
    const bool typed = text.size() == 1 && text[0].isPrint();
    if (typed && advanced && !text[0].isLetterOrNumber()) {
      // The separator after a field typed full: the move it asks for has been made already, so
      // "11:45:15" fills three fields rather than skipping every other one.
      event->accept();
      return;
    }
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    m_bAdvanced = typed && text[0].isLetterOrNumber() && currentSectionIndex() != before;
  }

 private:
  // Hands the keyboard to the shown drop-down, however it was opened (by key or by its button):
  // its arrows move the day, Return picks it and Escape closes it with the date it opened with.
  void TakeKeys() {
    QCalendarWidget* calendar = DropDown();
    QWidget* popup = calendar->window();
    if (m_escape == nullptr) {
      // Escape closes the drop-down and takes back what its arrows moved.
      m_escape = new EventHook(popup, [this, popup](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && popup->isVisible()) {
          popup->hide();
          if (date() != m_opened) {
            setDate(m_opened);
          }
          // Back in the picker's window, as picking a day brings it back (the drop-down took the
          // activation), so that a screen reader says where the focus is.
          QAccessibleEvent back(this, QAccessible::Focus);
          QAccessible::updateAccessibility(&back);
          return true;
        }
        return false;
      });
      calendar->installEventFilter(m_escape);
      if (QWidget* grid = calendar->focusProxy()) {
        grid->installEventFilter(m_escape);
      }
      // Each day the arrows move to is spoken, as in the dialog's own calendar.
      QObject::connect(calendar, &QCalendarWidget::selectionChanged, this, [calendar] {
        if (calendar->window()->isVisible()) {
          NotifyValueChanged(calendar->focusProxy() != nullptr ? calendar->focusProxy() : calendar);
        }
      });
    }
    m_opened = date();
    calendar->setAccessibleName(accessibleName());
    // The grid takes the keys, even after the picker (and the popup with it) was disabled once.
    popup->activateWindow();
    if (QWidget* grid = calendar->focusProxy()) {
      grid->setFocus(Qt::PopupFocusReason);
    } else {
      calendar->setFocus(Qt::PopupFocusReason);
    }
  }

  // Opens the drop-down calendar against the picker's right edge.
  void AlignPopupRight(QWidget* popup) {
    auto* hook = new EventHook(popup, [this, popup](QObject*, QEvent* event) {
      if (event->type() == QEvent::Show) {
        const QPoint right = mapToGlobal(QPoint(width(), height()));
        popup->move(right.x() - popup->width(), right.y());
      }
      return false;
    });
    popup->installEventFilter(hook);
  }

  static bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr || key == Qt::Key_Meta || key == Qt::Key_CapsLock;
  }

  bool m_bAdvanced = false;       // the last key typed a field full and moved on to the next
  bool m_bDropDownMade = false;   // DropDown() has made the drop-down and quieted its grid
  QPoint m_pressedAt;             // where the left button went down in the text
  QDate m_opened;                 // the date when the drop-down opened
  EventHook* m_escape = nullptr;  // owned by the drop-down
};

// A date-time picker: a spin button whose text is the date or time shown and whose value is the
// field being edited, within that field's range (hours 0 to 23, a day 1 to the month's last).
class PickerAccessible : public QAccessibleWidget,
                         public LineEditText,
                         public QAccessibleValueInterface {
 public:
  explicit PickerAccessible(QDateTimeEdit* picker)
      : QAccessibleWidget(picker, QAccessible::SpinBox), LineEditText(picker) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  // One spin button, as a stock date edit is: its inner edit is not a node of its own.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return Picker()->text();
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.hasPopup = Picker()->calendarPopup();
    return state;
  }

  QVariant currentValue() const override { return Field()[0]; }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Field()[2]; }
  QVariant minimumValue() const override { return Field()[1]; }
  QVariant minimumStepSize() const override { return 1; }

  QStringList actionNames() const override {
    return WithSteps(true, QAccessibleWidget::actionNames());
  }
  void doAction(const QString& action) override {
    const int step = StepOf(action);
    if (step == 0) {
      QAccessibleWidget::doAction(action);
    } else if (Picker()->isEnabled()) {
      Picker()->stepBy(step);
    }
  }

 private:
  QDateTimeEdit* Picker() const { return static_cast<QDateTimeEdit*>(widget()); }
  // The edited field's value, lower and upper bound.
  std::array<int, 3> Field() const {
    const QDateTime value = Picker()->dateTime();
    switch (Picker()->currentSection()) {
      case QDateTimeEdit::HourSection:
        return {value.time().hour(), 0, 23};
      case QDateTimeEdit::MinuteSection:
        return {value.time().minute(), 0, 59};
      case QDateTimeEdit::SecondSection:
        return {value.time().second(), 0, 59};
      case QDateTimeEdit::MSecSection:
        return {value.time().msec(), 0, 999};
      case QDateTimeEdit::DaySection:
        return {value.date().day(), 1, value.date().daysInMonth()};
      case QDateTimeEdit::MonthSection:
        return {value.date().month(), 1, 12};
      case QDateTimeEdit::YearSection:
        return {value.date().year(), Picker()->minimumDate().year(),
                Picker()->maximumDate().year()};
      default:
        return {0, 0, 0};
    }
  }
};

class DateTimeWindow : public Window {
 public:
  DateTimeWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), m_edit(new PickerWidget(dialog.widget())) {
    // Wall-clock values: no time zone may move a value across a daylight-saving gap.
    m_edit->setTimeSpec(Qt::UTC);
    m_edit->setDateTimeRange(kPickerMin, kPickerMax);
    m_edit->setCalendarPopup((t.style & DTS_UPDOWN) == 0);
    // Up and Down wrap a field within its own range and never carry into the next field.
    m_edit->setWrapping(true);
    ApplyFormat();
    m_value = LocalDateTimeNow();
    Show();
    SetWidget(m_edit);
    SetUpControl(m_edit, t, rect, true);
    Track(QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, m_edit,
                           [this](const QDateTime& shown) {
                             NotifyValueChanged(m_edit);
                             UserChanged(shown);
                           }));
    m_edit->alignPopupRight = (t.style & DTS_RIGHTALIGN) != 0 && m_edit->calendarPopup();
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case DTM_GETSYSTEMTIME:
        if (lParam == 0) {
          return static_cast<LRESULT>(GDT_ERROR);
        }
        *reinterpret_cast<SYSTEMTIME*>(lParam) = ToSystemTime(m_value);
        return GDT_VALID;
      case DTM_SETSYSTEMTIME: {
        QDateTime value;
        if (wParam != GDT_VALID || lParam == 0 ||
            !ToDateTime(*reinterpret_cast<const SYSTEMTIME*>(lParam), value) ||
            value < kPickerMin || value > kPickerMax) {
          return FALSE;  // refused: the picker keeps its value
        }
        m_value = value;
        Show();
        return TRUE;
      }
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  void StyleChanged(DWORD) override {
    ApplyFormat();
    Show();
  }

  QString Text() const override { return m_edit->text(); }
  void SetText(const QString&) override {}

 private:
  bool TimeFormat() const { return (style() & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }

  void ApplyFormat() {
    const DWORD format = style() & (DTS_TIMEFORMAT | DTS_SHORTDATECENTURYFORMAT);
    if (TimeFormat()) {
      m_edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    } else if ((format & DTS_SHORTDATECENTURYFORMAT) == DTS_LONGDATEFORMAT) {
      m_edit->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    } else {
      // The short date, always with the full year so that every year of the range can be typed.
      QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
      if (!pattern.contains(QStringLiteral("yyyy"))) {
        pattern.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
      }
      m_edit->setDisplayFormat(pattern);
    }
  }

  void Show() {
    m_showing = true;
    m_edit->setDateTime(m_value);
    m_showing = false;
  }

  void UserChanged(const QDateTime& shown) {
    if (m_showing) {
      return;
    }
    // The fields the picker does not show keep what the picker held.
    m_value = TimeFormat() ? QDateTime(m_value.date(), shown.time(), Qt::UTC)
                           : QDateTime(shown.date(), m_value.time(), Qt::UTC);
    NMDATETIMECHANGE change{};
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = ToSystemTime(m_value);
    NotifyParent(change.nmhdr);
  }

  PickerWidget* const m_edit;
  QDateTime m_value;
  bool m_showing = false;
};

}  // namespace

QAccessibleInterface* PickerAccessibleOf(const QString& className, QWidget* widget) {
  return className == QLatin1String("QDateTimeEdit")
             ? new PickerAccessible(static_cast<QDateTimeEdit*>(widget))
             : nullptr;
}

std::unique_ptr<Window> CreateDateTimeWindow(DialogWindow& dialog, const ControlTemplate& t,
                                             const QRect& rect) {
  return std::make_unique<DateTimeWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
