// CDemoApp: start-up and the application's message table.
#include "app/demo_app.h"

#include "app/demo_dlg.h"

const CDemoApp::MessageMap CDemoApp::messageMap = {
    OnCommand(ID_HELP, &CDemoApp::OnHelp),
};

CDemoApp::CDemoApp() = default;

BOOL CDemoApp::InitInstance() {
  CWinApp::InitInstance();
  SetRegistryKey("Local AppWizard-Generated Applications");

  CDemoDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The dialog object is destroyed on return; leave no pointer to it behind.
  m_pMainWnd = nullptr;
  return FALSE;
}
