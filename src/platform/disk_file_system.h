#ifndef L9STATIC_PLATFORM_DISK_FILE_SYSTEM_H_
#define L9STATIC_PLATFORM_DISK_FILE_SYSTEM_H_

#include <string>

#include "platform/file_system.h"

// Files on disk. Names are opened exactly as given, relative to `directory`
// (empty: the current directory) unless they are absolute. Locks are
// flock() locks (LockFileEx on Windows), which the system drops when the
// program ends however it ends.
class DiskFileSystem : public FileSystem {
 public:
  explicit DiskFileSystem(std::string directory = "");

  std::unique_ptr<InputFile> openForReading(const std::string& name,
                                            std::string& reason) override;
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     std::string& reason) override;
  bool writeWholeFile(const std::string& name, std::string_view contents,
                      std::string& reason) override;
  LockAttempt tryLock(const std::string& name) override;

 private:
  std::string pathOf(const std::string& name) const;
  std::string directory_;
};

#endif  // L9STATIC_PLATFORM_DISK_FILE_SYSTEM_H_
