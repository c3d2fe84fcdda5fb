// Where a widget sits in its window, in the window's pixels, whichever widget holds it (a control
// framed by a group box is the box's child).
//
//   testing_support::PlaceInWindow(button)   // QRect(155, 30, 103, 36)
#pragma once

#include <QRect>
#include <QWidget>

namespace testing_support {

inline QRect PlaceInWindow(const QWidget* widget) {
  return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

}  // namespace testing_support
