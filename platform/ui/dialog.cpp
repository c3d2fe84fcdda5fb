/*
 * Takes a dialog from its template to its result. Create and DoModal both go through Build, which
 * makes the window and sends WM_INITDIALOG; DoModal then runs the loop, destroys the window and
 * returns what EndDialog stored. A handler may end or destroy the dialog while it runs, so the
 * code asks WindowOf again afterwards instead of relying on an earlier pointer.
 */
#include "platform/ui/dialog.h"

#include "platform/ui/detail/backend.h"
#include "platform/ui/win_app.h"

namespace backend = platform::ui::detail;
using platform::ui::detail::Window;

CWnd& platform::ui::detail::WndOfDialog(CDialog& dialog) {
  return dialog;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() {
  // Derived parts are already gone here, so virtual calls reach CDialog's versions and rows in a
  // derived class's table no longer run.
  DestroyWindow();
}

const platform::ui::MessageTable* CDialog::GetThisMessageMap() {
  static const platform::ui::MessageMap<CDialog, CWnd> table = {
      OnCommand(BN_CLICKED, IDOK, &CDialog::OnOK),
      OnCommand(BN_CLICKED, IDCANCEL, &CDialog::OnCancel),
  };
  return &table;
}

BOOL CDialog::Build(UINT templateId, bool modal) {
  backend::StartUi(0, nullptr, AfxGetAppName());
  Window* const existing = backend::WindowOf(*this);
  if (existing != nullptr) {
    return FALSE;
  }
  const platform::ui::DialogTemplate* dialogTemplate =
      platform::ui::FindDialogResource(static_cast<int>(templateId));
  if (dialogTemplate == nullptr) {
    return FALSE;
  }
  Window* const built = backend::BuildDialog(
      *this, *dialogTemplate, m_parent != nullptr ? backend::WindowOf(*m_parent) : nullptr);
  if (built == nullptr) {
    return FALSE;
  }
  // Reset before WM_INITDIALOG is sent, because its handler may already call EndDialog, and that
  // flag and result must survive.
  m_ended = false;
  m_result = 0;
  // `built` may dangle once the handler has run, so it is used only while this object still stands
  // for it.
  if (SendMessage(WM_INITDIALOG) != 0 && backend::WindowOf(*this) == built) {
    backend::FocusFirstTabStop(*built);
  }
  if (!modal && backend::WindowOf(*this) == built && !m_ended &&
      (dialogTemplate->style & WS_VISIBLE) != 0) {
    backend::ShowDialog(*built);
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (!Build(m_templateId, true)) {
    return -1;
  }
  // An EndDialog during WM_INITDIALOG skips the loop, yet its result is still returned below.
  if (Window* window = backend::WindowOf(*this); window != nullptr && !m_ended) {
    backend::RunModalLoop(*window, *this);
  }
  DestroyWindow();
  return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (backend::WindowOf(*this) != nullptr) {
    return FALSE;
  }
  m_templateId = templateId;
  m_parent = parent;
  return Build(templateId, false);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (Window* window = backend::WindowOf(*this)) {
    backend::EndModalLoop(*window, result);
  }
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (Window* window = backend::WindowOf(*this); window != nullptr && rect != nullptr) {
    backend::DialogUnitsToPixels(*window, *rect);
  }
}

BOOL CDialog::DestroyWindow() {
  Window* const window = backend::WindowOf(*this);
  if (window == nullptr) {
    return FALSE;
  }
  backend::DestroyDialog(*window);
  // The main window's end ends the application's own loop, if one runs.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    backend::EndApplicationLoop();
  }
  return TRUE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // This is how the virtual OnInitDialog gets called; a table row for WM_INITDIALOG would take
    // its place.
    return OnInitDialog();
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
