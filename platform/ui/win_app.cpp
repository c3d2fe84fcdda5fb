/*
 * Keeps a pointer to the application object and drives its life: construction registers it,
 * AfxWinMain makes sure Qt is running, calls InitInstance and then either Run or ExitInstance. The
 * Afx functions read the same pointer, so the object must exist before AfxWinMain is called;
 * without one it returns -1.
 */
#include "platform/ui/win_app.h"

#include <QApplication>
#include <optional>

#include "platform/ui/detail/end_signals.h"
#include "platform/ui/detail/ui_start.h"
#include "platform/ui/gdi.h"

namespace {
CWinApp* g_application = nullptr;  // set by the application object's construction
}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
  g_application = this;
  // The executable name comes first because it is the fallback for a null `appName`. The raw
  // pointers are taken last, once both strings have their final text.
  m_exeName = CString(platform::ui::detail::ExecutableName());
  m_appName = appName != nullptr ? CString(appName) : m_exeName;
  m_pszAppName = m_appName.GetString();
  m_pszExeName = m_exeName.GetString();
}

CWinApp::~CWinApp() {
  // A later CWinApp replaces the pointer, so only the object still registered may clear it.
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

int CWinApp::ExitInstance() {
  return 0;
}

int CWinApp::Run() {
  platform::ui::detail::EnsureUiStarted();
  platform::ui::detail::AppLoopRunning() = true;
  QApplication::exec();
  platform::ui::detail::AppLoopRunning() = false;
  return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  m_registryKey = CString(key);
  m_pszRegistryKey = m_registryKey.GetString();
}

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<int>(id)));
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() {
  return g_application;
}

CWnd* AfxGetMainWnd() {
  return g_application != nullptr ? g_application->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName() {
  return g_application != nullptr ? g_application->m_pszAppName
                                  : platform::ui::detail::ExecutableName().c_str();
}

int AfxWinMain(int argc, char* argv[]) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    return -1;
  }
  // An application object the caller already made is reused. Otherwise this one lives until the
  // return, outlasting InitInstance and Run.
  std::optional<QApplication> qtApplication;
  if (QCoreApplication::instance() == nullptr) {
    qtApplication.emplace(argc, argv);
  }
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QString::fromUtf8(AfxGetAppName()));
  platform::ui::detail::EndOnSignals();
  if (app->InitInstance() == 0) {
    return app->ExitInstance();
  }
  return app->Run();
}
