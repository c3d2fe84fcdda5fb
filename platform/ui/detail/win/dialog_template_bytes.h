// A dialog described as data, as the platform's in-memory extended dialog template: DLGTEMPLATEEX
// and one DLGITEMTEMPLATEEX per control, little-endian words, strings in UTF-16 with their
// terminator, every item on a 4-byte boundary. For any record with the fields of
// platform::ui::DialogTemplate and its ControlTemplate (the library's own; the bare benchmark
// dialog's copy of the demo template, bench/bare_dialog_data.h). Header-only, for the same reason
// as text.h.
//
//   const std::vector<BYTE> bytes = DialogTemplateBytes(dialog, dialog.style & ~WS_VISIBLE);
//   ::CreateDialogIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), ...);
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/detail/win/text.h"

namespace platform::ui::detail {

class TemplateWriter {
 public:
  void Word(WORD value) { Raw(&value, sizeof value); }
  void Dword(DWORD value) { Raw(&value, sizeof value); }
  void Short(short value) { Raw(&value, sizeof value); }
  void Byte(BYTE value) { Raw(&value, sizeof value); }
  void Text(std::string_view text) {
    const std::wstring wide = Wide(text);
    Raw(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  }
  void AlignToDword() {
    while (m_bytes.size() % 4 != 0) {
      m_bytes.push_back(0);
    }
  }
  std::vector<BYTE> Take() { return std::move(m_bytes); }

 private:
  void Raw(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  }
  std::vector<BYTE> m_bytes;
};

// The template's bytes, the dialog's own style bits given as `style` (the library leaves out
// WS_VISIBLE, to show the dialog once it is initialised).
template <class Dialog>
std::vector<BYTE> DialogTemplateBytes(const Dialog& t, DWORD style) {
  TemplateWriter out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: extended
  out.Dword(0);      // helpID
  out.Dword(t.exStyle);
  out.Dword(style);
  out.Word(static_cast<WORD>(t.controls.size()));
  out.Short(t.x);
  out.Short(t.y);
  out.Short(t.cx);
  out.Short(t.cy);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(t.caption);
  if ((style & DS_SETFONT) != 0) {
    out.Word(t.pointSize);
    out.Word(t.weight);
    out.Byte(t.italic ? 1 : 0);
    out.Byte(t.charset);
    out.Text(t.typeface);
  }
  for (const auto& control : t.controls) {
    out.AlignToDword();
    out.Dword(0);  // helpID
    out.Dword(control.exStyle);
    out.Dword(control.style);
    out.Short(control.x);
    out.Short(control.y);
    out.Short(control.cx);
    out.Short(control.cy);
    out.Dword(static_cast<DWORD>(control.id));
    out.Text(control.windowClass);
    out.Text(control.caption);
    out.Word(0);  // no creation data
  }
  return out.Take();
}

}  // namespace platform::ui::detail
