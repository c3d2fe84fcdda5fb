// Dialog data exchange between a window's members and its controls.
//
// DoDataExchange lists the members and their controls; UpdateData(FALSE) writes members into
// controls, UpdateData(TRUE) reads controls into members.
//
//   void CMyDlg::DoDataExchange(CDataExchange* pDX) {
//     CDialog::DoDataExchange(pDX);
//     DDX_Control(pDX, IDC_ALARM_TIME, m_ctlAlarmTime);  // attaches at the first transfer
//     DDX_Text(pDX, IDC_STATUS, m_strStatus);
//     DDX_Radio(pDX, IDC_REPEAT_OFF, m_nRepeatRadio);    // index within the radio group
//   }
//
// UI thread only.
#pragma once

#include "platform/ui/cstring.h"
#include "platform/ui/ui_types.h"

class CWnd;

// The direction and the dialog of one transfer.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;  // TRUE: control to member
};

// Attaches `control` to the dialog's control `id` if it is not attached yet; later transfers do
// nothing. An unknown `id` leaves it unattached.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Member to control: the text is written; control to member: the control's text is read.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// The radio group that starts at button `firstId` (up to the next WS_GROUP control): member to
// control checks the button at index `value` and clears the others (-1 clears all); control to
// member stores the index of the checked button, -1 if none.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
