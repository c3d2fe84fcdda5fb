// AfxMessageBox: a modal message box captioned with the application name.
//
//   AfxMessageBox("Error: there is at least one invalid item in the\nREPEAT_PARMS structure.",
//                 MB_ICONERROR);   // shows two lines, the error icon and OK; returns IDOK
#pragma once

#include "platform/ui/messages.h"
#include "platform/ui/ui_types.h"

// Shows `text` with the buttons and icon of `type` (MB_OK, MB_OKCANCEL, MB_YESNO with
// MB_ICONERROR, MB_ICONWARNING, ...), over the active dialog, and returns when it is closed: the
// button pressed (IDOK, IDCANCEL, IDYES, IDNO); closing it without a button gives IDCANCEL, or
// IDOK for a box that has only OK. UI thread. `helpId` is accepted and ignored.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
