#ifndef L9STATIC_PLATFORM_FILE_SYSTEM_H_
#define L9STATIC_PLATFORM_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>

// A file open for reading.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `capacity` bytes into `buffer`; 0 at the end of the file.
  virtual size_t read(char* buffer, size_t capacity) = 0;
};

// A file open for writing. Every call reports failure instead of losing text.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual bool write(std::string_view bytes) = 0;
  // Puts what was written on disk, so that a stop loses nothing.
  virtual bool flush() = 0;
  virtual bool close() = 0;
};

// Files in the current directory. A failure comes back as nullptr with the
// system's reason in `reason`.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<InputFile> openForReading(const std::string& name,
                                                    std::string& reason) = 0;
  // Creates the file, or empties it when it exists.
  virtual std::unique_ptr<OutputFile> create(const std::string& name,
                                             std::string& reason) = 0;
};

#endif  // L9STATIC_PLATFORM_FILE_SYSTEM_H_
