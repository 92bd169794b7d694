#include "platform/disk_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/control_characters.h"
#include "platform/stdio_files.h"

namespace {

class DiskFileLock : public FileLock {
 public:
  explicit DiskFileLock(int fd) : fd_(fd) {}
  ~DiskFileLock() override { ::close(fd_); }

 private:
  int fd_;
};

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file a path leads to, through any symbolic links; empty with the
// reason when the links go round or cannot be read.
std::string followLinks(std::string path, std::string& reason) {
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      return path;
    std::string target(static_cast<size_t>(status.st_size) + 256, '\0');
    ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) {
      reason = std::strerror(errno);
      return "";
    }
    target.resize(static_cast<size_t>(length));
    path = target[0] == '/' ? target : folderOf(path) + target;
  }
  reason = std::strerror(ELOOP);
  return "";
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

DiskFileSystem::DiskFileSystem(std::string directory)
    : directory_(std::move(directory)) {}

std::string DiskFileSystem::pathOf(const std::string& name) const {
  if (directory_.empty() || (!name.empty() && name[0] == '/')) return name;
  return directory_ + "/" + name;
}

std::unique_ptr<InputFile> DiskFileSystem::openForReading(
    const std::string& name, std::string& reason) {
  if (cutBySystem(name)) {
    reason = kControlCharacterReason;
    return nullptr;
  }
  std::FILE* file = std::fopen(pathOf(name).c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return nullptr;
  }
  // A directory opens on Linux but reads nothing; say what it is instead.
  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    reason = std::strerror(EISDIR);
    return nullptr;
  }
  return stdioInputFile(file);
}

std::unique_ptr<OutputFile> DiskFileSystem::create(const std::string& name,
                                                   std::string& reason) {
  if (cutBySystem(name)) {
    reason = kControlCharacterReason;
    return nullptr;
  }
  std::FILE* file = std::fopen(pathOf(name).c_str(), "wb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return nullptr;
  }
  return stdioOutputFile(file);
}

bool DiskFileSystem::writeWholeFile(const std::string& name,
                                    std::string_view contents,
                                    std::string& reason) {
  if (cutBySystem(name)) {
    reason = kControlCharacterReason;
    return false;
  }
  const std::string path = followLinks(pathOf(name), reason);
  if (path.empty()) return false;
  // Only a file is replaced: a device (a link to /dev/full, say) or a
  // folder under the name stays as it is.
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    reason = S_ISDIR(old.st_mode) ? std::strerror(EISDIR)
                                  : "it is not a regular file";
    return false;
  }

  // The temporary file is hidden beside the file, with a name of this
  // process's own.
  const size_t slash = path.rfind('/');
  const std::string folder = folderOf(path);
  const std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "." + base + "." + std::to_string(getpid()) + "-" +
                std::to_string(attempt) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
              0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  // An earlier file keeps its permissions.
  if (exists) fchmod(fd, old.st_mode & 07777);
  bool ok = writeAll(fd, contents);
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    reason = std::strerror(error);
  }
  return ok;
}

LockAttempt DiskFileSystem::tryLock(const std::string& name) {
  LockAttempt attempt;
  if (cutBySystem(name)) {
    attempt.reason = kControlCharacterReason;
    return attempt;
  }
  // O_NOFOLLOW: a link, dangling or not, is refused rather than followed
  // (and a file made where it points). O_NONBLOCK: a FIFO opens at once
  // instead of waiting for a writer, and is refused below.
  const std::string path = pathOf(name);
  int fd = open(path.c_str(),
                O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  const int openError = errno;
  struct stat status {};
  const bool opened = fd >= 0;
  if (opened ? fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)
             : lstat(path.c_str(), &status) == 0 &&
                   !S_ISREG(status.st_mode)) {
    if (opened) ::close(fd);
    attempt.notAFile = true;
    attempt.reason = S_ISLNK(status.st_mode)    ? "it is a symbolic link"
                     : S_ISDIR(status.st_mode)  ? "it is a folder"
                     : S_ISFIFO(status.st_mode) ? "it is a FIFO"
                                                : "it is a special file";
    return attempt;
  }
  if (!opened) {
    attempt.reason = std::strerror(openError);
    return attempt;
  }
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    attempt.heldElsewhere = errno == EWOULDBLOCK;
    attempt.reason = std::strerror(errno);
    ::close(fd);
    return attempt;
  }
  attempt.lock = std::make_unique<DiskFileLock>(fd);
  return attempt;
}
