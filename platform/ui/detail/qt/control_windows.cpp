// What the control windows share, and the choice of kind by window class.
#include "platform/ui/detail/qt/control_windows.h"

#include <QWidget>

#include "platform/kernel/local_time.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/qt_text.h"

namespace platform::ui::detail {

// Runs once the widget exists, with a rectangle already in pixels. A group box's window enables
// its widget again afterwards, because disabling it would disable the controls inside it too.
void SetUpControl(QWidget* widget, const ControlTemplate& t, const QRect& rect, bool takesFocus) {
  widget->setGeometry(rect);
  widget->setEnabled((t.style & WS_DISABLED) == 0);
  // Hiding a child explicitly matters: Qt then keeps it hidden when the dialog itself is shown.
  widget->setVisible((t.style & WS_VISIBLE) != 0);
  if (!takesFocus) {
    widget->setFocusPolicy(Qt::NoFocus);
  } else {
    // Without WS_TABSTOP the control is left out of the Tab order but still takes the focus on a
    // click.
    widget->setFocusPolicy((t.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  }
  // An empty name is not set, so that the accessible classes can fall back on their own, such as a
  // radio button's caption.
  if (!t.accessibleName.empty()) {
    widget->setAccessibleName(FromUtf8(t.accessibleName));
  }
  if (!t.accessibleDescription.empty()) {
    widget->setAccessibleDescription(FromUtf8(t.accessibleDescription));
  }
}

// The day of the week is not read. 30 February, month 0 or second 60 makes the function return
// false.
bool ToDateTime(const SYSTEMTIME& st, QDateTime& value) {
  const QDate date(st.wYear, st.wMonth, st.wDay);
  const QTime time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  if (!date.isValid() || !time.isValid()) {
    return false;
  }
  // UTC has no daylight-saving gap, so each valid wall-clock time is kept as given.
  value = QDateTime(date, time, Qt::UTC);
  return true;
}

SYSTEMTIME ToSystemTime(const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME Sunday as 0 to Saturday as 6: the remainder
  // turns 7 into 0 and leaves the others alone.
  return SYSTEMTIME{static_cast<WORD>(date.year()),          static_cast<WORD>(date.month()),
                    static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
                    static_cast<WORD>(time.hour()),          static_cast<WORD>(time.minute()),
                    static_cast<WORD>(time.second()),        static_cast<WORD>(time.msec())};
}

QDateTime LocalDateTimeNow() {
  const FILETIME now = platform::LocalNow();
  SYSTEMTIME st{};
  QDateTime value;
  // The order counts: st is filled before ToDateTime reads it. If either step fails, the current
  // UTC time is returned instead of an invalid value.
  return FileTimeToSystemTime(&now, &st) && ToDateTime(st, value) ? value
                                                                  : QDateTime::currentDateTimeUtc();
}

// Returns null for a window class that matches none of the kinds, so the caller has to check the
// result.
std::unique_ptr<Window> CreateControlWindow(DialogWindow& dialog, const ControlTemplate& t,
                                            Window* previous) {
  const QString windowClass = FromUtf8(t.windowClass);
  const auto is = [&windowClass](LPCTSTR name) {
    return windowClass.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  const QRect rect = dialog.ToPixels(t.x, t.y, t.cx, t.cy);
  if (is(WC_BUTTON)) {
    return CreateButtonWindow(dialog, t, rect);
  }
  if (is(WC_STATIC)) {
    return CreateStaticWindow(dialog, t, rect);
  }
  if (is(WC_EDIT)) {
    return CreateEditWindow(dialog, t, rect);
  }
  if (is(DATETIMEPICK_CLASS)) {
    return CreateDateTimeWindow(dialog, t, rect);
  }
  if (is(MONTHCAL_CLASS)) {
    return CreateMonthCalWindow(dialog, t, rect);
  }
  if (is(UPDOWN_CLASS)) {
    return CreateUpDownWindow(dialog, t, rect, previous);
  }
  return nullptr;
}

}  // namespace platform::ui::detail
