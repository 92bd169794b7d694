/*
 * Splits and joins path text, gives files keys that can be ordered, and probes or makes folders. A
 * key is built in two steps: keyFolderOf looks at the folder once, then fileKeyIn tries the file's
 * own identity, falls back to the folder's identity plus the name, and last to a resolved path.
 * Both steps ask identityOf, which follows links. The keys are snapshots: creating a file after
 * its key was taken changes the key that a new call gives.
 */
#include "platform/paths.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

size_t lastSeparator(const std::string& path) {
  // i stays one above the index looked at, so the unsigned counter can stop at 0 after the first
  // character has been checked.
  for (size_t i = path.size(); i > 0; --i)
    if (isSeparator(path[i - 1])) return i - 1;
  return std::string::npos;
}

fs::path pathOf(const std::string& utf8) { return fs::u8path(utf8); }

long processNumber() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

// The identity of the existing file at `path` (links followed); false
// where there is none.
bool identityOf(const std::string& path, uint64_t& device, uint64_t& index) {
#ifdef _WIN32
  std::wstring wide;
  if (!utf8ToWide(path, wide)) return false;
  // Opened for no access at all: only its information is read, and a
  // folder opens too.
  const HANDLE handle = CreateFileW(
      wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information {};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  // Closed before the result is looked at, so that a failed query does not leak the handle.
  CloseHandle(handle);
  if (!known) return false;
  device = information.dwVolumeSerialNumber;
  // The index comes in two 32-bit halves; the high one is widened before the shift, which would
  // otherwise lose it: high 1 and low 5 give 0x100000005.
  index = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) |
          information.nFileIndexLow;
  return true;
#else
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  device = static_cast<uint64_t>(status.st_dev);
  index = static_cast<uint64_t>(status.st_ino);
  return true;
#endif
}

}  // namespace

std::string fileNamePart(const std::string& path) {
  const size_t at = lastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Cuts just after the separator that fileNamePart cuts at, so the two parts joined give the path
// back: "/x" splits into "/" and "x".
std::string folderPart(const std::string& path) {
  const size_t at = lastSeparator(path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string pathIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (isSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

int compareFileNames(const std::string& a, const std::string& b) {
#ifdef _WIN32
  std::wstring first, second;
  if (utf8ToWide(a, first) && utf8ToWide(b, second)) {
    const int order = CompareStringOrdinal(
        first.data(), static_cast<int>(first.size()), second.data(),
        static_cast<int>(second.size()), TRUE);
    // The call answers 1, 2 or 3, and CSTR_EQUAL is 2, so the result is -1, 0 or 1. An answer of 0
    // means failure and falls through to the byte comparison.
    if (order != 0) return order - CSTR_EQUAL;
  }
#endif
  return a.compare(b);
}

// Compares the name last: a kFile key leaves it empty, so two names of one file give equivalent
// keys.
bool operator<(const FileKey& a, const FileKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.device != b.device) return a.device < b.device;
  if (a.index != b.index) return a.index < b.index;
  return compareFileNames(a.name, b.name) < 0;
}

KeyFolder keyFolderOf(const std::string& folder) {
  KeyFolder key;
  key.given = folder;
  // The system calls find nothing at an empty path, so the current directory is spelled out here;
  // `given` keeps the empty text for pathIn.
  const std::string path = folder.empty() ? "." : folder;
  if (identityOf(path, key.device, key.index)) {
    key.exists = true;
    return key;
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(pathOf(path), error);
  if (error) {
    key.path = path;
    return key;
  }
  // Resolves links in the leading part that exists and tidies the rest as text; if that fails, the
  // absolute path serves unresolved.
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  key.path = (error ? absolute : resolved).u8string();
  return key;
}

FileKey fileKeyIn(const KeyFolder& folder, const std::string& name) {
  FileKey key;
  if (identityOf(pathIn(folder.given, name), key.device, key.index)) {
    key.kind = FileKey::Kind::kFile;
  } else if (folder.exists) {
    key.kind = FileKey::Kind::kNameInFolder;
    key.device = folder.device;
    key.index = folder.index;
    key.name = name;
  } else {
    // The kind is still kPath, and device and index are still 0, since identityOf sets them only
    // on success; the joined path alone tells such keys apart.
    key.name =
        (pathOf(folder.path) / pathOf(name)).lexically_normal().u8string();
  }
  return key;
}

FileKey fileKeyOf(const std::string& path) {
  return fileKeyIn(keyFolderOf(folderPart(path)), fileNamePart(path));
}

bool isExistingFile(const std::string& path) {
  uint64_t device = 0, index = 0;
  return identityOf(path, device, index);
}

bool makeFolders(const std::string& folder, std::string& reason) {
  std::error_code error;
  const fs::path path = pathOf(folder);
  fs::create_directories(path, error);
  if (error) {
    reason = error.message();
    return false;
  }
  // Where the path is a plain file, this test can be false without an error code, hence the fixed
  // text.
  if (!fs::is_directory(path, error)) {
    reason = "Not a directory";
    return false;
  }
  return true;
}

bool canCreateFilesIn(const std::string& folder, std::string& reason) {
  // Only a name already taken leads to another try, with the next number; any other error ends the
  // loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = pathIn(
        folder, ".l9static-" + std::to_string(processNumber()) + "-" +
                    std::to_string(attempt) + ".tmp");
#ifdef _WIN32
    std::wstring wide;
    if (!utf8ToWide(name, wide)) {
      reason = std::strerror(EINVAL);
      return false;
    }
    // Removed by the system when it is closed.
    const int file = _wopen(wide.c_str(),
                            _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEMPORARY,
                            _S_IREAD | _S_IWRITE);
    if (file >= 0) {
      _close(file);
      return true;
    }
#else
    // O_EXCL makes the call fail on an existing name, so the unlink below removes just the file
    // made here.
    const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (file >= 0) {
      close(file);
      unlink(name.c_str());
      return true;
    }
#endif
    if (errno != EEXIST) break;
  }
  reason = std::strerror(errno);
  return false;
}
