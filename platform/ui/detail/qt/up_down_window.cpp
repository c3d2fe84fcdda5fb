// The window of an up-down control: two arrows that step a range and write the buddy's number.
#include <algorithm>
#include <cstdint>

#include "platform/ui/detail/qt/accessible.h"
#include "platform/ui/detail/qt/control_windows.h"
#include "platform/ui/detail/qt/dialog_window.h"
#include "platform/ui/detail/qt/edit_window.h"
#include "platform/ui/detail/qt/widgets.h"

namespace platform::ui::detail {
namespace {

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
    if (t.accessibleName.empty() && m_buddy != nullptr) {
      m_arrows->setAccessibleName(m_buddy->AccessibleName() + QStringLiteral(" up-down"));
    }
    m_arrows->onStep = [this](int step) { Step(step); };
    m_arrows->onValue = [this](int& pos, int& lower, int& upper) {
      bool error = false;
      pos = GetPos(error);
      lower = m_lower;
      upper = m_upper;
      return true;
    };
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
          if (!m_arrows->isEnabled()) {
            return false;
          }
          Step(step);
          return true;
        });
      }
    }
    SetUnhook([arrows = m_arrows] {
      arrows->onStep = nullptr;
      arrows->onValue = nullptr;
    });
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case UDM_SETRANGE:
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
    const int direction = m_upper >= m_lower ? arrow : -arrow;
    const long long next = std::clamp<long long>(current + direction, Low(), High());
    if (readable && next == current) {
      return;
    }
    m_pos = static_cast<int>(next);
    WriteBuddy();
    NotifyValueChanged(m_arrows);
    dialog()->Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(m_pos)),
                   reinterpret_cast<LPARAM>(handle()));
  }

  UpDownWidget* const m_arrows;
  Window* m_buddy = nullptr;
  int m_lower = 100;  // until UDM_SETRANGE: the up arrow moves from 100 towards 0
  int m_upper = 0;
  int m_pos = 0;
};

}  // namespace

std::unique_ptr<Window> CreateUpDownWindow(DialogWindow& dialog, const ControlTemplate& t,
                                           const QRect& rect, Window* previous) {
  return std::make_unique<UpDownWindow>(dialog, t, rect, previous);
}

}  // namespace platform::ui::detail
