#include "platform/kernel/file_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes the descriptor on every return path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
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

namespace platform {

BOOL AppendToFile(const char* path, const void* data, std::size_t size) {
  if (path == nullptr || (data == nullptr && size != 0)) {
    return FALSE;
  }
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  FileDescriptor file(fd);
  if (file.get() < 0) {
    return FALSE;
  }
  if (size == 0) {
    return TRUE;
  }
  // One write keeps the record whole against other appenders: O_APPEND places each write at the
  // end as one step. Retrying is safe only while nothing has been written.
  ssize_t written;
  do {
    written = ::write(file.get(), data, size);
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(size)) {
    return TRUE;
  }
  if (written > 0) {
    UndoShortWrite(file.get(), written);
  }
  return FALSE;
}

}  // namespace platform
