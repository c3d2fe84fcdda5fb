// Appending whole records to a file that other writers may append to as well.
#pragma once

#include <cstddef>

#include "platform/kernel/win_types.h"

namespace platform {

// Appends `size` bytes to the file at `path` in one write, creating the file (mode 0666 less the
// umask) when it is missing; the file is open only during the call. Returns 1 when every byte was
// written; 0 when the file cannot be opened or written (read-only, a directory, a full file
// system), in which case the file's existing content is left as it was.
BOOL AppendToFile(const char* path, const void* data, std::size_t size);

}  // namespace platform
