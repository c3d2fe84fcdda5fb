// The tone from the platform's own Beep.
#include <windows.h>

#include "platform/sound/beep_native.h"

namespace platform::native {

BOOL PlayBeep(DWORD freq, DWORD duration) {
  return ::Beep(freq, duration) ? TRUE : FALSE;
}

}  // namespace platform::native
