// The demo dialog's template as plain data, for the bare Win32 dialog that the program's figures
// under Wine are measured against. It is the program's own template (app/demo_template.cpp),
// copied into types that need neither the class library's headers nor <windows.h>, so that the
// bare dialog's Win32 file can include the platform's headers alone.
//
//   BareDialogData().controls.size()   // 50
//   BareDialogData().caption           // " CWakeminder Demo App"
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct BareControl {
  int id;
  std::string_view windowClass;  // "Button", "SysMonthCal32", ...
  std::string_view caption;      // UTF-8
  short x, y, cx, cy;            // dialog units
  std::uint32_t style, exStyle;
};

struct BareDialog {
  std::string_view caption;  // UTF-8
  std::uint32_t style, exStyle;
  short x, y, cx, cy;  // dialog units
  std::uint16_t pointSize;
  std::string_view typeface;
  std::uint16_t weight;
  bool italic;
  std::uint8_t charset;
  std::vector<BareControl> controls;  // template order
};

// The demo dialog's template, converted once.
const BareDialog& BareDialogData();
