// Fonts and icons.
//
// A font is made from a logical description (height, weight, face, ...) and handed to controls
// with WM_SETFONT / `CWnd::SetFont`; a control copies what it needs, so releasing a font later
// never breaks the control that uses it. A negative height asks for that character height in
// pixels, a positive one for that cell height (characters plus internal leading):
//
//   CFont big;
//   big.Attach(CreateFont(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
//                         "SANS SERIF"));      // 16-pixel bold of the desktop's sans-serif
//   GetDlgItem(IDC_TIME)->SetFont(&big);
//
// Icons come from the program's icon resources (dialog_template.h). An icon handle is shared:
// loading the same resource twice gives the same handle, and it is never released.
#pragma once

#include "platform/ui/ui_types.h"

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE DEFAULT_CHARSET = 1;

// Makes a font object. Width, escapement, orientation, precisions and quality are accepted and
// ignored (the desktop chooses); weight 0 means normal. An empty face means the desktop's
// default font; a face not installed falls back as the desktop's font matching decides.
// Height 0 means the default size. Returns the new font, owned by the caller (DeleteObject).
// UI thread.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charset, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCTSTR face);
inline HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charset,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCTSTR face) {
  return CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                    charset, outPrecision, clipPrecision, quality, pitchAndFamily, face);
}
// Releases a font made by CreateFont. Returns 1, or 0 for a handle that is not a live font.
BOOL DeleteObject(HGDIOBJ object);

// The DPI `hwnd` draws at: a size in pixels at USER_DEFAULT_SCREEN_DPI (96) is that size times
// DPI / 96 on it. On Windows the window's own (its monitor's); where the platform scales the
// drawing itself (Qt's device-independent pixels), 96. 96 for no window.
//   CreateFontA(-MulDiv(16, GetDpiForWindow(hwnd), USER_DEFAULT_SCREEN_DPI), ...)  // 24 at 144
inline constexpr UINT USER_DEFAULT_SCREEN_DPI = 96;
UINT GetDpiForWindow(HWND hwnd);
// number * numerator / denominator, rounded half away from zero; -1 for a zero denominator.
//   MulDiv(-16, 120, 96) == -20, MulDiv(-12, 120, 96) == -15, MulDiv(11, 144, 96) == 17 (16.5)
int MulDiv(int number, int numerator, int denominator);

// The module that holds the program's resources (there is one), for LoadIcon.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
HINSTANCE AfxGetResourceHandle();
inline const LPCTSTR RT_GROUP_ICON = MAKEINTRESOURCE(14);

// Loads icon resource `name` (MAKEINTRESOURCE(128)) with all its images. Returns the shared
// handle, or nullptr when no such icon is registered or its bytes are not a readable .ico file.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);
inline HICON LoadIconA(HINSTANCE instance, LPCTSTR name) {
  return LoadIcon(instance, name);
}

// An owner of one drawing object, released when the owner is destroyed.
class CGdiObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject() { DeleteObject(); }

  // Takes ownership of `object`. Returns 0 (and takes nothing) for nullptr or while it already
  // holds one.
  BOOL Attach(HGDIOBJ object);
  // Releases the object held; returns 0 if there was none.
  BOOL DeleteObject();

  HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT: platform form
};
