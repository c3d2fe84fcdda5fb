#include "platform/ui/controls.h"

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/internal_messages.h"

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* st) const {
  if (m_hWnd == nullptr || st == nullptr) {
    // On Windows GDT_VALID is 0, so the 0 that an unattached send returns would read as success.
    return GDT_ERROR;
  }
  return static_cast<DWORD>(const_cast<CDateTimeCtrl*>(this)->SendMessage(
      DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(st)));
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* st) {
  if (st == nullptr) {
    return FALSE;  // no "no date" state: the pickers always hold a value
  }
  return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(st)));
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time) {
  SYSTEMTIME st{};
  if (time.GetStatus() != COleDateTime::valid || VariantTimeToSystemTime(time.m_dt, &st) == 0) {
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

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  // Zeroed first, so an unattached control yields the range 0 to 0 instead of leftover values.
  lower = 0;
  upper = 0;
  const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                                                  reinterpret_cast<LPARAM>(&upper));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  return platform::ui::detail::OwnerOfHandle(
      reinterpret_cast<HWND>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETBUDDY)));
}
