#include "platform/disk_file_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

class DiskInputFile : public InputFile {
 public:
  explicit DiskInputFile(std::FILE* file) : file_(file) {}
  ~DiskInputFile() override { std::fclose(file_); }
  size_t read(char* buffer, size_t capacity) override {
    return std::fread(buffer, 1, capacity, file_);
  }

 private:
  std::FILE* file_;
};

class DiskOutputFile : public OutputFile {
 public:
  explicit DiskOutputFile(std::FILE* file) : file_(file) {}
  ~DiskOutputFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  bool write(std::string_view bytes) override {
    if (file_ == nullptr) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  }
  bool flush() override { return file_ != nullptr && std::fflush(file_) == 0; }
  bool close() override {
    if (file_ == nullptr) return true;
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
  }

 private:
  std::FILE* file_;
};

}  // namespace

DiskFileSystem::DiskFileSystem(std::string directory)
    : directory_(std::move(directory)) {}

std::string DiskFileSystem::pathOf(const std::string& name) const {
  if (directory_.empty() || (!name.empty() && name[0] == '/')) return name;
  return directory_ + "/" + name;
}

std::unique_ptr<InputFile> DiskFileSystem::openForReading(
    const std::string& name, std::string& reason) {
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
  return std::make_unique<DiskInputFile>(file);
}

std::unique_ptr<OutputFile> DiskFileSystem::create(const std::string& name,
                                                   std::string& reason) {
  std::FILE* file = std::fopen(pathOf(name).c_str(), "wb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<DiskOutputFile>(file);
}
