#include "platform/stdio_files.h"

namespace {

// Each file is the program's own and written by one thread: where the C
// library has it, a write without the stream's lock, which costs more than
// the copy of a report line.
size_t writeBytes(const char* bytes, size_t size, std::FILE* file) {
#if defined(__GLIBC__)
  return fwrite_unlocked(bytes, 1, size, file);
#else
  return std::fwrite(bytes, 1, size, file);
#endif
}

class StdioInputFile : public InputFile {
 public:
  explicit StdioInputFile(std::FILE* file) : file_(file) {}
  ~StdioInputFile() override { std::fclose(file_); }
  StdioInputFile(const StdioInputFile&) = delete;
  StdioInputFile& operator=(const StdioInputFile&) = delete;
  size_t read(char* buffer, size_t capacity) override {
    return std::fread(buffer, 1, capacity, file_);
  }

 private:
  std::FILE* file_;
};

class StdioOutputFile : public OutputFile {
 public:
  explicit StdioOutputFile(std::FILE* file) : file_(file) {}
  ~StdioOutputFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  StdioOutputFile(const StdioOutputFile&) = delete;
  StdioOutputFile& operator=(const StdioOutputFile&) = delete;
  bool write(std::string_view bytes) override {
    if (file_ == nullptr) return false;
    return writeBytes(bytes.data(), bytes.size(), file_) == bytes.size();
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

std::unique_ptr<InputFile> stdioInputFile(std::FILE* file) {
  return std::make_unique<StdioInputFile>(file);
}

std::unique_ptr<OutputFile> stdioOutputFile(std::FILE* file) {
  return std::make_unique<StdioOutputFile>(file);
}

bool cutBySystem(const std::string& name) {
  return name.find('\0') != std::string::npos;
}
