// The widgets of a WC_BUTTON control that the dialog's window reaches too: it runs the radio
// groups and puts the controls a group box frames inside the box (dialog_window.cpp). The rest of
// the control, its window and what a screen reader is told of it, is in button_window.cpp.
// UI thread only.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <memory>
#include <vector>

namespace platform::ui::detail {

// A radio button of the template: checks itself on a click only when automatic, leaves the
// others of its group to the group logic, moves and clicks through its group with the arrow
// keys, and can draw its caption right-aligned (BS_RIGHT).
class RadioWidget : public QRadioButton {
 public:
  RadioWidget(const QString& text, QWidget* parent, bool automatic, bool rightAligned);

  // The buttons of the radio group in template order, shared by the group's members.
  std::shared_ptr<std::vector<RadioWidget*>> group;

 protected:
  void nextCheckState() override;
  bool hitButton(const QPoint& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const bool m_automatic;
  const bool m_rightAligned;
};

// A group box drawn with an etched frame whose top line runs through the middle of the title,
// which starts one average character in. The controls it frames are its children, so that a
// screen reader meets them inside their group; disabling the box greys its title and leaves
// them as they are, since each control is enabled on its own.
class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  bool shownEnabled() const { return m_bEnabled; }
  void setShownEnabled(bool enabled);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_bEnabled = true;
};

}  // namespace platform::ui::detail
