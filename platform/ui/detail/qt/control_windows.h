// The windows of the template's controls, one kind per source file: buttons (push buttons, check
// boxes, radio buttons, group boxes), statics, edits, date-time pickers, month calendars and
// up-down controls, each file holding the kind's window, its Qt widget and what a screen reader is
// told of it. A widget calls back through std::function hooks that its window sets and clears; a
// hook that is empty does nothing, so a widget outliving its window (deferred deletion) stays
// silent. CreateControlWindow (dialog_window.h) picks the kind by window class. UI thread only.
#pragma once

#include <QDateTime>
#include <QRect>
#include <memory>

#include "platform/ui/detail/qt/window.h"

class QWidget;

namespace platform::ui::detail {

class DialogWindow;

// Common set-up of a control's widget: place, enabled and shown state from the style, focus by
// WS_TABSTOP (none at all when `takesFocus` is false), accessible name and description.
void SetUpControl(QWidget* widget, const ControlTemplate& t, const QRect& rect, bool takesFocus);

// A calendar record as a wall-clock QDateTime (no time zone). False for fields that do not form a
// date and time; `value` is then untouched.
bool ToDateTime(const SYSTEMTIME& st, QDateTime& value);
// A wall-clock QDateTime as a calendar record, the day of the week filled in.
SYSTEMTIME ToSystemTime(const QDateTime& value);
// The local time now, as the local-time service reports it.
QDateTime LocalDateTimeNow();

std::unique_ptr<Window> CreateButtonWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect);
std::unique_ptr<Window> CreateStaticWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect);
std::unique_ptr<Window> CreateEditWindow(DialogWindow& dialog, const ControlTemplate& t,
                                         const QRect& rect);
std::unique_ptr<Window> CreateDateTimeWindow(DialogWindow& dialog, const ControlTemplate& t,
                                             const QRect& rect);
std::unique_ptr<Window> CreateMonthCalWindow(DialogWindow& dialog, const ControlTemplate& t,
                                             const QRect& rect);
// `previous` is the control before it in the template, the buddy of UDS_AUTOBUDDY.
std::unique_ptr<Window> CreateUpDownWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect, Window* previous);

}  // namespace platform::ui::detail
