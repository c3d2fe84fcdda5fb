#include "platform/ui/detail/qt/accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/ui/detail/qt/hooks.h"
#include "platform/ui/detail/qt/widgets.h"

namespace platform::ui::detail {
namespace {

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

QAccessibleInterface* Accessible(const QString& className, QObject* object) {
  if (QAccessibleInterface* radio = RadioAccessibleOf(object)) {
    return radio;
  }
  if (QAccessibleInterface* arrows = UpDownAccessibleOf(object)) {
    return arrows;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) {
    return nullptr;
  }
  if (QAccessibleInterface* edit = EditAccessibleOf(className, widget)) {
    return edit;
  }
  QWidget* parent = widget->parentWidget();
  if (QAccessibleInterface* picker = PickerAccessibleOf(className, widget)) {
    return picker;
  }
  if (QAccessibleInterface* text = StaticTextAccessibleOf(className, widget)) {
    return text;
  }
  if (QAccessibleInterface* group = GroupAccessibleOf(className, widget)) {
    return group;
  }
  if (qobject_cast<QCalendarWidget*>(parent) != nullptr) {
    if (qobject_cast<QAbstractItemView*>(widget) != nullptr) {
      return new CalendarGridAccessible(widget);
    }
    if (widget->objectName() == QLatin1String("qt_calendar_navigationbar")) {
      return new CalendarBarAccessible(widget);
    }
  }
  return nullptr;
}

}  // namespace

LineEditText::LineEditText(QWidget* owner) : m_owner(owner) {}

void LineEditText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const QLineEdit* edit = Edit();
  if (edit != nullptr && selectionIndex == 0 && edit->hasSelectedText() && TellsSelection()) {
    *startOffset = edit->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit->selectedText().size());
  }
}

int LineEditText::selectionCount() const {
  const QLineEdit* edit = Edit();
  return edit != nullptr && edit->hasSelectedText() && TellsSelection() ? 1 : 0;
}

void LineEditText::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void LineEditText::removeSelection(int selectionIndex) {
  if (QLineEdit* edit = Edit(); edit != nullptr && selectionIndex == 0) {
    edit->deselect();
  }
}

void LineEditText::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (QLineEdit* edit = Edit(); edit != nullptr && selectionIndex == 0) {
    edit->setSelection(startOffset, endOffset - startOffset);
  }
}

int LineEditText::cursorPosition() const {
  const QLineEdit* edit = Edit();
  return edit != nullptr ? edit->cursorPosition() : 0;
}

void LineEditText::setCursorPosition(int position) {
  if (QLineEdit* edit = Edit()) {
    edit->setCursorPosition(position);
  }
}

QString LineEditText::text(int startOffset, int endOffset) const {
  return Text().mid(startOffset, endOffset - startOffset);
}

int LineEditText::characterCount() const {
  return static_cast<int>(Text().size());
}

QRect LineEditText::characterRect(int offset) const {
  const QLineEdit* edit = Edit();
  if (edit == nullptr) {
    return {};
  }
  // Measured from the start of the shown text, as the edit lays it out unscrolled.
  const QFontMetrics metrics(edit->font());
  const QString shown = edit->displayText();
  const QRect contents = edit->contentsRect();
  const int x = contents.left() + 2 + metrics.horizontalAdvance(shown.left(offset));
  const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
  const QRect local(x, contents.top() + (contents.height() - metrics.height()) / 2, width,
                    metrics.height());
  return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int LineEditText::offsetAtPoint(const QPoint& point) const {
  QLineEdit* edit = Edit();
  return edit != nullptr ? edit->cursorPositionAt(edit->mapFromGlobal(point)) : -1;
}

void LineEditText::scrollToSubstring(int, int) {}

QString LineEditText::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

bool LineEditText::TellsSelection() const {
  return true;
}

QLineEdit* LineEditText::Edit() const {
  if (auto* edit = qobject_cast<QLineEdit*>(m_owner)) {
    return edit;
  }
  return m_owner->findChild<QLineEdit*>();
}

QString LineEditText::Text() const {
  const QLineEdit* edit = Edit();
  return edit != nullptr ? edit->displayText() : QString();
}

// Increment and decrement, as a spin button offers them, before the widget's own actions.
QStringList WithSteps(bool canStep, const QStringList& own) {
  return canStep ? QStringList{QAccessibleActionInterface::increaseAction(),
                               QAccessibleActionInterface::decreaseAction()} +
                       own
                 : own;
}

// +1, -1, or 0 for an action that is not a step.
int StepOf(const QString& action) {
  if (action == QAccessibleActionInterface::increaseAction()) {
    return 1;
  }
  return action == QAccessibleActionInterface::decreaseAction() ? -1 : 0;
}

void KeepDayEventsInGrid(QCalendarWidget* calendar) {
  auto* view = qobject_cast<QAbstractItemView*>(calendar->focusProxy());
  QItemSelectionModel* days = view != nullptr ? view->selectionModel() : nullptr;
  if (days == nullptr) {
    return;
  }
  // The view's own handlers of a new current or selected day send those events and repaint the
  // two days; the repainting is all the calendar needs of them. Qt connects them by signature,
  // as they are found here (the dialog's screen-reader tests fail should that change).
  const bool current = QObject::disconnect(days, SIGNAL(currentChanged(QModelIndex, QModelIndex)),
                                           view, SLOT(currentChanged(QModelIndex, QModelIndex)));
  const bool selected =
      QObject::disconnect(days, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), view,
                          SLOT(selectionChanged(QItemSelection, QItemSelection)));
  if (current) {
    QObject::connect(days, &QItemSelectionModel::currentChanged, view,
                     [view] { view->viewport()->update(); });
  }
  if (selected) {
    QObject::connect(days, &QItemSelectionModel::selectionChanged, view,
                     [view] { view->viewport()->update(); });
  }
}

void NotifyValueChanged(QWidget* widget) {
  if (widget == nullptr) {
    return;
  }
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
  QAccessibleValueInterface* value = access != nullptr ? access->valueInterface() : nullptr;
  if (value == nullptr) {
    return;
  }
  const QVariant current = value->currentValue();
  OnAnnouncement(QAccessible::ValueChanged, widget, current.toDouble());
  QAccessibleValueChangeEvent event(widget, current);
  QAccessible::updateAccessibility(&event);
}

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&Accessible);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::ui::detail
