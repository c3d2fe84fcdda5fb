#include "platform/ui/controls.h"

int CButton::GetCheck() const {
  return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check) {
  SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* st) const {
  if (m_hWnd == nullptr || st == nullptr) {
    return GDT_ERROR;
  }
  return static_cast<DWORD>(const_cast<CDateTimeCtrl*>(this)->SendMessage(
      DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(st)));
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& time) const {
  SYSTEMTIME st{};
  if (GetTime(&st) != GDT_VALID) {
    return FALSE;
  }
  time = COleDateTime(st);
  return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* st) {
  if (st == nullptr) {
    return FALSE;  // no "no date" state: the pickers always hold a value
  }
  return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(st)));
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time) {
  SYSTEMTIME st{};
  if (!time.GetAsSystemTime(st)) {
    return FALSE;
  }
  return SetTime(&st);
}

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* st) const {
  return static_cast<BOOL>(const_cast<CMonthCalCtrl*>(this)->SendMessage(
      MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(st)));
}

BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* st) {
  return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(st)));
}

void CSpinButtonCtrl::SetRange(short lower, short upper) {
  SendMessage(UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = 0;
  upper = 0;
  const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                                                  reinterpret_cast<LPARAM>(&upper));
}

int CSpinButtonCtrl::SetPos(int pos) {
  return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos));
}

int CSpinButtonCtrl::GetPos() const {
  return static_cast<int>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS32));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(
      reinterpret_cast<HWND>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETBUDDY)));
}
