/*
 * Drives Qt widgets with simulated mouse and keyboard input and waits inside nested event loops. A
 * click resolves a CWnd to its widget, turns the point into screen coordinates and proceeds only
 * if that widget or a part of it is on top there. Keys go to the application's focus widget, so
 * the intended window has to be active first. The message box and modal dialog watchers work by
 * filling the callback slots of hooks_qt.h for as long as they live.
 */
#include "platform/ui/testing/input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <utility>

#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/qt/window.h"
#include "platform/ui/dialog.h"
#include "platform/ui/testing/hooks_qt.h"
#include "platform/ui/wnd.h"

namespace platform::ui::test {
namespace {

QWidget* WidgetOfWnd(const CWnd& wnd) {
  detail::Window* window = detail::WindowOf(wnd);
  return window != nullptr ? window->widget() : nullptr;
}

Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::kTab:
      return Qt::Key_Tab;
    case Key::kReturn:
      return Qt::Key_Return;
    case Key::kEscape:
      return Qt::Key_Escape;
    case Key::kSpace:
      return Qt::Key_Space;
    case Key::kUp:
      return Qt::Key_Up;
    case Key::kDown:
      return Qt::Key_Down;
    case Key::kLeft:
      return Qt::Key_Left;
    case Key::kRight:
      return Qt::Key_Right;
    case Key::kHome:
      return Qt::Key_Home;
    case Key::kEnd:
      return Qt::Key_End;
    case Key::kDelete:
      return Qt::Key_Delete;
    case Key::kBackspace:
      return Qt::Key_Backspace;
    case Key::kF4:
      return Qt::Key_F4;
  }
  return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
  Qt::KeyboardModifiers result = Qt::NoModifier;
  if ((modifiers & kShift) != 0) {
    result |= Qt::ShiftModifier;
  }
  if ((modifiers & kControl) != 0) {
    result |= Qt::ControlModifier;
  }
  if ((modifiers & kAlt) != 0) {
    result |= Qt::AltModifier;
  }
  return result;
}

// The widget really under a point, if it is the one aimed at or a part of it, and the point in
// that widget's coordinates; no widget when something else is there.
struct Hit {
  QWidget* widget = nullptr;
  QPoint local;
};

// What is under `local` of `widget`.
Hit HitOn(QWidget* widget, QPoint local) {
  // The check goes through screen coordinates because widgetAt looks across all the application's
  // windows. A descendant counts as a hit, such as the edit field inside a picker, while a widget
  // covering the target gives an empty Hit.
  const QPoint global = widget->mapToGlobal(local);
  QWidget* hit = QApplication::widgetAt(global);
  if (hit == nullptr || (hit != widget && !widget->isAncestorOf(hit))) {
    return {};
  }
  return {hit, hit->mapFromGlobal(global)};
}

// What is under the point (`fx`, `fy`) of `control`, as fractions of its width and height.
Hit HitAt(const CWnd& control, double fx, double fy) {
  QWidget* widget = WidgetOfWnd(control);
  if (widget == nullptr) {
    return {};
  }
  // Fractions are meant to stay below 1: in a widget 80 wide, 0.5 gives x 40, but 1.0 gives 80,
  // one past the last column.
  return HitOn(widget, QPoint(static_cast<int>(widget->width() * fx),
                              static_cast<int>(widget->height() * fy)));
}

// A press and release where `hit` is; false when nothing was hit.
bool Click(const Hit& hit) {
  if (hit.widget == nullptr) {
    return false;
  }
  QTest::mouseClick(hit.widget, Qt::LeftButton, Qt::NoModifier, hit.local);
  return true;
}

// Quits `loop` as soon as `done` holds, checked before every event the application handles.
class QuitWhenDone : public QObject {
 public:
  // Both arguments are kept as references, so the loop and the condition must outlive this object.
  QuitWhenDone(QEventLoop& loop, const std::function<bool()>& done) : m_loop(loop), m_done(done) {}

  bool eventFilter(QObject*, QEvent*) override {
    Check();
    // False lets the event continue to its receiver; true would swallow it.
    return false;
  }
  void Check() {
    if (m_done()) {
      m_loop.quit();
    }
  }

 private:
  QEventLoop& m_loop;
  const std::function<bool()>& m_done;
};

}  // namespace

void EnsureUiStarted() {
  detail::EnsureUiStarted();
}

bool WindowsCanBeShown() {
  return QCoreApplication::instance() != nullptr;  // the offscreen platform has no display to lack
}

bool BringToFront(const CWnd& window) {
  QWidget* widget = WidgetOfWnd(window);
  if (widget == nullptr) {
    return false;
  }
  widget->show();
  widget->activateWindow();
  // Activation is only a request to the window system, so this handles events until it takes
  // effect or the wait times out.
  return QTest::qWaitForWindowActive(widget);
}

bool ClickAt(const CWnd& control, double fx, double fy) {
  return Click(HitAt(control, fx, fy));
}

// The target is resolved now, not at delivery: whatever covers the point later, the events still
// go to the widget found here.
bool QueueClickAt(const CWnd& control, double fx, double fy) {
  const Hit hit = HitAt(control, fx, fy);
  if (hit.widget == nullptr) {
    return false;
  }
  const QPointF local(hit.local);
  const QPointF global = hit.widget->mapToGlobal(local);
  // postEvent takes ownership of the events, which is why they are allocated with new and not
  // deleted here.
  QCoreApplication::postEvent(
      hit.widget, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
  // The second button argument is the state after the event: the left button is down after the
  // press, and none is after the release.
  QCoreApplication::postEvent(
      hit.widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
  return true;
}

void PressKey(Key key, unsigned modifiers) {
  // Without a focused widget the key is dropped silently.
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr) {
    QTest::keyClick(focus, QtKey(key), QtModifiers(modifiers));
  }
}

void TypeText(std::string_view text) {
  static constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  for (const char c : text) {
    // Each character goes to whichever widget has the focus by then, as typing does.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
      return;
    }
    // Typing "a%" sends a plain click for the first character, then Shift down, the click with
    // Shift held, and Shift up for the second.
    if ((c >= 'A' && c <= 'Z') || kShifted.find(c) != std::string_view::npos) {
      QTest::keyPress(focus, Qt::Key_Shift);
      QTest::keyClick(focus, c, Qt::ShiftModifier);
      QTest::keyRelease(focus, Qt::Key_Shift, Qt::ShiftModifier);
    } else {
      QTest::keyClick(focus, c);
    }
  }
}

int FocusedId(const CWnd& dialog) {
  detail::Window* window = detail::WindowOf(dialog);
  if (window == nullptr || !window->IsDialog()) {
    return 0;
  }
  // The cast relies on the IsDialog check above.
  const auto& controls = static_cast<detail::DialogWindow*>(window)->controls();
  // Climbs from the focused widget through its parents until one is a control's own widget, so
  // focus in a nested part resolves to the control that contains it.
  for (QWidget* part = QApplication::focusWidget(); part != nullptr; part = part->parentWidget()) {
    for (const auto& control : controls) {
      if (control->widget() == part) {
        return control->id();
      }
    }
  }
  return 0;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  // A condition that already holds returns before any event is handled.
  if (done()) {
    return true;
  }
  QEventLoop loop;
  QuitWhenDone quitter(loop, done);
  QCoreApplication::instance()->installEventFilter(&quitter);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&quitter] { quitter.Check(); });
  poll.start(5);
  // The loop is the timer's context object, so when the wait ends early the pending shot dies with
  // the loop and cannot call into it.
  QTimer::singleShot(bound, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::instance()->removeEventFilter(&quitter);
  // The condition is evaluated once more, so one that became true just at the time-out counts as
  // success. It has to stay true, though: a condition that held only for a moment ends the loop
  // yet returns false.
  return done();
}

bool LetTheLoopTurn(int turns) {
  // Shared, so that turns still queued after a time-out find their state gone and stop.
  auto left = std::make_shared<int>(turns);
  // The function refers to itself through a weak pointer, since a shared one would form a cycle
  // and never be freed. With 3 turns the count goes 2, 1, 0, and the call queues itself again
  // after the first two.
  auto turn = std::make_shared<std::function<void()>>();
  *turn = [left, next = std::weak_ptr<std::function<void()>>(turn)] {
    if (--*left > 0) {
      if (const auto again = next.lock()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), *again, Qt::QueuedConnection);
      }
    }
  };
  QMetaObject::invokeMethod(QCoreApplication::instance(), *turn, Qt::QueuedConnection);
  return RunUntil([&] { return *left <= 0; });
}

bool UnderWine() {
  return false;
}

MessageBoxCloser::MessageBoxCloser() {
  // The callback captures this, so the object has to stay at its address until the destructor
  // clears the slot. There is a single slot, so a second closer would take it over and then leave
  // it empty for the first.
  MessageBoxAction() = [this](const std::string& text, const std::string& caption, UINT type) {
    m_shown.push_back({text, caption, type});
    return true;
  };
}

MessageBoxCloser::~MessageBoxCloser() {
  MessageBoxAction() = nullptr;
}

ModalDialogWatcher::ModalDialogWatcher(std::function<void(CWnd& dialog)> action)
    : m_action(std::move(action)) {
  // The dialog is passed on to the action as its CWnd base.
  ModalLoopAction() = [this](CDialog& dialog) { m_action(dialog); };
}

ModalDialogWatcher::~ModalDialogWatcher() {
  ModalLoopAction() = nullptr;
}

bool IsShown(const CWnd& window) {
  QWidget* widget = WidgetOfWnd(window);
  return widget != nullptr && widget->isVisible();
}

bool ClickCloseBox(const CWnd& window) {
  // The window system draws the caption; its close box asks the window to close, as this does.
  QWidget* widget = WidgetOfWnd(window);
  // Only top-level widgets are accepted, because close() on a child control would merely hide it.
  if (widget == nullptr || !widget->isWindow()) {
    return false;
  }
  // The result of close() is not passed on: true means the request was made, even if the window
  // refuses to close.
  widget->close();
  return true;
}

namespace {

// The calendar of a month calendar control, or the drop-down calendar of a date-time picker.
QCalendarWidget* CalendarOf(const CWnd& control) {
  QWidget* widget = WidgetOfWnd(control);
  if (auto* calendar = qobject_cast<QCalendarWidget*>(widget)) {
    return calendar;
  }
  auto* picker = qobject_cast<QDateTimeEdit*>(widget);
  // A calendar returned for a picker may be hidden, so callers that click check visibility
  // themselves.
  return picker != nullptr && picker->calendarPopup() ? picker->calendarWidget() : nullptr;
}

// The drop-down calendar's window of `picker` while it is shown; nullptr while it is closed.
QWidget* ShownDropDown(const CWnd& picker) {
  auto* edit = qobject_cast<QDateTimeEdit*>(WidgetOfWnd(picker));
  if (edit == nullptr || !edit->calendarPopup()) {
    return nullptr;
  }
  // window() climbs from the calendar to the top-level widget holding it, whose visibility tells
  // whether the drop-down is open.
  QWidget* popup = edit->calendarWidget()->window();
  return popup->isVisible() ? popup : nullptr;
}

}  // namespace

bool ClickMonthArrow(const CWnd& calendar, MonthArrow arrow) {
  QCalendarWidget* shown = CalendarOf(calendar);
  if (shown == nullptr || !shown->isVisible()) {
    return false;
  }
  // The arrows are looked up by the object names QCalendarWidget gives its internal buttons, so
  // this depends on Qt keeping those names.
  auto* button = shown->findChild<QToolButton*>(arrow == MonthArrow::kNext
                                                    ? QStringLiteral("qt_calendar_nextmonth")
                                                    : QStringLiteral("qt_calendar_prevmonth"));
  return button != nullptr && Click(HitOn(button, button->rect().center()));
}

bool ClickCalendarDay(const CWnd& calendar, int day) {
  QCalendarWidget* shown = CalendarOf(calendar);
  auto* grid = shown != nullptr ? shown->findChild<QAbstractItemView*>() : nullptr;
  // The range matters because the scan below takes the first cell with matching text: for day 30
  // it could stop at a leading cell that belongs to the previous month.
  if (grid == nullptr || !grid->isVisible() || day < 8 || day > 20) {
    return false;
  }
  const QAbstractItemModel* model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex index = model->index(row, column);
      if (model->data(index).toString() == QString::number(day)) {
        // visualRect is in the viewport's coordinates, so the click is aimed at the viewport
        // rather than at the grid around it.
        return Click(HitOn(grid->viewport(), grid->visualRect(index).center()));
      }
    }
  }
  return false;
}

bool DropDownOpen(const CWnd& picker) {
  return ShownDropDown(picker) != nullptr;
}

bool FocusInDropDown(const CWnd& picker) {
  QWidget* popup = ShownDropDown(picker);
  // The picker's own field is in a different window from the drop-down, so focus there gives false
  // even while the calendar is open.
  return popup != nullptr && popup->isAncestorOf(QApplication::focusWidget());
}

}  // namespace platform::ui::test
