/*
 * Keeps one pointer to the program's application object and runs the program through it.
 * Constructing a CWinApp sets the pointer, so the object must exist before AfxWinMain looks it up;
 * from there control goes to StartUi, InitInstance and, on a nonzero result, Run. The main window
 * is reached through the same pointer.
 */
#include "platform/ui/win_app.h"

#include "platform/ui/detail/backend.h"

namespace {
CWinApp* g_application = nullptr;  // set by the application object's construction
}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
  g_application = this;
  m_appName =
      CString(appName != nullptr ? appName : platform::ui::detail::ExecutableName().c_str());
}

CWinApp::~CWinApp() {
  // An application object constructed later has taken the pointer over, so destroying the earlier
  // one must leave it alone.
  if (g_application == this) {
    g_application = nullptr;
  }
}

const platform::ui::MessageTable* CWinApp::GetThisMessageMap() {
  static const platform::ui::MessageMap<CWinApp, CCmdTarget> table = {};
  return &table;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::Run() {
  platform::ui::detail::StartUi(0, nullptr, AfxGetAppName());
  platform::ui::detail::RunApplicationLoop();
  return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  m_registryKey = CString(key);
  // Points into m_registryKey's text, so it has to be taken again after each assignment to that
  // string.
  m_pszRegistryKey = m_registryKey.GetString();
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() {
  return g_application;
}

CWnd* AfxGetMainWnd() {
  return g_application != nullptr ? g_application->m_pMainWnd : nullptr;
}

platform::ui::detail::Window* platform::ui::detail::MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? WindowOf(*main) : nullptr;
}

LPCTSTR AfxGetAppName() {
  return g_application != nullptr ? g_application->m_appName.GetString()
                                  : platform::ui::detail::ExecutableName().c_str();
}

int AfxWinMain(int argc, char* argv[]) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    return -1;
  }
  platform::ui::detail::StartUi(argc, argv, AfxGetAppName());
  if (app->InitInstance() == 0) {
    return 0;
  }
  return app->Run();
}
