#include "platform/ui/dialog.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/ui_start.h"
#include "platform/ui/detail/widgets.h"
#include "platform/ui/win_app.h"

using platform::ui::detail::DialogWindow;
using platform::ui::detail::Window;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() {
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
  platform::ui::detail::EnsureUiStarted();
  if (m_window != nullptr) {
    return FALSE;
  }
  const platform::ui::DialogTemplate* dialogTemplate =
      platform::ui::FindDialogResource(static_cast<int>(templateId));
  if (dialogTemplate == nullptr) {
    return FALSE;
  }
  Window* parentWindow = m_parent != nullptr ? Window::Of(*m_parent) : nullptr;
  std::unique_ptr<DialogWindow> window = DialogWindow::Build(
      *this, *dialogTemplate, parentWindow != nullptr ? parentWindow->widget() : nullptr);
  if (window == nullptr) {
    return FALSE;
  }
  DialogWindow* const built = window.release();  // owned through m_window from now on
  m_ended = false;
  m_result = 0;
  if (SendMessage(WM_INITDIALOG) != 0 && m_window == built) {
    built->FocusFirstTabStop();
  }
  if (!modal && m_window == built && !m_ended && (dialogTemplate->style & WS_VISIBLE) != 0) {
    built->widget()->show();
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (!Build(m_templateId, true)) {
    return -1;
  }
  if (!m_ended && m_window != nullptr) {
    static_cast<DialogWindow*>(m_window)->RunModal();
  }
  DestroyWindow();
  return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_window != nullptr) {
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
  if (m_window != nullptr) {
    static_cast<DialogWindow*>(m_window)->End(result);
  }
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (m_window != nullptr && rect != nullptr) {
    static_cast<const DialogWindow*>(m_window)->MapDialogRect(*rect);
  }
}

BOOL CDialog::DestroyWindow() {
  if (m_window == nullptr) {
    return FALSE;
  }
  platform::ui::detail::DestroyDialogWindow(static_cast<DialogWindow*>(m_window));
  // The main window's end ends the application's own loop, if one runs.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    if (platform::ui::detail::AppLoopRunning()) {
      QCoreApplication::quit();
    }
  }
  return TRUE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    return OnInitDialog();
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
