/*
 * Supplies Qt with accessible interfaces for the library's widgets, and holds the helpers those
 * interfaces share. Once the factory is installed, Qt calls it with an object and a class name,
 * and the first kind that recognises the object provides the interface. The text methods keep no
 * copy of the text, caret or selection: each call finds the line edit through the owner and reads
 * or changes it there. Value changes travel the other way, from a control through its interface to
 * Qt's accessibility update.
 */
#include "platform/ui/detail/qt/accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QLineEdit>

#include "platform/ui/detail/qt/hooks.h"

namespace platform::ui::detail {
namespace {

QAccessibleInterface* Accessible(const QString& className, QObject* object) {
  // Radio buttons and up-down arrows are asked for by the object alone, so they come before the
  // widget cast and the kinds that also depend on the class name.
  if (QAccessibleInterface* radio = RadioAccessibleOf(object)) {
    return radio;
  }
  if (QAccessibleInterface* arrows = UpDownAccessibleOf(object)) {
    return arrows;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) {
    // A null result leaves the object to Qt, which goes on to the next base class name and then to
    // its own interfaces.
    return nullptr;
  }
  if (QAccessibleInterface* edit = EditAccessibleOf(className, widget)) {
    return edit;
  }
  if (QAccessibleInterface* picker = PickerAccessibleOf(className, widget)) {
    return picker;
  }
  if (QAccessibleInterface* text = StaticTextAccessibleOf(className, widget)) {
    return text;
  }
  if (QAccessibleInterface* group = GroupAccessibleOf(className, widget)) {
    return group;
  }
  return CalendarAccessibleOf(widget);
}

}  // namespace

LineEditText::LineEditText(QWidget* owner) : m_owner(owner) {}

void LineEditText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const QLineEdit* edit = Edit();
  // The end offset is exclusive: "234" selected in "12345" is told as 1 to 4. In every other case
  // both offsets stay 0, an empty range.
  if (edit != nullptr && selectionIndex == 0 && edit->hasSelectedText() && TellsSelection()) {
    *startOffset = edit->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit->selectedText().size());
  }
}

int LineEditText::selectionCount() const {
  const QLineEdit* edit = Edit();
  // Tests the same conditions as selection(), so that a count of 1 always comes with a range to
  // read.
  return edit != nullptr && edit->hasSelectedText() && TellsSelection() ? 1 : 0;
}

void LineEditText::addSelection(int startOffset, int endOffset) {
  // A line edit holds a single selection, so adding one replaces whatever was selected.
  setSelection(0, startOffset, endOffset);
}

void LineEditText::removeSelection(int selectionIndex) {
  if (QLineEdit* edit = Edit(); edit != nullptr && selectionIndex == 0) {
    edit->deselect();
  }
}

void LineEditText::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (QLineEdit* edit = Edit(); edit != nullptr && selectionIndex == 0) {
    // QLineEdit takes a start and a length, so offsets 2 to 5 become start 2, length 3.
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
  // The offset just past the last character is the caret's place at the end; it has no glyph to
  // measure and gets a width of one pixel.
  const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
  const QRect local(x, contents.top() + (contents.height() - metrics.height()) / 2, width,
                    metrics.height());
  return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int LineEditText::offsetAtPoint(const QPoint& point) const {
  QLineEdit* edit = Edit();
  // The point comes in screen coordinates, while the edit expects its own.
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
  // The search covers all descendants and may find nothing, which is why each caller checks for
  // null.
  return m_owner->findChild<QLineEdit*>();
}

QString LineEditText::Text() const {
  const QLineEdit* edit = Edit();
  // The displayed text is used, so an edit in password mode gives its mask characters and not what
  // was typed.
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
  // disconnect() returns true only if the connection existed. A repaint is therefore added only in
  // place of a handler that was really removed, and a second call adds no duplicate.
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
  // The announcement hook runs before Qt is told. It takes a number, so a value that is text which
  // cannot be read as one, such as a written-out date, reaches it as 0; the event below carries
  // the value unconverted.
  OnAnnouncement(QAccessible::ValueChanged, widget, current.toDouble());
  QAccessibleValueChangeEvent event(widget, current);
  QAccessible::updateAccessibility(&event);
}

void InstallAccessibleFactory() {
  // The initialiser of a local static runs once, at the first call, which is what keeps later
  // calls from installing again.
  static const bool installed = [] {
    QAccessible::installFactory(&Accessible);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::ui::detail
