/*
 * Turns away a null path, and null data unless `size` is 0, before the system's part opens
 * anything.
 */
#include "platform/kernel/file_append.h"

#include "platform/kernel/file_append_native.h"

namespace platform {

BOOL AppendToFile(const char* path, const void* data, std::size_t size) {
  if (path == nullptr || (data == nullptr && size != 0)) {
    return FALSE;
  }
  return native::AppendRecord(path, data, size) ? TRUE : FALSE;
}

}  // namespace platform
