// CDialog: a dialog built from a template resource, run modally or modelessly; its data exchange
// with its controls is data_exchange.h's (included here).
//
// DoModal builds the window and every control from the template (in template order: z-order,
// tab order; WS_GROUP starts each radio group), calls OnInitDialog, shows the window and runs
// its event loop until EndDialog. Closing the window (the close box, Escape) goes through the
// table as WM_CLOSE and IDCANCEL, whose default handling calls EndDialog(IDCANCEL). EndDialog
// hides the window at once; the messages posted to it before then are still handled, one a turn
// of the loop as before. Then the window is destroyed (WM_DESTROY through the table) and DoModal
// returns the value given to EndDialog. The dialog cannot be maximised or resized.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally (see the overview). Returns the EndDialog value, or -1 when the
  // template is missing or cannot be built (nothing is shown then).
  virtual INT_PTR DoModal();
  // Builds and shows the dialog without a modal loop; DestroyWindow ends it. Returns 1, or 0
  // when the template is missing or a window already exists.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);

  // Called once the window and its controls exist; the base runs UpdateData(FALSE). Return 1 to
  // let the library put the focus on the first tab stop.
  virtual BOOL OnInitDialog();
  void DoDataExchange(CDataExchange* pDX) override;
  virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();  // EndDialog(IDCANCEL)
  // Hides the dialog and ends the modal loop with `result` once the messages posted to it by now
  // have been handled (the window is destroyed after it). For a modeless dialog, hides it.
  void EndDialog(int result);
  // Converts a rectangle from dialog units to pixels with the dialog font's base units.
  //   base units 6 x 13: {15, 49, 77, 64} -> {23, 80, 116, 104}
  void MapDialogRect(LPRECT rect) const;

  BOOL DestroyWindow() override;

  const platform::ui::MessageTable* GetMessageMap() const override { return GetThisMessageMap(); }
  static const platform::ui::MessageTable* GetThisMessageMap();

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL Build(UINT templateId, bool modal);

  UINT m_templateId;
  CWnd* m_parent;
  int m_result = 0;
  bool m_ended = false;
};
