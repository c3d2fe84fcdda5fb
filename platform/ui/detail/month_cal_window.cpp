// The window of a month calendar, inside its sunken edge.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFrame>

#include "platform/ui/detail/control_windows.h"
#include "platform/ui/detail/dialog_window.h"

namespace platform::ui::detail {
namespace {

class MonthCalWindow : public Window {
 public:
  MonthCalWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle),
        m_calendar(new QCalendarWidget(dialog.widget())) {
    m_calendar->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    m_calendar->setVerticalHeaderFormat((t.style & MCS_WEEKNUMBERS) != 0
                                            ? QCalendarWidget::ISOWeekNumbers
                                            : QCalendarWidget::NoVerticalHeader);
    m_calendar->setSelectedDate(LocalDateTimeNow().date());
    QRect inner = rect;
    if ((t.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) != 0) {
      // The sunken edge is a frame stacked behind the calendar, which sits inside it; the edge
      // leaves every press to the calendar.
      m_edge = new QFrame(dialog.widget());
      m_edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      m_edge->setLineWidth(1);
      m_edge->setGeometry(rect);
      m_edge->setAttribute(Qt::WA_TransparentForMouseEvents);
      m_edge->stackUnder(m_calendar);
      m_edge->setVisible((t.style & WS_VISIBLE) != 0);
      inner = rect.adjusted(1, 1, -1, -1);
    }
    SetWidget(m_calendar);
    SetUpControl(m_calendar, t, inner, true);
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
        m_calendar->setSelectedDate(date);
        m_calendar->setCurrentPage(date.year(), date.month());
        return TRUE;
      }
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override { return {}; }
  void SetText(const QString&) override {}

 private:
  QCalendarWidget* const m_calendar;
  QFrame* m_edge = nullptr;
};

}  // namespace

std::unique_ptr<Window> CreateMonthCalWindow(DialogWindow& dialog, const ControlTemplate& t,
                                             const QRect& rect) {
  return std::make_unique<MonthCalWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
