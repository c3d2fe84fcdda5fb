// CWinApp: the program's one application object, and the start-up code that runs it.
//
// The program defines one global object of a class derived from CWinApp. Its `main` calls
// `AfxWinMain` (or the program is made with `platform_ui_add_program`, whose start-up code
// does), which starts the UI on the calling thread, calls InitInstance and, if that returns
// nonzero, runs the event loop until the main window is destroyed. A program whose InitInstance
// runs its dialog modally returns 0 and ends at once.
//
// The application name defaults to the executable's file name ("demo" for /usr/bin/demo); it is
// the caption of AfxMessageBox.
#pragma once

#include "platform/ui/cstring.h"
#include "platform/ui/message_map.h"
#include "platform/ui/ui_types.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // Becomes the program's application object (AfxGetApp). `appName` nullptr: the default name.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();  // the base does nothing and returns 1
  virtual int Run();            // the event loop; returns the program's exit code, 0

  // Records the settings key; nothing is stored under it.
  void SetRegistryKey(LPCTSTR key);
  // The default help command: there is no help content, so it does nothing.
  void OnHelp();

  const platform::ui::MessageTable* GetMessageMap() const override { return GetThisMessageMap(); }
  static const platform::ui::MessageTable* GetThisMessageMap();

  CWnd* m_pMainWnd = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;  // points into this object, nullptr until set

 private:
  friend LPCTSTR AfxGetAppName();
  CString m_appName;
  CString m_registryKey;
};

// The application object, or nullptr before it is constructed.
CWinApp* AfxGetApp();
// The application's main window, or nullptr.
CWnd* AfxGetMainWnd();
// The application name, or the executable's name when there is no application object.
LPCTSTR AfxGetAppName();
// The start-up code: starts the UI with the program's arguments and runs the application object
// (see the overview). Returns the exit code; -1 without an application object. Once per program.
int AfxWinMain(int argc, char* argv[]);
