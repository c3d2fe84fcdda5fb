// The up-down control: its widget (two arrows), what a screen reader is told of it, and its
// window, which steps a range and writes the buddy's number.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/edit_window.h"

namespace platform::ui::detail {
namespace {

// An up-down control: two arrow buttons, upper and lower half, repeating while held.
class UpDownWidget : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent);

  std::function<void(int step)> onStep;  // +1 for the upper arrow, -1 for the lower
  // The position and the range, for a screen reader; false when unknown.
  std::function<bool(int& pos, int& lower, int& upper)> onValue;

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

// The arrows take no focus, so a click on them leaves the keyboard focus where it was, for
// instance in the buddy. The first timeout comes 400 ms after the press and shortens the interval
// to 60 ms, which gives a pause and then a fast repeat.
UpDownWidget::UpDownWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  m_repeat.setInterval(400);
  QObject::connect(&m_repeat, &QTimer::timeout, this, [this] {
    m_repeat.setInterval(60);
    Step();
  });
}

// The hook is tested on each call because the window clears it when it detaches, while the widget
// may live on.
void UpDownWidget::Step() {
  if (m_pressed != 0 && onStep) {
    onStep(m_pressed);
  }
}

void UpDownWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // With a height of 22, a press at y 10.9 is the upper arrow and one at y 11 the lower.
  m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
  update();
  // The last hold may have left the interval at 60 ms, so each press sets it back. The timer must
  // start before Step: a handler that disables the control during that first step stops the timer
  // through changeEvent, and a later start would set it going again.
  m_repeat.setInterval(400);
  m_repeat.start();
  Step();
}

void UpDownWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_pressed = 0;
    m_repeat.stop();
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void UpDownWidget::changeEvent(QEvent* event) {
  // A disabled widget gets no mouse release, so a hold has to end here or the timer would keep
  // running.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) {
    m_pressed = 0;
    m_repeat.stop();
  }
  QWidget::changeEvent(event);
}

void UpDownWidget::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  const int half = height() / 2;
  // An odd height gives its spare pixel to the lower half: 23 splits into 11 and 12.
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[i];
    const bool down = m_pressed == (i == 0 ? 1 : -1);
    button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawPrimitive(QStyle::PE_PanelButtonBevel, button);
    QStyleOption arrow = button;
    // The arrow sits inside its button by a quarter of the shorter side, at least 2 pixels. A half
    // of 16 by 11 gives an inset of 2 and an arrow of 12 by 7.
    const int inset = std::max(2, std::min(halves[i].width(), halves[i].height()) / 4);
    arrow.rect = halves[i].adjusted(inset, inset, -inset, -inset);
    painter.drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                          arrow);
  }
}

// An up-down control: a spin button of its own, with its position, range and the two steps.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit UpDownAccessible(UpDownWidget* arrows)
      : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::ValueInterface:
        // The value interface is a second base class, so the cast must adjust the pointer before
        // it becomes void*.
        return static_cast<QAccessibleValueInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return currentValue().toString();
    }
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return Read()[0]; }
  // A screen reader cannot set the position directly; it moves it through the step actions of
  // doAction.
  void setCurrentValue(const QVariant&) override {}
  // The bounds may be stored in reverse. The initial 100 and 0 are reported as minimum 0 and
  // maximum 100.
  QVariant maximumValue() const override { return std::max(Read()[1], Read()[2]); }
  QVariant minimumValue() const override { return std::min(Read()[1], Read()[2]); }
  QVariant minimumStepSize() const override { return 1; }

  QStringList actionNames() const override {
    return WithSteps(Arrows()->onStep != nullptr, QAccessibleWidget::actionNames());
  }
  // A step action calls the hook directly, without the pressed state or the repeat timer, so it
  // has to check for itself that the control is enabled. Other actions go to the base class.
  void doAction(const QString& action) override {
    const int step = StepOf(action);
    if (step == 0) {
      QAccessibleWidget::doAction(action);
    } else if (Arrows()->isEnabled() && Arrows()->onStep) {
      Arrows()->onStep(step);
    }
  }

 private:
  UpDownWidget* Arrows() const { return static_cast<UpDownWidget*>(widget()); }
  // Position, lower and upper bound.
  std::array<int, 3> Read() const {
    // The zeros are what a screen reader gets once the window has cleared onValue.
    std::array<int, 3> values{0, 0, 0};
    if (Arrows()->onValue) {
      Arrows()->onValue(values[0], values[1], values[2]);
    }
    return values;
  }
};

// Arrow clicks, the buddy edit's hooks and screen reader actions all end in Step. The buddy's
// text, when it reads as a number, takes precedence over m_pos, since the user may have typed
// since the last step.
class UpDownWindow : public Window {
 public:
  UpDownWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect, Window* previous)
      : Window(&dialog, t.id, t.style, t.exStyle), m_arrows(new UpDownWidget(dialog.widget())) {
    SetWidget(m_arrows);
    QRect place = rect;
    if ((t.style & UDS_AUTOBUDDY) != 0 && previous != nullptr) {
      m_buddy = previous;
    }
    if (m_buddy != nullptr && (t.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0) {
      // Against the buddy's edge with the buddy's height, whatever the template says; the
      // buddy gives up the room.
      QRect buddy = m_buddy->widget()->geometry();
      // For a buddy at x 10 with width 60 and arrows 16 wide, right alignment puts the arrows at x
      // 54 and leaves the buddy 44 wide. Left alignment puts them at x 10 and moves the buddy's
      // left edge to 26, its right edge staying put. Right wins if both styles are set.
      const int width = std::min(rect.width(), buddy.width());
      if ((t.style & UDS_ALIGNRIGHT) != 0) {
        place = QRect(buddy.right() + 1 - width, buddy.top(), width, buddy.height());
        buddy.setWidth(buddy.width() - width);
      } else {
        place = QRect(buddy.left(), buddy.top(), width, buddy.height());
        buddy.setLeft(buddy.left() + width);
      }
      m_buddy->widget()->setGeometry(buddy);
    }
    SetUpControl(m_arrows, t, place, false);
    // Text() is empty for this control, so without a name in the template there would be nothing
    // to announce. A buddy called Width gives "Width up-down".
    if (t.accessibleName.empty() && m_buddy != nullptr) {
      m_arrows->setAccessibleName(m_buddy->AccessibleName() + QStringLiteral(" up-down"));
    }
    m_arrows->onStep = [this](int step) { Step(step); };
    // The error flag is dropped on purpose of the interface: for unreadable or out-of-range text
    // the reader is told the last valid position.
    m_arrows->onValue = [this](int& pos, int& lower, int& upper) {
      bool error = false;
      pos = GetPos(error);
      lower = m_lower;
      upper = m_upper;
      return true;
    };
    // The cast yields null both for no buddy and for a buddy that is not an edit, and then no
    // hooks are set.
    if (auto* edit = dynamic_cast<EditWindow*>(m_buddy)) {
      edit->SetSpin(
          [this](int& lower, int& upper) {
            lower = Low();
            upper = High();
            return true;
          },
          [this](int step) {
            if (m_arrows->isEnabled()) {
              Step(step);
            }
          });
    }
    if ((t.style & UDS_ARROWKEYS) != 0) {
      if (auto* edit = dynamic_cast<EditWindow*>(m_buddy)) {
        edit->SetArrowKeys([this](int step) {
          // Returning false tells the edit that the key was not used.
          if (!m_arrows->isEnabled()) {
            return false;
          }
          Step(step);
          return true;
        });
      }
    }
    // The lambda captures the widget pointer, not this: DetachAll also runs from Window's
    // destructor, when the members of UpDownWindow are already gone.
    SetUnhook([arrows = m_arrows] {
      arrows->onStep = nullptr;
      arrows->onValue = nullptr;
    });
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case UDM_SETRANGE:
        // The high word is the lower bound and the low word the upper, both signed 16-bit: a low
        // word of 0xFFFF means -1. The position is not adjusted here; the next step clamps it.
        m_lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        m_upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
      case UDM_GETRANGE32:
        if (wParam != 0) {
          *reinterpret_cast<int*>(wParam) = m_lower;
        }
        if (lParam != 0) {
          *reinterpret_cast<int*>(lParam) = m_upper;
        }
        return 0;
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy != nullptr ? m_buddy->handle() : nullptr);
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override { return {}; }
  void SetText(const QString&) override {}

 private:
  int Low() const { return std::min(m_lower, m_upper); }
  int High() const { return std::max(m_lower, m_upper); }

  // The buddy's number, if it reads as one.
  bool ReadBuddy(long long& value) const {
    return m_buddy != nullptr && (style() & UDS_SETBUDDYINT) != 0 &&
           ParseInteger(m_buddy->Text(), true, value);
  }

  void WriteBuddy() {
    if (m_buddy != nullptr && (style() & UDS_SETBUDDYINT) != 0) {
      m_buddy->SetText(QString::number(m_pos));
    }
  }

  // Takes over the buddy's number only if it lies in the range. With range 0 to 100, m_pos 40 and
  // a buddy showing 250, it returns 40 and sets error. Without a buddy number to read, m_pos is
  // returned with no error.
  int GetPos(bool& error) {
    long long value = 0;
    if (ReadBuddy(value) && value >= Low() && value <= High()) {
      m_pos = static_cast<int>(value);
      error = false;
    } else {
      error = m_buddy != nullptr && (style() & UDS_SETBUDDYINT) != 0;
    }
    return m_pos;
  }

  // One step of an arrow: up moves towards the upper bound. The result stays within the range;
  // a step that changes nothing sends nothing.
  void Step(int arrow) {
    long long current = m_pos;
    const bool readable = ReadBuddy(current);
    if (readable) {
      m_pos = static_cast<int>(std::clamp<long long>(current, Low(), High()));
    }
    // With the initial bounds 100 and 0, the upper arrow counts down, so 100 becomes 99.
    const int direction = m_upper >= m_lower ? arrow : -arrow;
    // Clamping comes after the step, from the number as typed: 250 in a range of 0 to 100 becomes
    // 100 with either arrow.
    const long long next = std::clamp<long long>(current + direction, Low(), High());
    // Text that does not read as a number never stops here, so the step goes on to replace it with
    // a valid position.
    if (readable && next == current) {
      return;
    }
    m_pos = static_cast<int>(next);
    WriteBuddy();
    NotifyValueChanged(m_arrows);
    // The position and the buddy are updated first, so the dialog's handler sees the new value.
    // The position travels as 16 bits: -1 arrives as 65535 and must be read back as signed.
    dialog()->Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(m_pos)),
                   reinterpret_cast<LPARAM>(handle()));
  }

  UpDownWidget* const m_arrows;
  // Not owned; set only in the constructor.
  Window* m_buddy = nullptr;
  int m_lower = 100;  // until UDM_SETRANGE: the up arrow moves from 100 towards 0
  int m_upper = 0;
  int m_pos = 0;
};

}  // namespace

// The caller receives a new object, or null when the object is not an up-down widget.
QAccessibleInterface* UpDownAccessibleOf(QObject* object) {
  auto* arrows = dynamic_cast<UpDownWidget*>(object);
  return arrows != nullptr ? new UpDownAccessible(arrows) : nullptr;
}

std::unique_ptr<Window> CreateUpDownWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect, Window* previous) {
  return std::make_unique<UpDownWindow>(dialog, t, rect, previous);
}

}  // namespace platform::ui::detail
