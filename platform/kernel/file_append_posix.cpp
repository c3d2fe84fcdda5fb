// File appends over POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/file_append_native.h"

namespace platform::native {
namespace {

// Closes the descriptor on every return path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return m_fd; }

 private:
  int m_fd;
};

// Takes back the `written` bytes of a short write, but only while they are still the file's last
// bytes: if another writer has appended behind them, cutting would damage that writer's record,
// so the fragment stays. (Another append landing between the check and the cut cannot be ruled
// out without a lock that every writer takes; the window is a few system calls wide.)
void UndoShortWrite(int fd, ssize_t written) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return;
  }
  const off_t end_of_ours = ::lseek(fd, 0, SEEK_CUR);
  if (end_of_ours < 0 || end_of_ours != st.st_size) {
    return;
  }
  while (::ftruncate(fd, end_of_ours - written) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool AppendRecord(const char* path, const void* data, std::size_t size) {
  // O_NONBLOCK: opening a FIFO with no reader, or a device that waits for a carrier, must not
  // hang the caller (the user-interface thread writes the log). Such a file is then refused below.
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  FileDescriptor file(fd);
  if (file.get() < 0) {
    return false;
  }
  // Only a regular file is a log; a symbolic link is followed to one. A FIFO with a reader, a
  // terminal or a device such as /dev/null is skipped as a log that cannot be opened is.
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return false;
  }
  // Writes to a regular file never wait for a reader; clear the flag anyway so that a file
  // system that honours it cannot turn a full write into a short one.
  ::fcntl(file.get(), F_SETFL, O_APPEND);
  if (size == 0) {
    return true;
  }
  // One write keeps the record whole against other appenders: O_APPEND places each write at the
  // end as one step. Retrying is safe only while nothing has been written.
  ssize_t written;
  do {
    written = ::write(file.get(), data, size);
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(size)) {
    return true;
  }
  if (written > 0) {
    UndoShortWrite(file.get(), written);
  }
  return false;
}

}  // namespace platform::native
