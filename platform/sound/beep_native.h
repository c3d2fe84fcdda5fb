// The system's own tone, one source file per system behind this header (beep_alsa.cpp,
// beep_win.cpp). Not installed.
#pragma once

#include "platform/kernel/win_types.h"

namespace platform::native {

// Plays `freq` hertz for `duration` milliseconds and returns when it has ended: 1, or 0 at once
// when there is no usable device or the tone cannot be played.
BOOL PlayBeep(DWORD freq, DWORD duration);

}  // namespace platform::native
