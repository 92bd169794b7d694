// The file system on Windows: the same DiskFileSystem as on Linux, with
// names in UTF-8 converted to UTF-16 for the wide-character calls (a narrow
// fopen would read a UTF-8 name in the ANSI code page) and every file in
// binary mode, so that a report's CR LF is written once.

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/disk_file_system.h"
#include "platform/windows_text.h"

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
  return std::make_unique<DiskInputFile>(file);
}

std::unique_ptr<OutputFile> DiskFileSystem::create(const std::string& name,
                                                   std::string& reason) {
  std::FILE* file = openFile(pathOf(name), L"wb", reason);
  if (file == nullptr) return nullptr;
  return std::make_unique<DiskOutputFile>(file);
}
