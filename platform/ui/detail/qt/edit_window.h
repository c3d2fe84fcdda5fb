// The window of an edit control; an up-down control with UDS_ARROWKEYS takes its Up and Down keys.
#pragma once

#include <QRect>
#include <functional>

#include "platform/ui/detail/qt/window.h"

namespace platform::ui::detail {

class DialogWindow;
class EditWidget;

class EditWindow : public Window {
 public:
  EditWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect);

  // Hands the Up and Down keys to `step` (an up-down control with UDS_ARROWKEYS); it returns
  // whether it used the key.
  void SetArrowKeys(std::function<bool(int)> step);
  // Makes the edit a spin button to a screen reader: `range` gives the up-down's bounds, `step`
  // steps as its arrows do.
  void SetSpin(std::function<bool(int& lower, int& upper)> range, std::function<void(int)> step);

  QString Text() const override;
  void SetText(const QString& text) override;

 private:
  EditWidget* const m_edit;
};

}  // namespace platform::ui::detail
