#include "platform/ui/dialog.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/ui_start.h"
#include "platform/ui/detail/widgets.h"
#include "platform/ui/win_app.h"

using platform::ui::detail::DialogWindow;
using platform::ui::detail::Window;

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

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
  if (window_ != nullptr) {
    return FALSE;
  }
  const platform::ui::DialogTemplate* dialogTemplate =
      platform::ui::FindDialogResource(static_cast<int>(templateId));
  if (dialogTemplate == nullptr) {
    return FALSE;
  }
  Window* parentWindow = parent_ != nullptr ? Window::Of(*parent_) : nullptr;
  std::unique_ptr<DialogWindow> window = DialogWindow::Build(
      *this, *dialogTemplate, parentWindow != nullptr ? parentWindow->widget() : nullptr);
  if (window == nullptr) {
    return FALSE;
  }
  DialogWindow* const built = window.release();  // owned through window_ from now on
  ended_ = false;
  result_ = 0;
  if (SendMessage(WM_INITDIALOG) != 0 && window_ == built) {
    built->FocusFirstTabStop();
  }
  if (!modal && window_ == built && !ended_ && (dialogTemplate->style & WS_VISIBLE) != 0) {
    built->widget()->show();
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (!Build(templateId_, true)) {
    return -1;
  }
  if (!ended_ && window_ != nullptr) {
    static_cast<DialogWindow*>(window_)->RunModal();
  }
  DestroyWindow();
  return result_;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (window_ != nullptr) {
    return FALSE;
  }
  templateId_ = templateId;
  parent_ = parent;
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
  result_ = result;
  ended_ = true;
  if (window_ != nullptr) {
    static_cast<DialogWindow*>(window_)->End(result);
  }
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (window_ != nullptr && rect != nullptr) {
    static_cast<const DialogWindow*>(window_)->MapDialogRect(*rect);
  }
}

BOOL CDialog::DestroyWindow() {
  if (window_ == nullptr) {
    return FALSE;
  }
  platform::ui::detail::DestroyDialogWindow(static_cast<DialogWindow*>(window_));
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
