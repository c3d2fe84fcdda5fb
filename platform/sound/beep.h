// A short sine tone on the default sound device.
#pragma once

#include <functional>

#include "platform/kernel/win_types.h"

// Plays a sine of `dwFreq` hertz for `dwDuration` milliseconds on ALSA's "default" device (on
// Windows: the platform's own Beep) and returns when the tone has ended. With no usable device it
// returns 0 at once and prints nothing; otherwise 1. Call from one thread at a time per process.
BOOL Beep(DWORD dwFreq, DWORD dwDuration);

namespace platform {

// Replaces what `Beep` does for the whole process (tests count tones without a device or a wait);
// an empty function restores the sound device. Thread-safe.
void SetBeepSink(std::function<BOOL(DWORD freq, DWORD duration)> sink);

}  // namespace platform
