// The Qt widgets that need more than their stock behaviour to act as the template's controls.
//
// Each calls back through std::function hooks that its window sets and clears; a hook that is
// empty does nothing, so a widget outliving its window (deferred deletion) stays silent.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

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
