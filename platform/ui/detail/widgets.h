// The Qt widgets that need more than their stock behaviour to act as the template's controls.
//
// Each calls back through std::function hooks that its window sets and clears; a hook that is
// empty does nothing, so a widget outliving its window (deferred deletion) stays silent.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ui::detail {

// The dialog's top-level widget: closing, Escape, F1 and painting become messages; Return
// presses the default button with the focus moved to it first.
class DialogWidget : public QDialog {
 public:
  using QDialog::QDialog;

  std::function<void()> onClose;                              // the close box: WM_CLOSE
  std::function<void()> onCancel;                             // Escape: IDCANCEL
  std::function<void()> onHelp;                               // F1: ID_HELP
  std::function<void(const std::function<void()>&)> onPaint;  // WM_PAINT around the default

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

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

// An edit: digits only when asked (ES_NUMBER), focus changes as notifications, and the Up and
// Down keys handed to an up-down control that takes them (UDS_ARROWKEYS).
class EditWidget : public QLineEdit {
 public:
  EditWidget(QWidget* parent, bool digitsOnly);

  std::function<void()> onFocusIn;
  std::function<void()> onFocusOut;
  std::function<bool(int step)> onArrowKey;  // returns true when the key was used

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const bool m_digitsOnly;
};

// An up-down control: two arrow buttons, upper and lower half, repeating while held.
class UpDownWidget : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent);

  std::function<void(int step)> onStep;  // +1 for the upper arrow, -1 for the lower

  QSize sizeHint() const override { return {16, 22}; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Step();

  int m_pressed = 0;  // +1 upper arrow held, -1 lower, 0 none
  QTimer m_repeat;
};

// Calls `filter` for each event of the objects it is installed on; true swallows the event.
class EventHook : public QObject {
 public:
  EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> filter)
      : QObject(parent), m_filter(std::move(filter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return m_filter ? m_filter(watched, event) : false;
  }

 private:
  std::function<bool(QObject*, QEvent*)> m_filter;
};

}  // namespace platform::ui::detail
