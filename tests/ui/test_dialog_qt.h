// The test dialog's fixture on the Qt backend, with what a person's input does not reach: the
// widgets themselves (geometry, fonts, what a screen reader reads) and the dialog's layout in
// pixels.
#pragma once

#include <QRect>
#include <QWidget>

#include "platform/ui/testing/test_seam.h"
#include "test_dialog.h"

namespace ui_test {

// Where the dialog places a control of its template, in pixels: place and size convert separately,
// as the dialog builds its controls.
inline QRect Mapped(const CDialog& dialog, const platform::ui::ControlTemplate& control) {
  RECT rect{control.x, control.y, control.cx, control.cy};
  dialog.MapDialogRect(&rect);
  return QRect(rect.left, rect.top, rect.right, rect.bottom);
}

class QtDialogFixture : public DialogFixture {
 public:
  QWidget* Widget(int id) const { return platform::ui::test::ControlWidget(*dlg, id); }
  QWidget* DialogWidget() const { return platform::ui::test::WidgetOf(*dlg); }
};

}  // namespace ui_test
