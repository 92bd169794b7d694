#ifndef L9STATIC_REPORT_REPORT_FILES_H_
#define L9STATIC_REPORT_REPORT_FILES_H_

#include <array>
#include <memory>
#include <string>

#include "report/channel.h"

class FileSystem;
class OutputFile;

// A report file as a channel. Lines end with CR LF and reach the disk line
// by line; a failed write ends the run with a message naming the file.
class FileChannel : public ReportChannel {
 public:
  FileChannel(std::unique_ptr<OutputFile> file, std::string name);
  ~FileChannel() override;
  const std::string& name() const { return name_; }
  // Puts out a line begun and not ended, and closes the file.
  void close();

 protected:
  void emit(std::string_view bytes) override;
  void emitLineEnd() override;

 private:
  void flushLine();
  std::unique_ptr<OutputFile> file_;
  std::string name_;
  std::string line_;
};

// The nine report files, addressed by their number 1 to 9.
class ReportFiles {
 public:
  // baseName followed by the digit n and ".OUT".
  static std::string fileName(const std::string& baseName, int n);

  // Creates the nine files, empty, in the order 1, 2, 3, 4, 5, 6, 8, 9, 7.
  void open(FileSystem& files, const std::string& baseName);
  bool isOpen(int n) const;
  ReportChannel& file(int n);
  void close(int n);

 private:
  std::array<std::unique_ptr<FileChannel>, 10> files_;
};

// Creates `name` (or empties it) and writes one line, as USERNAME.OUT is
// written; a failure ends the run with a message naming the file.
void writeOneLineFile(FileSystem& files, const std::string& name,
                      const std::string& line);

#endif  // L9STATIC_REPORT_REPORT_FILES_H_
