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

HICON LoadIconResource(int id) {
  // Shared by the system and never released, as a loaded icon resource is.
  return ::LoadIconW(ResourceModule(), MAKEINTRESOURCEW(id));
}

HINSTANCE ResourceModule() {
  return ::GetModuleHandleW(nullptr);
}

}  // namespace platform::ui::detail
