// <windows.h> before the engine's headers.
#include <windows.h>

#include "engine/repeat_parms.h"
#include "engine/wakeminder.h"
#include "tests/windows_headers/uses.h"

int main() {
  return UseBoth();
}
