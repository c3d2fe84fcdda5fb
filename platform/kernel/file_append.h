// Appending whole records to a file that other writers may append to as well.
#pragma once

#include <cstddef>

#include "platform/kernel/win_types.h"

namespace platform {

// Appends `size` bytes to the file at `path` (UTF-8) in one write, creating the file (on Linux
// with mode 0666 less the umask) when it is missing; the file is open only during the call.
// Returns 1 when every byte was written; 0 when the file cannot be opened or written (read-only, a
// directory, a full file system), in which case the file's existing content is left as it was.
// Only a regular file is appended to: a symbolic link is followed, but a FIFO, a socket or a
// device (/dev/null, NUL) returns 0 at once, and nothing ever waits for a reader.
//
// A short write (a full disk) returns 0. On Linux the fragment is cut off again while it is still
// the file's end; on Windows the file is opened for appending only and cannot be cut, so the
// fragment stays at its end.
BOOL AppendToFile(const char* path, const void* data, std::size_t size);

}  // namespace platform
