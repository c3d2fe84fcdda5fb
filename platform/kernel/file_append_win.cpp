// File appends over Win32 file handles opened for appending only.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/kernel/file_append_native.h"

namespace platform::native {
namespace {

// The UTF-8 path as UTF-16 for the wide API; empty when it is not valid UTF-8.
std::wstring Widen(const char* path) {
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length <= 1) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length) !=
      length) {
    return {};
  }
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

// Serialises this library's appends to one file across threads and processes, for file systems
// that do not make an append to the end one step (Wine's emulation is one: two processes lost
// records there). The lock is a byte of the open file itself, far past any end a log can reach,
// so every spelling of one file (links, short names, drive letters) meets at one lock without
// asking the system for the file's final path, and no write to the file ever meets it. Held only
// for one write, and given up on after a second so that a stuck holder cannot stall the caller.
// Locking needs a handle that may read or write data; one that may only append takes
// `NamedAppendLock` instead.
class RegionAppendLock {
 public:
  explicit RegionAppendLock(HANDLE file) : m_hFile(file) {
    for (int tries = 0; tries < kTries; ++tries) {
      OVERLAPPED region = Region();
      if (::LockFileEx(m_hFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &region)) {
        m_bHeld = true;
        return;
      }
      if (::GetLastError() != ERROR_LOCK_VIOLATION) {
        return;
      }
      ::Sleep(1);
    }
  }
  ~RegionAppendLock() {
    if (m_bHeld) {
      OVERLAPPED region = Region();
      ::UnlockFileEx(m_hFile, 0, 1, 0, &region);
    }
  }
  RegionAppendLock(const RegionAppendLock&) = delete;
  RegionAppendLock& operator=(const RegionAppendLock&) = delete;

 private:
  // About a second of tries a millisecond apart (Sleep(1) takes one to two).
  static constexpr int kTries = 700;
  // The byte just below 2^63: no file reaches it, and it is a valid offset everywhere.
  static OVERLAPPED Region() {
    OVERLAPPED region{};
    region.Offset = 0xFFFF'FFFEu;
    region.OffsetHigh = 0x7FFF'FFFFu;
    return region;
  }

  HANDLE m_hFile;
  bool m_bHeld = false;
};

// The same serialisation for a handle that may only append (a log this user may write but not
// read): a session-wide named mutex per file, named by a hash of the opened file's final path, so
// that every spelling of one file meets at one lock. Slower than the region lock (the final path
// costs the system a walk up the path), so taken only where that one cannot be.
class NamedAppendLock {
 public:
  explicit NamedAppendLock(HANDLE file) {
    wchar_t full[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(file, full, MAX_PATH * 4,
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    if (length == 0 || length >= MAX_PATH * 4) {
      return;
    }
    // Names on Windows file systems compare without case: fold it the locale-independent way.
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full, static_cast<int>(length),
                        full, static_cast<int>(length), nullptr, nullptr, 0) == 0) {
      return;
    }
    std::uint64_t hash = 14'695'981'039'346'656'037ULL;  // FNV-1a over the folded path
    for (DWORD i = 0; i < length; ++i) {
      hash = (hash ^ static_cast<std::uint64_t>(full[i])) * 1'099'511'628'211ULL;
    }
    wchar_t name[64];
    ::swprintf(name, 64, L"Local\\WakeminderAppend-%016llx", static_cast<unsigned long long>(hash));
    m_hMutex = ::CreateMutexW(nullptr, FALSE, name);
    if (m_hMutex != nullptr) {
      const DWORD taken = ::WaitForSingleObject(m_hMutex, 1000);
      // WAIT_ABANDONED: a holder died mid-append; the lock is ours now all the same.
      m_bHeld = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED;
    }
  }
  ~NamedAppendLock() {
    if (m_bHeld) {
      ::ReleaseMutex(m_hMutex);
    }
    if (m_hMutex != nullptr) {
      ::CloseHandle(m_hMutex);
    }
  }
  NamedAppendLock(const NamedAppendLock&) = delete;
  NamedAppendLock& operator=(const NamedAppendLock&) = delete;

 private:
  HANDLE m_hMutex = nullptr;
  bool m_bHeld = false;
};

// Closes the handle on every return path.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : m_hFile(handle) {}
  ~FileHandle() {
    if (m_hFile != INVALID_HANDLE_VALUE) {
      ::CloseHandle(m_hFile);
    }
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE get() const { return m_hFile; }

 private:
  HANDLE m_hFile;
};

// Writes the whole record with one call; false on a short write, whose fragment stays (a handle
// that may only append cannot cut the file).
bool WriteRecord(HANDLE file, const void* data, std::size_t size) {
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  return ok && written == size;
}

// Opens the file at `wide` for `access`, creating it when missing. FILE_APPEND_DATA without
// FILE_WRITE_DATA: every write goes to the current end of the file as one step, whatever other
// appenders do. Sharing lets other writers and readers in meanwhile.
HANDLE OpenForAppend(const std::wstring& wide, DWORD access) {
  return ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool AppendRecord(const char* path, const void* data, std::size_t size) {
  if (size > MAXDWORD) {
    return false;  // more than one write can carry
  }
  const std::wstring wide = Widen(path);
  if (wide.empty()) {
    return false;
  }
  // Read access too, which the region lock needs; a log this user may not read is appended to
  // all the same, under the named lock.
  bool readable = true;
  HANDLE handle = OpenForAppend(wide, FILE_APPEND_DATA | FILE_READ_DATA);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    readable = false;
    handle = OpenForAppend(wide, FILE_APPEND_DATA);
  }
  FileHandle file(handle);
  if (file.get() == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Only a disk file is a log: a pipe, a console or a device such as NUL is skipped.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  if (readable) {
    const RegionAppendLock lock(file.get());
    return WriteRecord(file.get(), data, size);
  }
  const NamedAppendLock lock(file.get());
  return WriteRecord(file.get(), data, size);
}

}  // namespace platform::native
