// Fonts and icons as the platform's GDI fonts and the program's icon resources.
#include "platform/ui/detail/win/window.h"

namespace platform::ui::detail {

HFONT MakeFont(int height, int weight, bool italic, bool underline, bool strikeOut,
               const char* face) {
  return ::CreateFontW(height, 0, 0, 0, weight, italic ? TRUE : FALSE, underline ? TRUE : FALSE,
                       strikeOut ? TRUE : FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Wide(face != nullptr ? face : "").c_str());
}

BOOL ReleaseFont(HGDIOBJ font) {
  return font != nullptr && ::GetObjectType(font) == OBJ_FONT && ::DeleteObject(font) ? TRUE
                                                                                      : FALSE;
}

UINT DpiOfWindow(HWND hwnd) {
  // The window's own DPI from Windows 10 1607 on; before, the system's, which a program marked
  // DPI-aware in its manifest draws at everywhere.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (hwnd != nullptr && dpiForWindow != nullptr) {
    if (const UINT dpi = dpiForWindow(hwnd); dpi != 0) {
      return dpi;
    }
  }
  const HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) {
    ::ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HICON LoadIconResource(int id) {
  // Shared by the system and never released, as a loaded icon resource is.
  return ::LoadIconW(ResourceModule(), MAKEINTRESOURCEW(id));
}

HINSTANCE ResourceModule() {
  return ::GetModuleHandleW(nullptr);
}

}  // namespace platform::ui::detail
