// The platform's basic value types, by the names the system's code is written with.
//
// The system's code spells its integers with Windows names: a 32-bit truth value `BOOL` (1 done,
// 0 refused), unsigned 32-bit `DWORD`, signed 32-bit `LONG` and unsigned 16-bit `WORD`. They live
// in the global namespace so that the system's own code reads unchanged.
//
// `TRUE` and `FALSE` are constants here, but many C headers define them as macros. A program that
// has done so before including this header keeps its macros (both spell 1 and 0); one that defines
// them afterwards gets no clash either, since the constants are then declared already.
//
// On Windows the names are the platform's own (<windef.h>), so a file may include <windows.h>
// before or after this header. The platform's min and max macros stay out: a program that wants
// them includes <windows.h> first.
#pragma once

#include <cstdint>

#ifdef _WIN32
#ifdef NOMINMAX
#include <windef.h>
#else
#define NOMINMAX
#include <windef.h>
#undef NOMINMAX
#endif
#else
using BOOL = std::int32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WORD = std::uint16_t;
#endif

#ifndef TRUE
inline constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
inline constexpr BOOL FALSE = 0;
#endif
