// The window of a month calendar, inside its sunken edge.
#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

#include "platform/ui/detail/control_windows.h"
#include "platform/ui/detail/accessible.h"
#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/widgets.h"

namespace platform::ui::detail {
namespace {

// A calendar that draws its own sunken edge (a static edge) around the month it shows, so that
// no frame of its own stands beside it.
class CalendarWidget : public QCalendarWidget {
 public:
  CalendarWidget(QWidget* parent, bool edge) : QCalendarWidget(parent), m_edge(edge) {
    if (edge) {
      setContentsMargins(1, 1, 1, 1);
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QCalendarWidget::paintEvent(event);
    if (m_edge) {
      QPainter painter(this);
      qDrawShadePanel(&painter, rect(), palette(), true, 1);
    }
  }

 private:
  const bool m_edge;
};

class MonthCalWindow : public Window {
 public:
  MonthCalWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle),
        m_calendar(new CalendarWidget(
            dialog.widget(), (t.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) != 0)) {
    m_calendar->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    m_calendar->setVerticalHeaderFormat((t.style & MCS_WEEKNUMBERS) != 0
                                            ? QCalendarWidget::ISOWeekNumbers
                                            : QCalendarWidget::NoVerticalHeader);
    m_calendar->setSelectedDate(LocalDateTimeNow().date());
    SetWidget(m_calendar);
    SetUpControl(m_calendar, t, rect, true);
    // Only the day grid takes the Tab key; the navigation bar is for the mouse.
    for (QWidget* child : m_calendar->findChildren<QWidget*>()) {
      if (child != m_calendar->focusProxy()) {
        child->setFocusPolicy(static_cast<Qt::FocusPolicy>(child->focusPolicy() & ~Qt::TabFocus));
      }
    }
    if (m_calendar->focusProxy() != nullptr) {
      m_calendar->focusProxy()->setFocusPolicy(m_calendar->focusPolicy());
    }
    if (auto* grid = qobject_cast<QAbstractItemView*>(m_calendar->focusProxy())) {
      grid->setTabKeyNavigation(false);
    }
    NameMonthButtons(m_calendar);
    m_selected = m_calendar->selectedDate();
    Track(QObject::connect(m_calendar, &QCalendarWidget::selectionChanged, m_calendar,
                           [this] { SelectionChanged(); }));
    if (QWidget* grid = m_calendar->focusProxy()) {
      // Digits typed into the grid build a date that the calendar takes on Return or a pause.
      auto* hook = new EventHook(grid, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
          const QString text = static_cast<QKeyEvent*>(event)->text();
          m_bTyping = m_bTyping || (!text.isEmpty() && text[0].isDigit());
        } else if (event->type() == QEvent::FocusOut) {
          m_bTyping = false;
        }
        return false;
      });
      grid->installEventFilter(hook);
    }
  }

  // The arrows that turn the month and the year's edit, which show no text, are named; the
  // month and year buttons are named by what they show.
  static void NameMonthButtons(QCalendarWidget* calendar) {
    const struct {
      const char* objectName;
      const char* name;
    } parts[] = {{"qt_calendar_prevmonth", "Previous Month"},
                 {"qt_calendar_nextmonth", "Next Month"},
                 {"qt_calendar_yearedit", "Year"}};
    for (const auto& part : parts) {
      auto* widget = calendar->findChild<QWidget*>(QLatin1String(part.objectName));
      if (widget != nullptr && widget->accessibleName().isEmpty()) {
        widget->setAccessibleName(QLatin1String(part.name));
      }
    }
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case MCM_GETCURSEL: {
        if (lParam == 0) {
          return FALSE;
        }
        const QDate date = m_calendar->selectedDate();
        *reinterpret_cast<SYSTEMTIME*>(lParam) = SYSTEMTIME{static_cast<WORD>(date.year()),
                                                            static_cast<WORD>(date.month()),
                                                            static_cast<WORD>(date.dayOfWeek() % 7),
                                                            static_cast<WORD>(date.day()),
                                                            0,
                                                            0,
                                                            0,
                                                            0};
        return TRUE;
      }
      case MCM_SETCURSEL: {
        if (lParam == 0) {
          return FALSE;
        }
        const auto& st = *reinterpret_cast<const SYSTEMTIME*>(lParam);
        const QDate date(st.wYear, st.wMonth, st.wDay);
        if (!date.isValid() || date < m_calendar->minimumDate() ||
            date > m_calendar->maximumDate()) {
          return FALSE;
        }
        m_bSetting = true;
        m_calendar->setSelectedDate(date);
        m_calendar->setCurrentPage(date.year(), date.month());
        m_bSetting = false;
        m_selected = m_calendar->selectedDate();
        return TRUE;
      }
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override { return {}; }
  void SetText(const QString&) override {}

 private:
  // A date typed into the grid that does not exist (29 February 2023) reaches the calendar as its
  // first day; it is refused with a beep and the selection stays where it was.
  void SelectionChanged() {
    const QDate date = m_calendar->selectedDate();
    if (!m_bSetting && m_bTyping && date == m_calendar->minimumDate() && m_selected.isValid() &&
        m_selected != date) {
      m_bTyping = false;
      QApplication::beep();
      m_bSetting = true;
      m_calendar->setSelectedDate(m_selected);
      m_calendar->setCurrentPage(m_selected.year(), m_selected.month());
      m_bSetting = false;
      return;
    }
    m_selected = date;
    NotifyValueChanged(m_calendar->focusProxy());
  }

  QCalendarWidget* const m_calendar;
  QDate m_selected;         // the selection before the latest change
  bool m_bSetting = false;  // the selection is being set by MCM_SETCURSEL or a refusal
  bool m_bTyping = false;   // digits were typed into the grid since it took the focus
};

}  // namespace

std::unique_ptr<Window> CreateMonthCalWindow(DialogWindow& dialog, const ControlTemplate& t,
                                             const QRect& rect) {
  return std::make_unique<MonthCalWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
