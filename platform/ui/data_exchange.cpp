#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/dialog.h"

using platform::ui::detail::DialogWindow;
using platform::ui::detail::Window;

namespace {

Window* Control(CDataExchange* pDX, int id) {
  Window* dialog =
      pDX != nullptr && pDX->m_pDlgWnd != nullptr ? Window::Of(*pDX->m_pDlgWnd) : nullptr;
  return dialog != nullptr && dialog->IsDialog()
             ? static_cast<DialogWindow*>(dialog)->FindControl(id)
             : nullptr;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (Window::Of(control) != nullptr) {
    return;
  }
  if (Window* window = Control(pDX, id)) {
    window->Attach(control);
  }
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  if (pDX == nullptr || pDX->m_pDlgWnd == nullptr) {
    return;
  }
  if (pDX->m_bSaveAndValidate != 0) {
    pDX->m_pDlgWnd->GetDlgItemText(id, value);
  } else {
    pDX->m_pDlgWnd->SetDlgItemText(id, value);
  }
}


void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  Window* first = Control(pDX, firstId);
  if (first == nullptr) {
    return;
  }
  const std::vector<Window*> group = static_cast<DialogWindow*>(first->dialog())->RadioGroup(first);
  if (pDX->m_bSaveAndValidate != 0) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (group[i]->Send(BM_GETCHECK) == BST_CHECKED) {
        value = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    group[i]->Send(BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
  }
}
