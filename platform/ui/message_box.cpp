/*
 * Hands the box to the backend with the main window, if there is one, and shows null text as
 * empty.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/detail/backend.h"
#include "platform/ui/win_app.h"
#include "platform/ui/wnd.h"

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/) {
  CWnd* main = AfxGetMainWnd();
  return platform::ui::detail::ShowMessageBox(
      text != nullptr ? text : "", AfxGetAppName(), type,
      main != nullptr ? platform::ui::detail::WindowOf(*main) : nullptr);
}
