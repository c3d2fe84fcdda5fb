// The operating system's part of a file append, in plain types, for file_append.cpp. Each system
// has its own source file (file_append_posix.cpp, file_append_win.cpp). Not installed.
#pragma once

#include <cstddef>

namespace platform::native {

// Appends `size` bytes (none: only opens) to the regular file at `path` (UTF-8) in one write,
// creating it when missing, without ever blocking on what the path names. False when it is not a
// regular file or cannot be opened or written whole; a short write is handled as file_append.h
// says.
bool AppendRecord(const char* path, const void* data, std::size_t size);

}  // namespace platform::native
