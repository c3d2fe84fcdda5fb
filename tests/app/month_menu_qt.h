// The calendar's menu of months, opened as a person opens it: a click on the month's name in the
// calendar's title, at the widget really under that point. The menu runs a loop of its own inside
// the press's handler, so the click is queued the way the window system queues a person's input
// and the caller's loop takes it; whatever is to happen while the menu is open runs from a timer.
//
//   QTimer::singleShot(0, ...);                        // runs inside the menu's loop
//   month_menu::QueueClickOnMonthName(*dlg.GetDlgItem(IDC_ALARM_DATE));
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/testing/test_seam.h"
#include "platform/ui/wnd.h"

namespace month_menu {

// Queues a press and release at the middle of the month's name of month calendar `calendar`;
// false when that is not what lies under the point.
inline bool QueueClickOnMonthName(const CWnd& calendar) {
  QWidget* widget = platform::ui::test::WidgetOf(calendar);
  auto* name = widget != nullptr
                   ? widget->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))
                   : nullptr;
  if (name == nullptr || !name->isVisible()) {
    return false;
  }
  const QPointF global = name->mapToGlobal(QPointF(name->rect().center()));
  QWidget* hit = QApplication::widgetAt(global.toPoint());
  if (hit != name) {
    return false;
  }
  const QPointF local = hit->mapFromGlobal(global);
  QCoreApplication::postEvent(hit, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(hit, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  return true;
}

// The menu of months while it is open, else nullptr.
inline QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Presses Escape on the open menu, which has the keyboard while it is open, as a popup has.
inline bool PressEscapeOnMenu() {
  QMenu* menu = OpenMenu();
  if (menu != nullptr) {
    QTest::keyClick(menu, Qt::Key_Escape);
  }
  return menu != nullptr;
}

}  // namespace month_menu
