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

// An exclusive lock, held until the object is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// What an attempt to lock a file gave: the lock, or why there is none.
struct LockAttempt {
  std::unique_ptr<FileLock> lock;
  bool heldElsewhere = false;  // another holder has the lock
  // The name is taken by something other than a regular file (a symbolic
  // link, a folder, a FIFO; on Windows any reparse point): it was neither
  // followed nor opened for the lock, and nothing was created.
  bool notAFile = false;
  std::string reason;          // the system's reason for any other failure
};

// Files in the current directory. A failure comes back as nullptr (or
// false) with the system's reason in `reason`. A name is used whole or not
// at all: one that the system would cut (at a NUL byte) opens nothing.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<InputFile> openForReading(const std::string& name,
                                                    std::string& reason) = 0;
  // Creates the file, or empties it when it exists.
  virtual std::unique_ptr<OutputFile> create(const std::string& name,
                                             std::string& reason) = 0;

  // Writes `contents` as the whole file `name`, or leaves the file as it
  // was: the bytes go to a temporary file in the same folder, which takes
  // the name (replacing an earlier file) only once all of it is written and
  // closed. On any failure the temporary file is removed and the answer is
  // false with the reason. A name that is a symbolic link keeps its link:
  // the file it points to is replaced, when that is a file.
  virtual bool writeWholeFile(const std::string& name,
                              std::string_view contents,
                              std::string& reason) = 0;

  // Takes an exclusive advisory lock on the file `name` without waiting,
  // neither for the lock nor for the opening (a FIFO would keep an open
  // waiting for a writer). The file is created, empty, when it is missing,
  // and never removed: it is the lock that counts, so a file left behind by
  // a run that was killed does not block the next one. A link is not
  // followed: a link, a folder or another kind of file under the name is
  // refused (`notAFile`).
  virtual LockAttempt tryLock(const std::string& name) = 0;
};

#endif  // L9STATIC_PLATFORM_FILE_SYSTEM_H_
