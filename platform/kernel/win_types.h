// The platform's basic value types, by the names the system's code is written with.
//
// The system's code spells its integers the way its original platform does: a 32-bit truth value
// `BOOL` (1 done, 0 refused), unsigned 32-bit `DWORD`, signed 32-bit `LONG` and unsigned 16-bit
// `WORD`. They live in the global namespace so that the system's own code reads unchanged.
#pragma once

#include <cstdint>

using BOOL = std::int32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WORD = std::uint16_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
