#ifndef L9STATIC_REPORT_REPORT_FILES_H_
#define L9STATIC_REPORT_REPORT_FILES_H_

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "report/channel.h"
#include "outputs/output_files.h"

class FileSystem;
class OutputFile;

// A report file as a channel. Lines end with CR LF. An ended line goes to
// the file's buffer and reaches the disk at the next flush; a failed write
// or flush ends the run with a message naming the file, once: the file is
// given up then.
class FileChannel final : public ReportChannel {
 public:
  FileChannel(std::unique_ptr<OutputFile> file, std::string name);
  ~FileChannel() override;
  const std::string& name() const { return name_; }
  // Puts the ended lines on disk.
  void flush();
  // Puts out a line begun and not ended, and closes the file.
  void close();

 protected:
  void put(std::string_view text, int width) override;
  void emit(std::string_view bytes) override;
  void emitLineEnd() override;

 private:
  std::string_view line() const {
    return std::string_view(line_.data(), lineSize_);
  }
  // Kept out of put, so that put needs no registers saved.
  [[gnu::noinline]] void putGrowing(std::string_view text);
  void writeLine();
  [[noreturn]] void fail(const std::string& why);
  std::unique_ptr<OutputFile> file_;
  std::string name_;
  // The line not yet handed to the file: its first lineSize_ bytes. A
  // report writes its lines in many short pieces, which a copy by hand
  // takes several times faster than a string's append.
  std::vector<char> line_ = std::vector<char>(256);
  size_t lineSize_ = 0;
};

// The nine report files, addressed by their number 1 to 9.
class ReportFiles {
 public:
  // Creates the nine files, empty, in the order 1, 2, 3, 4, 5, 6, 8, 9, 7.
  void open(FileSystem& files, const std::string& baseName);
  bool isOpen(int n) const;
  ReportChannel& file(int n);
  void close(int n);
  // Puts the ended lines of every open file on disk. The run calls it
  // whenever a person may stop it (before each question, pause and wait for
  // a key), so that a stop then loses nothing that was written.
  void flush();
  // Closes every open file, each of them even when one fails; the first
  // failure then ends the run.
  void closeAll();

 private:
  std::array<std::unique_ptr<FileChannel>, kReportFileCount + 1> files_;
};

// Creates `name` (or empties it) and writes one line, as USERNAME.OUT is
// written; a failure ends the run with a message naming the file.
void writeOneLineFile(FileSystem& files, const std::string& name,
                      const std::string& line);

#endif  // L9STATIC_REPORT_REPORT_FILES_H_
