// The Qt widgets that need more than their stock behaviour to act as the template's controls.
//
// Each calls back through std::function hooks that its window sets and clears; a hook that is
// empty does nothing, so a widget outliving its window (deferred deletion) stays silent.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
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
  // Tab and Shift+Tab, and the focus leaving a control that is disabled or hidden: returns
  // whether it moved the focus (else Qt's own focus chain does).
  std::function<bool(bool next)> onTab;

  void reject() override;

 protected:
  bool focusNextPrevChild(bool next) override;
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

// A check box that takes a click anywhere in its box, not only on the mark and the caption.
class CheckBoxWidget : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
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

// A static text: drawn from the top of its contents, wrapped at words, inside an optional frame.
// Not a QLabel, so that a change of its text tells a screen reader nothing unless the window
// says so (a status line announces, a clock does not).
class StaticTextWidget : public QFrame {
 public:
  explicit StaticTextWidget(QWidget* parent) : QFrame(parent) {}

  QString text() const { return m_text; }
  void setText(const QString& text);
  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment alignment);

  // A status line: each change of its text is announced.
  bool announcesChanges = false;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
  Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};

// An edit: digits only when asked (ES_NUMBER), focus changes as notifications, and the Up and
// Down keys handed to an up-down control that takes them (UDS_ARROWKEYS).
class EditWidget : public QLineEdit {
 public:
  EditWidget(QWidget* parent, bool digitsOnly);

  std::function<void()> onFocusIn;
  std::function<void()> onFocusOut;
  std::function<bool(int step)> onArrowKey;  // returns true when the key was used
  // Set by an up-down control that has this edit as its buddy: the edit is then a spin button
  // to a screen reader, with the up-down's range. Returns false when there is none.
  std::function<bool(int& lower, int& upper)> spinRange;
  // Steps the value as the up-down's arrows do (+1 towards the upper bound); null without one.
  std::function<void(int step)> spinStep;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const bool m_digitsOnly;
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
