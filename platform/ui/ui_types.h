// The class library's basic types: handles, strings, rectangles and the word-packing helpers.
//
// The dialog code uses these names for its types (`HWND`, `LPCTSTR`, `WPARAM`). Handles are opaque
// pointers whose objects live inside the library; `LPCTSTR` is a UTF-8 C string. The packing
// helpers split and join the two halves of a message parameter:
//
//   MAKELONG(999, 1) == 0x0001'03E7      // UDM_SETRANGE: upper bound low, lower bound high
//   LOWORD(0x0001'03E7) == 999, HIWORD(0x0001'03E7) == 1
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"
#include "platform/kernel/window_message.h"

using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using INT = std::int32_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LPCTSTR = const char*;
using DATE = double;  // an automation date: days since 30 December 1899, time as the fraction

#ifdef _WIN32
// On Windows the handles, rectangles and packing helpers are the platform's own (<windef.h>,
// through the kernel's types); the rest of the library's names are its own.
#else
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;

struct POINT {
  LONG x;
  LONG y;
};

constexpr WORD LOWORD(std::uintptr_t value) {
  return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value) {
  return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
#endif

// Macros of <winuser.h> on Windows, which a file of the Windows backend may have included first.
#ifndef MAKEWPARAM
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
#endif
#ifndef MAKEINTRESOURCE
// A resource named by number, as the resource functions take it: MAKEINTRESOURCE(128).
inline LPCTSTR MAKEINTRESOURCE(int id) {
  return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
#endif
