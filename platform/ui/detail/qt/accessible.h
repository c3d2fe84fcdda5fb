// What screen readers are told about the widgets of our own kinds that Qt cannot describe
// unaided: an up-down control is a spin button with its position, range and steps; an edit with
// an up-down as its buddy is a spin button too; a radio button whose group the dialog runs (not
// Qt's auto-exclusion) is still a radio button with its checked state; a date-time picker reports
// the field it edits as its value; a group box is the grouping of the controls it frames; a
// status line is a notification; a month calendar's day grid reads the selected date in full.
// Each control's interfaces are kept in its own file, beside its widget and its window; here are
// the one factory that asks every kind in turn, and what several controls share. A `className`
// is one Qt asks the factory with: the object's class and then each base with a meta-object, in
// turn; our widgets have none of their own, so an edit is asked for first as a "QLineEdit".
// Installed before the first dialog is built. UI thread only.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QCalendarWidget;
class QLineEdit;
class QObject;
class QWidget;

namespace platform::ui::detail {

// Installs the accessibility factory for those widgets; once per process, later calls do nothing.
void InstallAccessibleFactory();

// Keeps the accessibility events about the days of `calendar` with its day grid. Qt's item view
// under it tells of its current and selected day itself, by an index that counts the weekday and
// week-number headings the grid leaves out, and also while the calendar is hidden (a picker's
// drop-down follows the picker's date): a screen reader would follow the focus to another day's
// cell, or into a window not shown. Those events are cut; the grid's own value change, which reads
// the selected date in full, tells of each day. Best right after the calendar is made; a second
// call does nothing.
void KeepDayEventsInGrid(QCalendarWidget* calendar);

// The interfaces of a radio button and of a group box (its class named `className`), kept with
// the button control (button_window.cpp); nullptr for any other object.
QAccessibleInterface* RadioAccessibleOf(QObject* object);
QAccessibleInterface* GroupAccessibleOf(const QString& className, QWidget* widget);

// The interface of an edit's line edit (its class named `className`, not inside a spin box),
// kept with the edit control (edit_window.cpp); nullptr for any other object.
QAccessibleInterface* EditAccessibleOf(const QString& className, QWidget* widget);

// The interface of a date-time picker (its class named `className`), kept with the control
// (date_time_window.cpp); nullptr for any other object.
QAccessibleInterface* PickerAccessibleOf(const QString& className, QWidget* widget);

// The interfaces of a month calendar's day grid and navigation bar, kept with the control
// (month_cal_window.cpp); a date-time picker's drop-down calendar has them too. nullptr for any
// other object.
QAccessibleInterface* CalendarAccessibleOf(QWidget* widget);

// The interface of a static text (its class named `className`), kept with the control
// (static_window.cpp); nullptr for any other object.
QAccessibleInterface* StaticTextAccessibleOf(const QString& className, QWidget* widget);

// The interface of an up-down control's arrows, kept with the control (up_down_window.cpp);
// nullptr for any other object.
QAccessibleInterface* UpDownAccessibleOf(QObject* object);

// The text of a line edit as a screen reader reads it: characters, caret and selection. The text
// interface of an edit's and of a date-time picker's accessible interface, which derive from it.
class LineEditText : public QAccessibleTextInterface {
 public:
  // `owner` is the edit, or a widget that holds one (a picker).
  explicit LineEditText(QWidget* owner);
  virtual ~LineEditText() = default;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 protected:
  // Whether the selection is told; a number field's is not (see EditAccessible).
  virtual bool TellsSelection() const;

 private:
  QLineEdit* Edit() const;
  QString Text() const;

  QWidget* const m_owner;  // the edit, or the picker that holds one
};

// Increment and decrement, as a spin button offers them, before the widget's own actions.
QStringList WithSteps(bool canStep, const QStringList& own);
// +1, -1, or 0 for an action that is not a step.
int StepOf(const QString& action);

// Tells a screen reader that the value of `widget` changed (its interface reads the new one).
void NotifyValueChanged(QWidget* widget);

}  // namespace platform::ui::detail
