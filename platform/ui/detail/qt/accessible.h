// What screen readers are told about the widgets of our own kinds that Qt cannot describe
// unaided: an up-down control is a spin button with its position, range and steps; an edit with
// an up-down as its buddy is a spin button too; a radio button whose group the dialog runs (not
// Qt's auto-exclusion) is still a radio button with its checked state; a date-time picker reports
// the field it edits as its value; a group box is the grouping of the controls it frames; a
// status line is a notification; a month calendar's day grid reads the selected date in full.
// Installed before the first dialog is built. UI thread only.
#pragma once

#include <QString>
#include <QStringList>

class QAccessibleInterface;
class QCalendarWidget;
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

// The interface of a static text (its class named `className`), kept with the control
// (static_window.cpp); nullptr for any other object.
QAccessibleInterface* StaticTextAccessibleOf(const QString& className, QWidget* widget);

// The interface of an up-down control's arrows, kept with the control (up_down_window.cpp);
// nullptr for any other object.
QAccessibleInterface* UpDownAccessibleOf(QObject* object);

// Increment and decrement, as a spin button offers them, before the widget's own actions.
QStringList WithSteps(bool canStep, const QStringList& own);
// +1, -1, or 0 for an action that is not a step.
int StepOf(const QString& action);

// Tells a screen reader that the value of `widget` changed (its interface reads the new one).
void NotifyValueChanged(QWidget* widget);

}  // namespace platform::ui::detail
