#include "platform/ui/data_exchange.h"

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/internal_messages.h"
#include "platform/ui/wnd.h"

namespace backend = platform::ui::detail;
using platform::ui::detail::Window;

namespace {

Window* Control(CDataExchange* pDX, int id) {
  Window* dialog =
      pDX != nullptr && pDX->m_pDlgWnd != nullptr ? backend::WindowOf(*pDX->m_pDlgWnd) : nullptr;
  return dialog != nullptr && backend::IsDialogWindow(*dialog) ? backend::FindControl(*dialog, id)
                                                               : nullptr;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  // An attached member is left alone, so the exchange can run repeatedly without attaching it
  // again.
  if (backend::WindowOf(control) != nullptr) {
    return;
  }
  if (Window* window = Control(pDX, id)) {
    backend::AttachWnd(*window, control);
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
  const std::vector<Window*> group = backend::RadioGroupOf(*first);
  if (pDX->m_bSaveAndValidate != 0) {
    // Stays -1 when no button is checked; otherwise the zero-based place in the group, so a
    // checked third button gives 2.
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (backend::SendToWindow(*group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
        value = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  // Only a button whose mark changes is set: the display refresh runs this ten times a second, and
  // on Windows every BM_SETCHECK walks the button's group through the window server.
  for (std::size_t i = 0; i < group.size(); ++i) {
    // A value outside the group, such as -1, matches no index and so clears every button.
    const WPARAM state = static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED;
    if (static_cast<WPARAM>(backend::SendToWindow(*group[i], BM_GETCHECK, 0, 0)) != state) {
      backend::SendToWindow(*group[i], BM_SETCHECK, state, 0);
    }
  }
}
