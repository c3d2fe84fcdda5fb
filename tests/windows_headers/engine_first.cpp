// The engine's headers before <windows.h>.
#include "engine/repeat_parms.h"
#include "engine/wakeminder.h"

#include <windows.h>

#include "tests/windows_headers/uses.h"

int main() {
  return UseBoth();
}
