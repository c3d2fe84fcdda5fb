// Dialog templates as data, and the program's resources: templates and icons by number.
//
// A dialog template describes a dialog as data: caption, place and size in
// dialog units, style bits, font, and the controls in template order (which is also their
// z-order and tab order). Each control record gives its identifier, window class, caption, place
// and size, style bits, and optionally extended style bits and the name a screen reader announces:
//
//   const platform::ui::ControlTemplate kControls[] = {
//     {IDC_GRP_ALARM, WC_BUTTON, "5: Wakeminder", 7, 7, 157, 247,
//      WS_CHILD | WS_VISIBLE | WS_GROUP | BS_GROUPBOX},
//     {IDC_COUNT, WC_EDIT, "", 330, 213, 36, 14,
//      WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, 0,
//      "Count"},
//   };
//   const platform::ui::DialogTemplate kDialog = {
//     " Caption", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT,
//     WS_EX_APPWINDOW, 0, 0, 382, 261, 8, "MS Shell Dlg", FW_NORMAL, FALSE, DEFAULT_CHARSET,
//     kControls};
//   platform::ui::RegisterDialogResource(IDD_DEMO_DIALOG, kDialog);
//
// The program registers its resources once at start-up, before a dialog asks for them; the
// registry keeps only pointers and views, so templates and icon bytes must be static data.
// Dialog units convert to pixels with the dialog font's base units: x by the average character
// width / 4, y by the character height / 8.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/ui/ui_types.h"

namespace platform::ui {

struct ControlTemplate {
  int id;                        // control identifier, IDC_STATIC (-1) for none
  std::string_view windowClass;  // WC_BUTTON, WC_STATIC, WC_EDIT, DATETIMEPICK_CLASS, ...
  std::string_view caption;      // UTF-8; "&" marks a mnemonic in button captions
  short x, y, cx, cy;            // dialog units
  DWORD style;                   // WS_ bits and the class's own bits (BS_, SS_, ES_, ...)
  DWORD exStyle = 0;             // WS_EX_ bits (WS_EX_STATICEDGE)
  // The name a screen reader announces. Empty: the caption, or for an up-down control its
  // buddy's name followed by " up-down".
  std::string_view accessibleName = {};
  std::string_view accessibleDescription = {};  // empty: none
  // A text that is a status line: a screen reader announces each change of its text, once.
  // Other texts change in silence (a clock ticking ten times a second says nothing).
  bool statusLine = false;
};

struct DialogTemplate {
  std::string_view caption;  // UTF-8, shown as is (leading blanks kept)
  DWORD style;               // WS_, DS_ bits
  DWORD exStyle;             // WS_EX_ bits
  short x, y, cx, cy;        // dialog units
  WORD pointSize;            // font size in points (with DS_SETFONT)
  // Face name; "MS Shell Dlg" and "MS Shell Dlg 2" ask for the desktop's dialog font.
  std::string_view typeface;
  WORD weight;  // FW_NORMAL, FW_BOLD, ...
  BOOL italic;
  BYTE charset;  // DEFAULT_CHARSET
  std::span<const ControlTemplate> controls;
};

// Makes `dialog` the template of resource number `id`, replacing an earlier one. Returns 1.
// UI thread; the template must outlive every dialog built from it.
BOOL RegisterDialogResource(int id, const DialogTemplate& dialog);

// Makes the bytes of an .ico file (all its images) the icon of resource number `id`. Returns 1.
// UI thread; the bytes must stay valid for the life of the program.
BOOL RegisterIconResource(int id, std::span<const std::byte> icoFile);

// The template of resource number `id`, or nullptr when none was registered.
const DialogTemplate* FindDialogResource(int id);

}  // namespace platform::ui
