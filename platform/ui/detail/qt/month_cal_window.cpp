// The month calendar: its widget, inside its sunken edge, what a screen reader is told of its
// day grid and navigation bar, and its window.
#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/widgets.h"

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

// One day of a month calendar's grid, for a screen reader's review and a click by its place: a
// table cell named by its day number, selected when it is the selected date.
class CalendarCellAccessible : public QAccessibleInterface {
 public:
  CalendarCellAccessible(QAbstractItemView* view, QAccessibleInterface* grid, int row, int column)
      : m_view(view), m_grid(grid), m_row(row), m_column(column) {}

  bool isValid() const override { return m_view != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_grid->window(); }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return m_grid; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && m_view != nullptr ? Index().data().toString() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (m_view == nullptr) {
      return {};
    }
    const QRect local = m_view->visualRect(Index());
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (m_view != nullptr) {
      state.selectable = true;
      state.selected =
          m_view->selectionModel() != nullptr && m_view->selectionModel()->isSelected(Index());
      state.invisible = !m_view->isVisible();
    }
    return state;
  }

 private:
  QModelIndex Index() const { return m_view->model()->index(m_row, m_column); }

  QPointer<QAbstractItemView> m_view;
  QAccessibleInterface* const m_grid;
  const int m_row;
  const int m_column;
};

// The day grid of a month calendar, which holds the focus: named as its calendar, it reads the
// selected date in full (weekday, day, month and year) and tells of each change, as a spin button
// of dates; its value is the date's day number. Its days are its cells, without the week's
// headings, so that moving in it reads one date, not a week.
class CalendarGridAccessible : public QAccessibleWidget,
                               public QAccessibleValueInterface,
                               public QAccessibleTextInterface {
 public:
  explicit CalendarGridAccessible(QWidget* grid) : QAccessibleWidget(grid, QAccessible::SpinBox) {}
  ~CalendarGridAccessible() override {
    for (const auto& [cell, id] : m_cells) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  int childCount() const override {
    const QAbstractItemModel* model = Model();
    return model != nullptr
               ? (model->rowCount() - FirstRow()) * (model->columnCount() - FirstColumn())
               : 0;
  }
  QAccessibleInterface* child(int index) const override {
    const QAbstractItemModel* model = Model();
    if (model == nullptr || index < 0 || index >= childCount()) {
      return nullptr;
    }
    const int columns = model->columnCount() - FirstColumn();
    const int key = index;
    const auto found = m_cells.find(key);
    if (found != m_cells.end()) {
      return QAccessible::accessibleInterface(found->second);
    }
    auto* cell =
        new CalendarCellAccessible(View(), const_cast<CalendarGridAccessible*>(this),
                                   FirstRow() + index / columns, FirstColumn() + index % columns);
    m_cells.emplace(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) {
        return i;
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* cell = child(i);
      if (cell != nullptr && cell->rect().contains(x, y)) {
        return cell;
      }
    }
    return nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    const QCalendarWidget* calendar = Calendar();
    if (calendar == nullptr) {
      return QAccessibleWidget::text(kind);
    }
    if (kind == QAccessible::Name) {
      return calendar->accessibleName();
    }
    if (kind == QAccessible::Value) {
      return Shown();
    }
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override {
    const QCalendarWidget* calendar = Calendar();
    return calendar != nullptr ? static_cast<double>(calendar->selectedDate().toJulianDay()) : 0.0;
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override {
    const QCalendarWidget* calendar = Calendar();
    return calendar != nullptr ? static_cast<double>(calendar->maximumDate().toJulianDay()) : 0.0;
  }
  QVariant minimumValue() const override {
    const QCalendarWidget* calendar = Calendar();
    return calendar != nullptr ? static_cast<double>(calendar->minimumDate().toJulianDay()) : 0.0;
  }
  QVariant minimumStepSize() const override { return 1.0; }

  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    return Shown().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(widget()); }
  QAbstractItemModel* Model() const { return View() != nullptr ? View()->model() : nullptr; }
  // The grid's first row and column of days, past the weekday and week-number headings.
  int FirstRow() const {
    const QCalendarWidget* calendar = Calendar();
    return calendar != nullptr &&
                   calendar->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader
               ? 1
               : 0;
  }
  int FirstColumn() const {
    const QCalendarWidget* calendar = Calendar();
    return calendar != nullptr &&
                   calendar->verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader
               ? 1
               : 0;
  }
  QCalendarWidget* Calendar() const {
    return qobject_cast<QCalendarWidget*>(widget()->parentWidget());
  }
  QString Shown() const {
    const QCalendarWidget* calendar = Calendar();
    return calendar != nullptr ? calendar->locale().toString(calendar->selectedDate(),
                                                             QStringLiteral("dddd d MMMM yyyy"))
                               : QString();
  }

  mutable std::map<int, QAccessible::Id> m_cells;  // the cells handed out, by child index
};

// The month calendar's navigation bar: a tool bar named by the month and year it shows.
class CalendarBarAccessible : public QAccessibleWidget {
 public:
  explicit CalendarBarAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

  QString text(QAccessible::Text kind) const override {
    const auto* calendar = qobject_cast<QCalendarWidget*>(widget()->parentWidget());
    if (kind == QAccessible::Name && calendar != nullptr) {
      return calendar->locale().toString(QDate(calendar->yearShown(), calendar->monthShown(), 1),
                                         QStringLiteral("MMMM yyyy"));
    }
    return QAccessibleWidget::text(kind);
  }
};

class MonthCalWindow : public Window {
 public:
  MonthCalWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle),
        m_calendar(new CalendarWidget(dialog.widget(),
                                      (t.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) != 0)) {
    KeepDayEventsInGrid(m_calendar);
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
    // Typed dates are read here rather than by the calendar's own date editor, which takes a day
    // typed alone into the clock's month and turns every date with a month into 1 January 1601.
    m_calendar->setDateEditEnabled(false);
    Track(QObject::connect(m_calendar, &QCalendarWidget::selectionChanged, m_calendar,
                           [this] { NotifyValueChanged(m_calendar->focusProxy()); }));
    if (QWidget* grid = m_calendar->focusProxy()) {
      auto* hook = new EventHook(grid, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
          return Typed(*static_cast<QKeyEvent*>(event));
        }
        if (event->type() == QEvent::FocusOut) {
          m_typed.clear();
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
  // Digits and separators typed into the grid build a date, taken on Return: a day alone is in
  // the month shown, a day and a month in its year, else day, month and year in the order of the
  // locale's short date (with or without separators: "29022023", "29/2/2023"). A date that does
  // not exist or lies outside the range is refused with a beep, and the selection stays.
  bool Typed(const QKeyEvent& key) {
    const QString text = key.text();
    const bool plain = (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
    if (plain && text.size() == 1 &&
        (text[0].isDigit() || QStringLiteral("/.- ").contains(text[0]))) {
      if (m_typed.size() < 16) {
        m_typed += text;
      }
      return true;
    }
    if (m_typed.isEmpty()) {
      return false;
    }
    if (key.key() == Qt::Key_Escape || key.key() == Qt::Key_Backspace) {
      m_typed = key.key() == Qt::Key_Escape ? QString() : m_typed.chopped(1);
      return true;
    }
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) {
      m_typed.clear();
      return false;
    }
    const QDate date = ParseTyped(m_typed);
    m_typed.clear();
    if (!date.isValid() || date < m_calendar->minimumDate() || date > m_calendar->maximumDate()) {
      QApplication::beep();
    } else {
      m_calendar->setSelectedDate(date);
      m_calendar->setCurrentPage(date.year(), date.month());
    }
    return true;
  }

  QDate ParseTyped(const QString& typed) const {
    QStringList parts =
        typed.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    const QDate shown(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    if (parts.size() == 1 && parts[0].size() == 8) {
      // Eight digits: two for the day, two for the month, four for the year, in locale order.
      const QString digits = parts[0];
      parts.clear();
      int at = 0;
      for (const QChar field : LocaleOrder()) {
        const int width = field == u'y' ? 4 : 2;
        parts.append(digits.mid(at, width));
        at += width;
      }
      return FromParts(parts, LocaleOrder());
    }
    if (parts.size() == 1 && parts[0].size() <= 2) {
      return QDate(shown.year(), shown.month(), parts[0].toInt());
    }
    if (parts.size() == 2) {
      // Day and month in the locale's order of the two.
      const QString order = QString(LocaleOrder()).remove(u'y');
      return FromParts(parts + QStringList{QString::number(shown.year())}, order + u'y');
    }
    if (parts.size() == 3) {
      return FromParts(parts, LocaleOrder());
    }
    return {};
  }

  // "dMy", "Mdy" or "ydM": the order of day, month and year in the locale's short date.
  QString LocaleOrder() const {
    const QString format = m_calendar->locale().dateFormat(QLocale::ShortFormat);
    std::vector<std::pair<qsizetype, QChar>> fields = {
        {format.indexOf(u'd'), u'd'}, {format.indexOf(u'M'), u'M'}, {format.indexOf(u'y'), u'y'}};
    std::sort(fields.begin(), fields.end());
    return QString(fields[0].second) + fields[1].second + fields[2].second;
  }

  static QDate FromParts(const QStringList& parts, const QString& order) {
    int day = 0;
    int month = 0;
    int year = 0;
    for (qsizetype i = 0; i < order.size() && i < parts.size(); ++i) {
      const int value = parts[i].toInt();
      (order[i] == u'd' ? day : order[i] == u'M' ? month : year) = value;
    }
    return QDate(year, month, day);
  }

  QCalendarWidget* const m_calendar;
  QString m_typed;  // what has been typed towards a date since the last Return
};

}  // namespace

QAccessibleInterface* CalendarAccessibleOf(QWidget* widget) {
  if (qobject_cast<QCalendarWidget*>(widget->parentWidget()) == nullptr) {
    return nullptr;
  }
  if (qobject_cast<QAbstractItemView*>(widget) != nullptr) {
    return new CalendarGridAccessible(widget);
  }
  if (widget->objectName() == QLatin1String("qt_calendar_navigationbar")) {
    return new CalendarBarAccessible(widget);
  }
  return nullptr;
}

std::unique_ptr<Window> CreateMonthCalWindow(DialogWindow& dialog, const ControlTemplate& t,
                                             const QRect& rect) {
  return std::make_unique<MonthCalWindow>(dialog, t, rect);
}

}  // namespace platform::ui::detail
