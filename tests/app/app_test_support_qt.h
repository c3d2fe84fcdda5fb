// What the demo dialog's Qt-only tests add to the shared fixture: the widgets themselves, for the
// geometry, the screen reader's view and input at a pixel of a widget.
//
//   class MyTest : public app_test::QtDemoDialogTest {};
//   TEST_F(MyTest, ClicksTheFirstDay) {
//     QWidget* hit = ClickAt(IDC_ALARM_DATE, QPoint(20, 60));
//     ...
//   }
#pragma once

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include "app_test_support.h"
#include "platform/ui/testing/test_seam.h"

namespace app_test {

class QtDemoDialogTest : public DemoDialogTest {
 protected:
  using DemoDialogTest::ClickAt;

  QWidget* Control(int id) const { return platform::ui::test::ControlWidget(m_dlg, id); }

  // Presses the left mouse button at `local` in control `id` on the widget really under that
  // point, as the window system delivers a click; returns that widget.
  QWidget* ClickAt(int id, QPoint local) {
    QWidget* control = Control(id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control != nullptr ? ClickOn(control, local) : nullptr;
  }
  static QWidget* ClickOn(QWidget* widget, QPoint local) {
    const QPoint global = widget->mapToGlobal(local);
    QWidget* hit = QApplication::widgetAt(global);
    EXPECT_NE(hit, nullptr) << "nothing under " << local.x() << "," << local.y();
    if (hit != nullptr) {
      QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFromGlobal(global));
    }
    return hit;
  }
  // Sends a key press and release to whichever widget has the focus.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    QTest::keyClick(focus, key, modifiers);
  }
  // Types `text` into whichever widget has the focus, key by key.
  static void Keys(const QString& text) { TypeText(text.toStdString()); }
};

}  // namespace app_test
