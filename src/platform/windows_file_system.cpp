// The file system on Windows: the same DiskFileSystem as on Linux, with
// names in UTF-8 converted to UTF-16 for the wide-character calls (a narrow
// fopen would read a UTF-8 name in the ANSI code page) and every file in
// binary mode, so that a report's CR LF is written once. A whole file takes
// its name with MoveFileExW, which replaces an earlier file where rename
// would fail; locks are LockFileEx locks, on a lock file that is never a
// folder or a reparse point. Symbolic links are not followed by hand
// otherwise: Windows programs rarely meet them, and MoveFileExW replaces
// the link itself.

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/control_characters.h"
#include "platform/stdio_files.h"
#include "platform/disk_file_system.h"
#include "platform/windows_text.h"

namespace {

class DiskFileLock : public FileLock {
 public:
  explicit DiskFileLock(HANDLE handle) : handle_(handle) {}
  ~DiskFileLock() override { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

// The system's reason for a failed Windows call, worded as the C library
// words the matching errno (and as Linux does).
std::string reasonOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::strerror(EEXIST);
    case ERROR_INVALID_NAME:
      return std::strerror(EINVAL);
    default:
      return std::strerror(EIO);
  }
}

bool isAbsolute(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  return name.size() >= 2 && name[1] == ':';
}

bool isDirectory(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens `path` in `mode`; a folder is refused with the reason Linux gives
// ("Is a directory"), where Windows would only say "Permission denied".
std::FILE* openFile(const std::string& path, const wchar_t* mode,
                    std::string& reason) {
  if (cutBySystem(path)) {
    reason = kControlCharacterReason;
    return nullptr;
  }
  std::wstring wide;
  if (!utf8ToWide(path, wide)) {
    reason = std::strerror(EILSEQ);
    return nullptr;
  }
  if (isDirectory(wide)) {
    reason = std::strerror(EISDIR);
    return nullptr;
  }
  std::FILE* file = _wfopen(wide.c_str(), mode);
  if (file == nullptr) reason = std::strerror(errno);
  return file;
}

constexpr char kNotAFileReason[] = "it is a folder or a reparse point";

// False, with the attempt refused, when `path` names a folder or a reparse
// point; true when it names a file or nothing.
bool isPlainFile(const std::wstring& path, LockAttempt& attempt) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes &
       (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0)
    return true;
  attempt.notAFile = true;
  attempt.reason = attributes & FILE_ATTRIBUTE_REPARSE_POINT
                       ? "it is a reparse point"
                       : "it is a folder";
  return false;
}

}  // namespace

DiskFileSystem::DiskFileSystem(std::string directory)
    : directory_(std::move(directory)) {}

std::string DiskFileSystem::pathOf(const std::string& name) const {
  if (directory_.empty() || isAbsolute(name)) return name;
  return directory_ + "/" + name;
}

std::unique_ptr<InputFile> DiskFileSystem::openForReading(
    const std::string& name, std::string& reason) {
  std::FILE* file = openFile(pathOf(name), L"rb", reason);
  if (file == nullptr) return nullptr;
  return stdioInputFile(file);
}

std::unique_ptr<OutputFile> DiskFileSystem::create(const std::string& name,
                                                   std::string& reason) {
  std::FILE* file = openFile(pathOf(name), L"wb", reason);
  if (file == nullptr) return nullptr;
  return stdioOutputFile(file);
}

bool DiskFileSystem::writeWholeFile(const std::string& name,
                                    std::string_view contents,
                                    std::string& reason) {
  if (cutBySystem(name)) {
    reason = kControlCharacterReason;
    return false;
  }
  const std::string path = pathOf(name);
  std::wstring widePath;
  if (!utf8ToWide(path, widePath)) {
    reason = std::strerror(EILSEQ);
    return false;
  }
  if (isDirectory(widePath)) {
    reason = std::strerror(EISDIR);
    return false;
  }

  // The temporary file beside the file, with a name of this process's own.
  const size_t slash = path.find_last_of("/\\");
  const std::string folder =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  std::wstring temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    utf8ToWide(folder + "." + base + "." + std::to_string(_getpid()) + "-" +
                   std::to_string(attempt) + ".tmp",
               temporary);
    fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  bool ok = true;
  int error = 0;
  while (ok && !contents.empty()) {
    unsigned piece = contents.size() < (1u << 30)
                         ? static_cast<unsigned>(contents.size())
                         : (1u << 30);
    int n = _write(fd, contents.data(), piece);
    if (n <= 0) {
      ok = false;
      error = n < 0 ? errno : EIO;
    } else {
      contents.remove_prefix(static_cast<size_t>(n));
    }
  }
  if (_close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    _wunlink(temporary.c_str());
    reason = std::strerror(error);
    return false;
  }
  // A plain rename does not replace an existing file on Windows.
  if (!MoveFileExW(temporary.c_str(), widePath.c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    reason = reasonOf(GetLastError());
    _wunlink(temporary.c_str());
    return false;
  }
  return true;
}

LockAttempt DiskFileSystem::tryLock(const std::string& name) {
  LockAttempt attempt;
  if (cutBySystem(name)) {
    attempt.reason = kControlCharacterReason;
    return attempt;
  }
  std::wstring wide;
  if (!utf8ToWide(pathOf(name), wide)) {
    attempt.reason = std::strerror(EILSEQ);
    return attempt;
  }
  // Every kind of sharing is allowed: the lock below is what excludes. A
  // new lock file is hidden, as its leading dot hides it on Linux. A
  // reparse point (a symbolic link, a junction) is opened as itself, never
  // followed, and refused like a folder.
  if (!isPlainFile(wide, attempt)) return attempt;
  HANDLE handle = CreateFileW(
      wide.c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (isPlainFile(wide, attempt)) attempt.reason = reasonOf(error);
    return attempt;
  }
  BY_HANDLE_FILE_INFORMATION information {};
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes &
       (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    CloseHandle(handle);
    attempt.notAFile = true;
    attempt.reason = kNotAFileReason;
    return attempt;
  }
  // One byte, which may lie beyond the end of the empty file. The system
  // drops the lock with the handle, however the program ends.
  OVERLAPPED at {};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                  0, 1, 0, &at)) {
    DWORD error = GetLastError();
    attempt.heldElsewhere = error == ERROR_LOCK_VIOLATION;
    attempt.reason = reasonOf(error);
    CloseHandle(handle);
    return attempt;
  }
  attempt.lock = std::make_unique<DiskFileLock>(handle);
  return attempt;
}
