/*
 * Puts the platform's drawing and resource calls on top of the backend, which does the work, and
 * drops the arguments the backend does not take. CGdiObject adds ownership of one object at a
 * time.
 */
#include "platform/ui/gdi.h"

#include <cstdint>

#include "platform/ui/detail/backend.h"
#include "platform/ui/detail/mul_div.h"

namespace {

// Whether `name` is a number made by MAKEINTRESOURCE rather than a string.
bool IsNumberedResource(LPCTSTR name) {
  // MAKEINTRESOURCE puts a 16-bit number in the pointer itself, so 128 shifted right by 16 leaves
  // 0, while a string's address has higher bits set.
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

}  // namespace

HFONT CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                 DWORD italic, DWORD underline, DWORD strikeOut, DWORD /*charset*/,
                 DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/,
                 DWORD /*pitchAndFamily*/, LPCTSTR face) {
  return platform::ui::detail::MakeFont(height, weight, italic != 0, underline != 0, strikeOut != 0,
                                        face);
}

BOOL DeleteObject(HGDIOBJ object) {
  return platform::ui::detail::ReleaseFont(object);
}

UINT GetDpiForWindow(HWND hwnd) {
  return platform::ui::detail::DpiOfWindow(hwnd);
}

int MulDiv(int number, int numerator, int denominator) {
  return platform::ui::detail::RoundedMulDiv(number, numerator, denominator);
}

HINSTANCE AfxGetResourceHandle() {
  return platform::ui::detail::ResourceModule();
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) {
  return AfxGetResourceHandle();
}

HICON LoadIcon(HINSTANCE, LPCTSTR name) {
  if (name == nullptr || !IsNumberedResource(name)) {
    return nullptr;  // icons are numbered resources
  }
  return platform::ui::detail::LoadIconResource(
      static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // Refusing a second object keeps the first from being lost unreleased; after FALSE the caller
  // still owns what it passed.
  if (object == nullptr || m_hObject != nullptr) {
    return FALSE;
  }
  m_hObject = object;
  return TRUE;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) {
    return FALSE;
  }
  ::DeleteObject(m_hObject);
  // Clearing the handle makes a repeated call, such as the destructor's after an explicit one,
  // return FALSE instead of releasing twice.
  m_hObject = nullptr;
  return TRUE;
}
