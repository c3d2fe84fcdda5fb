// The window of a dialog: its widget, its controls in template order, its queue of posted
// messages and the conversion of dialog units. UI thread only.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/detail/qt/window.h"

class QEventLoop;
class QObject;

namespace platform::ui::detail {

class DialogWidget;

class DialogWindow : public Window {
 public:
  // Builds the window and its controls, hidden, with every handle registered and `dialog`
  // attached. nullptr (nothing left behind) when a control's window class is unknown.
  static std::unique_ptr<DialogWindow> Build(CDialog& dialog, const DialogTemplate& dialogTemplate,
                                             QWidget* parentWidget);
  ~DialogWindow() override;

  bool IsDialog() const override { return true; }
  DialogWidget* dialogWidget() const;
  Window* FindControl(int id) const;
  const std::vector<std::unique_ptr<Window>>& controls() const { return m_controls; }
  // The radio buttons of the group that starts at `first`, up to the next WS_GROUP control.
  std::vector<Window*> RadioGroup(const Window* first) const;
  // Moves the focus from `from` to the next (or previous) control of its group, wrapping within
  // the group, skipping disabled, hidden and unfocusable ones. A control alone in its group keeps
  // the focus. Returns whether the focus moved.
  //   group {Sun}: Right on Sun leaves the focus on Sun
  bool FocusNextInGroup(const Window& from, bool forward);

  // Dialog units to pixels: x and width by the average character width / 4, y and height by the
  // character height / 8, each rounded.
  QRect ToPixels(int x, int y, int cx, int cy) const;
  void MapDialogRect(RECT& rect) const;
  int baseUnitX() const { return m_baseX; }
  int baseUnitY() const { return m_baseY; }

  void FocusFirstTabStop();
  // Tab (`next`) or Shift+Tab from the focused control, as the dialog keys of the platform do:
  // to the next enabled, shown tab stop in template order, past the focused control's group;
  // a radio group is entered at its checked button. Returns whether the focus moved.
  //   focus on "Repeat every" (checked, no tab stop), Tab: the next tab stop after its group
  bool MoveTabFocus(bool next);
  // Shows the dialog modally and returns when it has ended (EndDialog) and the messages posted to
  // it before the end have been handled, as each turn of the loop would have handled them.
  void RunModal();
  // Hides the dialog and ends its modal loop once what was posted to it by now is handled.
  void End(int result);
  // WM_DESTROY through the table, then timers stopped, posted messages dropped, handles
  // unregistered and every CWnd detached. The widgets stay until the object is deleted.
  void Destroy();

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QString Text() const override;
  void SetText(const QString& text) override;

 private:
  explicit DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate);
  bool BuildControls(const DialogTemplate& dialogTemplate);
  // Makes each control a child of the smallest group box that frames it.
  void PutControlsInTheirGroups();
  // The control whose widget is `widget` or holds it, or m_controls.end().
  std::vector<std::unique_ptr<Window>>::const_iterator ControlOf(const QWidget* widget) const;
  // The first and one-past-last control of the group of control `index` (from one WS_GROUP to
  // the next).
  std::pair<std::size_t, std::size_t> GroupAround(std::size_t index) const;
  // After a control was enabled or disabled: the focus never rests on a disabled control.
  void KeepFocusUsable(const Window& changed);

  CDialog& m_cdialog;
  std::unique_ptr<QObject> m_context;  // receives the posted-message deliveries
  std::shared_ptr<PostedQueue> m_queue;
  std::vector<std::unique_ptr<Window>> m_controls;
  const std::function<void()>* m_paintDefault = nullptr;  // while WM_PAINT is handled
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
  int m_baseX = 1;
  int m_baseY = 1;
  bool m_destroyed = false;
  bool m_ending = false;  // End has run: the loop waits for what was posted before
  bool m_postedBeforeEndHandled = false;
  QEventLoop* m_rest = nullptr;  // runs after the modal loop until then, while RunModal waits
};

// Destroys and deletes `window`; when a message handler is running, the deletion waits for the
// event loop's next turn, since that handler may still be inside one of the widgets.
void DestroyDialogWindow(DialogWindow* window);

// Creates the window of one control of the template; `previous` is the control before it.
std::unique_ptr<Window> CreateControlWindow(DialogWindow& dialog, const ControlTemplate& control,
                                            Window* previous);

}  // namespace platform::ui::detail
