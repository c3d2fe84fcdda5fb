#include "platform/ui/detail/qt/dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "platform/ui/detail/mul_div.h"
#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/button_window.h"
#include "platform/ui/detail/qt/gdi_internal.h"
#include "platform/ui/detail/qt/hooks.h"
#include "platform/ui/detail/qt/posted_queue.h"
#include "platform/ui/detail/qt/qt_text.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/qt/widgets.h"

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

void DialogWidget::reject() {
  if (onCancel) {
    onCancel();
  }
}

bool DialogWidget::focusNextPrevChild(bool next) {
  if (onTab && onTab(next)) {
    return true;
  }
  return QDialog::focusNextPrevChild(next);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  if (onClose) {
    onClose();
  }
  // Whatever the table decided: the window closes only if the dialog ended.
  if (isVisible()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && onHelp) {
    onHelp();
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // The default button's command reads what the controls show: the focus moves to the button
    // first, as a click moves it, so that the focused edit's kill-focus stores its value.
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (!button->isDefault() || !button->isVisible()) {
        continue;
      }
      if (button->isEnabled() && button->focusPolicy() != Qt::NoFocus) {
        button->setFocus(Qt::OtherFocusReason);
      }
      // The kill-focus handler may have disabled the button.
      if (button->isEnabled()) {
        button->click();
      }
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void DialogWidget::paintEvent(QPaintEvent* event) {
  if (onPaint) {
    onPaint([this, event] { QDialog::paintEvent(event); });
  } else {
    QDialog::paintEvent(event);
  }
}

namespace {

// The dialog font of a template: the desktop's dialog font for the shell face names.
QFont DialogFont(const DialogTemplate& t) {
  if ((t.style & DS_SETFONT) == 0) {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }
  const QString face = FromUtf8(t.typeface);
  const bool shell = face.compare(u"MS Shell Dlg", Qt::CaseInsensitive) == 0 ||
                     face.compare(u"MS Shell Dlg 2", Qt::CaseInsensitive) == 0 || face.isEmpty();
  QFont font = shell ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(face);
  if (t.pointSize > 0) {
    font.setPointSize(t.pointSize);
  }
  if (t.weight > 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(t.weight, 1, 1000)));
  }
  font.setItalic(t.italic != 0);
  return font;
}

}  // namespace

DialogWindow::DialogWindow(CDialog& dialog, const DialogTemplate& t)
    : Window(nullptr, 0, t.style, t.exStyle), m_cdialog(dialog) {}

std::unique_ptr<DialogWindow> DialogWindow::Build(CDialog& dialog, const DialogTemplate& t,
                                                  QWidget* parentWidget) {
  InstallAccessibleFactory();  // before any widget, whose interface Qt may create at once
  std::unique_ptr<DialogWindow> window(new DialogWindow(dialog, t));
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  flags |= (t.style & WS_CAPTION) == WS_CAPTION ? Qt::WindowTitleHint : Qt::WindowFlags{};
  flags |= (t.style & WS_SYSMENU) != 0 ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                       : Qt::WindowFlags{};
  flags |= (t.style & WS_MINIMIZEBOX) != 0 ? Qt::WindowMinimizeButtonHint : Qt::WindowFlags{};
  flags |= (t.style & WS_MAXIMIZEBOX) != 0 ? Qt::WindowMaximizeButtonHint : Qt::WindowFlags{};
  auto* widget = new DialogWidget(parentWidget, flags);
  window->SetWidget(widget);

  const QFont font = DialogFont(t);
  widget->setFont(font);
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  window->m_baseX = std::max(1, (alphabet / 26 + 1) / 2);
  window->m_baseY = std::max(1, metrics.height());

  widget->setWindowTitle(FromUtf8(t.caption));
  const QRect frame = window->ToPixels(t.x, t.y, t.cx, t.cy);
  if ((t.style & WS_THICKFRAME) != 0) {
    widget->resize(frame.size());
  } else {
    widget->setFixedSize(frame.size());
  }
  widget->move(frame.topLeft());  // placed where the template says, not centred
  widget->setSizeGripEnabled(false);

  if (!window->BuildControls(t)) {
    return nullptr;
  }

  DialogWindow* self = window.get();
  widget->onClose = [self] { self->Send(WM_CLOSE); };
  widget->onCancel = [self] { self->Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); };
  widget->onHelp = [self] { self->Send(WM_COMMAND, MAKEWPARAM(ID_HELP & 0xFFFF, 0)); };
  widget->onTab = [self](bool next) { return !self->m_destroyed && self->MoveTabFocus(next); };
  widget->onPaint = [self](const std::function<void()>& paintDefault) {
    self->m_paintDefault = &paintDefault;
    self->Send(WM_PAINT);
    self->m_paintDefault = nullptr;
  };
  window->SetUnhook([widget] {
    widget->onClose = nullptr;
    widget->onCancel = nullptr;
    widget->onHelp = nullptr;
    widget->onTab = nullptr;
    widget->onPaint = nullptr;
  });

  window->m_context = std::make_unique<QObject>();
  window->m_queue = PostedQueue::Create(
      window->m_context.get(), kPostedMessageLimit,
      [](Window* target, UINT message, WPARAM w, LPARAM l) { target->Send(message, w, l); });
  window->Attach(WndOfDialog(dialog));
  window->Register(window->m_queue);
  for (const auto& control : window->m_controls) {
    control->Register(window->m_queue);
  }
  return window;
}

bool DialogWindow::BuildControls(const DialogTemplate& t) {
  Window* previous = nullptr;
  std::shared_ptr<std::vector<RadioWidget*>> group;
  for (const ControlTemplate& control : t.controls) {
    std::unique_ptr<Window> window = CreateControlWindow(*this, control, previous);
    if (window == nullptr) {
      return false;
    }
    if ((control.style & WS_GROUP) != 0) {
      group.reset();
    }
    if (window->IsRadioButton()) {
      if (group == nullptr) {
        group = std::make_shared<std::vector<RadioWidget*>>();
      }
      auto* radio = static_cast<RadioWidget*>(window->widget());
      group->push_back(radio);
      radio->group = group;
    }
    Window* built = window.get();
    auto* hook = new EventHook(built->widget(), [this, built](QObject*, QEvent* event) {
      if (event->type() == QEvent::EnabledChange) {
        KeepFocusUsable(*built);
      }
      return false;
    });
    built->widget()->installEventFilter(hook);
    previous = window.get();
    m_controls.push_back(std::move(window));
  }
  PutControlsInTheirGroups();
  // Qt's focus chain holds every control that takes the focus, in template order; the Tab key
  // itself follows the tab stops (MoveTabFocus).
  QWidget* lastFocusable = nullptr;
  for (const auto& control : m_controls) {
    if (control->widget()->focusPolicy() != Qt::NoFocus) {
      if (lastFocusable != nullptr) {
        QWidget::setTabOrder(lastFocusable, control->widget());
      }
      lastFocusable = control->widget();
    }
  }
  return true;
}

void DialogWindow::PutControlsInTheirGroups() {
  std::vector<std::pair<GroupBoxWidget*, QRect>> boxes;
  for (const auto& control : m_controls) {
    if (control->IsGroupBox()) {
      boxes.emplace_back(static_cast<GroupBoxWidget*>(control->widget()),
                         control->widget()->geometry());
    }
  }
  for (const auto& control : m_controls) {
    QWidget* widget = control->widget();
    if (control->IsGroupBox()) {
      continue;
    }
    const QRect place = widget->geometry();
    GroupBoxWidget* frame = nullptr;
    QRect frameRect;
    for (const auto& [box, rect] : boxes) {
      const bool smaller =
          frame == nullptr || rect.width() * rect.height() < frameRect.width() * frameRect.height();
      if (rect.contains(place) && smaller) {
        frame = box;
        frameRect = rect;
      }
    }
    if (frame == nullptr) {
      continue;
    }
    // In template order, so the stacking within the box stays the template's. The control keeps
    // its own font: a group box's font is for its title.
    const bool hidden = widget->isHidden();
    QFont font = widget->font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    widget->setParent(frame);
    widget->setFont(font);
    widget->setGeometry(place.translated(-frameRect.topLeft()));
    widget->setVisible(!hidden);
  }
}

std::vector<std::unique_ptr<Window>>::const_iterator DialogWindow::ControlOf(
    const QWidget* widget) const {
  return std::find_if(m_controls.begin(), m_controls.end(), [widget](const auto& control) {
    QWidget* own = control->widget();
    return widget != nullptr && own != nullptr && (own == widget || own->isAncestorOf(widget)) &&
           !(control->IsGroupBox() && own != widget);
  });
}

std::pair<std::size_t, std::size_t> DialogWindow::GroupAround(std::size_t index) const {
  std::size_t first = index;
  while (first > 0 && (m_controls[first]->style() & WS_GROUP) == 0) {
    --first;
  }
  std::size_t last = index + 1;
  while (last < m_controls.size() && (m_controls[last]->style() & WS_GROUP) == 0) {
    ++last;
  }
  return {first, last};
}

bool DialogWindow::MoveTabFocus(bool next) {
  const auto count = m_controls.size();
  if (count == 0) {
    return false;
  }
  const auto current = ControlOf(dialogWidget()->focusWidget());
  std::size_t index = 0;
  std::pair<std::size_t, std::size_t> own{0, 0};
  if (current != m_controls.end()) {
    index = static_cast<std::size_t>(current - m_controls.begin());
    own = GroupAround(index);
  } else {
    index = next ? count - 1 : 0;
  }
  const auto usable = [](const Window& control) {
    const QWidget* widget = control.widget();
    return widget->isEnabled() && widget->isVisibleTo(widget->window()) &&
           widget->focusPolicy() != Qt::NoFocus;
  };
  for (std::size_t n = 1; n <= count; ++n) {
    const std::size_t at = next ? (index + n) % count : (index + count - n) % count;
    if (current != m_controls.end() && at >= own.first && at < own.second) {
      continue;
    }
    const Window& candidate = *m_controls[at];
    if ((candidate.style() & WS_TABSTOP) == 0 || !usable(candidate)) {
      continue;
    }
    QWidget* target = candidate.widget();
    if (candidate.IsRadioButton()) {
      // The checked button of the group, when it can take the focus.
      const auto [first, last] = GroupAround(at);
      for (std::size_t i = first; i < last; ++i) {
        Window& radio = *m_controls[i];
        if (radio.IsRadioButton() && usable(radio) && radio.Send(BM_GETCHECK) == BST_CHECKED) {
          target = radio.widget();
          break;
        }
      }
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

void DialogWindow::KeepFocusUsable(const Window& changed) {
  DialogWidget* widget = dialogWidget();
  if (widget == nullptr || m_destroyed) {
    return;
  }
  QWidget* focus = widget->focusWidget();
  if (focus != nullptr && focus->isEnabled()) {
    return;
  }
  // The focus was cleared, or stays on a disabled control: on to the next usable tab stop, or
  // to the control just enabled when it is one.
  if (focus == nullptr && changed.IsEnabled() && (changed.style() & WS_TABSTOP) != 0 &&
      changed.widget()->focusPolicy() != Qt::NoFocus) {
    changed.widget()->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (focus != nullptr) {
    MoveTabFocus(true);
  } else {
    FocusFirstTabStop();
  }
}

DialogWindow::~DialogWindow() {
  if (!m_destroyed && m_queue != nullptr) {
    m_queue->Close();
  }
  m_destroyed = true;  // the widgets' hooks stop here
  // Every window cuts its hooks into the widgets, then the widgets go while every window still
  // exists: an event their destruction sends (the focus leaving a control) reaches filters whose
  // window is still there. The windows go last.
  for (const auto& control : m_controls) {
    control->DetachAll();
  }
  DetachAll();
  delete widget();
  m_controls.clear();
  m_context.reset();
}

DialogWidget* DialogWindow::dialogWidget() const {
  return static_cast<DialogWidget*>(widget());
}

Window* DialogWindow::FindControl(int id) const {
  const auto it = std::find_if(m_controls.begin(), m_controls.end(),
                               [id](const auto& control) { return control->id() == id; });
  return it != m_controls.end() ? it->get() : nullptr;
}

std::vector<Window*> DialogWindow::RadioGroup(const Window* first) const {
  std::vector<Window*> group;
  auto it = std::find_if(m_controls.begin(), m_controls.end(),
                         [first](const auto& control) { return control.get() == first; });
  for (bool start = true; it != m_controls.end(); ++it, start = false) {
    if (!start && ((*it)->style() & WS_GROUP) != 0) {
      break;
    }
    if ((*it)->IsRadioButton()) {
      group.push_back(it->get());
    }
  }
  return group;
}

bool DialogWindow::FocusNextInGroup(const Window& from, bool forward) {
  const auto self = std::find_if(m_controls.begin(), m_controls.end(),
                                 [&from](const auto& control) { return control.get() == &from; });
  if (self == m_controls.end()) {
    return false;
  }
  const auto at = static_cast<std::size_t>(self - m_controls.begin());
  const auto [first, last] = GroupAround(at);
  const std::size_t count = last - first;
  const std::size_t start = at - first;
  for (std::size_t n = 1; n < count; ++n) {
    const std::size_t index = first + (start + (forward ? n : count - n)) % count;
    QWidget* candidate = m_controls[index]->widget();
    if (candidate->isEnabled() && candidate->isVisible() &&
        candidate->focusPolicy() != Qt::NoFocus) {
      candidate->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

QRect DialogWindow::ToPixels(int x, int y, int cx, int cy) const {
  return {RoundedMulDiv(x, m_baseX, 4), RoundedMulDiv(y, m_baseY, 8), RoundedMulDiv(cx, m_baseX, 4),
          RoundedMulDiv(cy, m_baseY, 8)};
}

void DialogWindow::MapDialogRect(RECT& rect) const {
  rect.left = RoundedMulDiv(rect.left, m_baseX, 4);
  rect.right = RoundedMulDiv(rect.right, m_baseX, 4);
  rect.top = RoundedMulDiv(rect.top, m_baseY, 8);
  rect.bottom = RoundedMulDiv(rect.bottom, m_baseY, 8);
}

void DialogWindow::FocusFirstTabStop() {
  for (const auto& control : m_controls) {
    QWidget* w = control->widget();
    if ((control->style() & WS_TABSTOP) != 0 && w->isEnabled() && !w->isHidden() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void DialogWindow::RunModal() {
  DialogWidget* widget = dialogWidget();
  if (WatchesModalLoops()) {
    // Queued: it runs inside the modal loop, once the dialog is shown.
    QMetaObject::invokeMethod(
        widget,
        [this] {
          if (WatchesModalLoops() && !m_destroyed) {
            OnModalLoop(m_cdialog);
          }
        },
        Qt::QueuedConnection);
  }
  // The window may be destroyed and deleted inside its loop; then nothing of it is touched after.
  const QPointer<DialogWidget> alive(widget);
  widget->exec();
  // Hidden already; what was posted before the end is still handled, turn by turn of a loop, as
  // the posted close of a logout has it handled before the close.
  if (alive != nullptr && m_ending && !m_postedBeforeEndHandled && !m_destroyed) {
    QEventLoop rest;
    m_rest = &rest;
    rest.exec();
    if (alive != nullptr) {
      m_rest = nullptr;
    }
  }
}

void DialogWindow::End(int result) {
  if (!m_ending) {
    m_ending = true;
    m_queue->WhenHandled([this] {
      m_postedBeforeEndHandled = true;
      if (m_rest != nullptr) {
        m_rest->quit();
      }
    });
  }
  dialogWidget()->done(result);
}

void DialogWindow::Destroy() {
  if (m_destroyed) {
    return;
  }
  Send(WM_DESTROY);
  m_destroyed = true;
  widget()->hide();
  StopTimers();
  m_queue->Close();
  if (m_rest != nullptr) {
    m_rest->quit();  // nothing more will be handled
  }
  for (const auto& control : m_controls) {
    control->DetachAll();
    control->Unregister();
  }
  DetachAll();
  Unregister();
}

LRESULT DialogWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      return Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    case WM_COMMAND:
      // Commands no window row takes go on to the application object.
      RouteToApplication(HIWORD(wParam), LOWORD(wParam));
      return 0;
    case WM_PAINT:
      if (m_paintDefault != nullptr) {
        (*m_paintDefault)();
      }
      return 0;
    case WM_SETICON: {
      const auto icon = reinterpret_cast<HICON>(lParam);
      HICON& slot = wParam == ICON_BIG ? m_bigIcon : m_smallIcon;
      const HICON old = slot;
      slot = icon;
      const QIcon* shown = IconFromHandle(m_bigIcon != nullptr ? m_bigIcon : m_smallIcon);
      widget()->setWindowIcon(shown != nullptr ? *shown : QIcon());
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? m_bigIcon : m_smallIcon);
    default:
      return Window::DefaultProc(message, wParam, lParam);
  }
}

QString DialogWindow::Text() const {
  return widget()->windowTitle();
}

void DialogWindow::SetText(const QString& text) {
  widget()->setWindowTitle(text);
}

void DestroyDialogWindow(DialogWindow* window) {
  if (window == nullptr) {
    return;
  }
  window->Destroy();
  if (DispatchDepth() > 0) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [window] { delete window; }, Qt::QueuedConnection);
  } else {
    delete window;
  }
}

}  // namespace platform::ui::detail
