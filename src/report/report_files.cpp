#include "report/report_files.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

#include "outputs/output_files.h"
#include "run/run_stopped.h"
#include "platform/file_system.h"

namespace {

[[noreturn]] void failWrite(const std::string& name, const std::string& why) {
  failRun(" CANNOT WRITE THE FILE " + name,
          "l9static: cannot write " + name + ": " + why);
}

std::unique_ptr<OutputFile> createOrFail(FileSystem& files,
                                         const std::string& name) {
  std::string reason;
  std::unique_ptr<OutputFile> file = files.create(name, reason);
  if (!file) failWrite(name, reason);
  return file;
}

}  // namespace

FileChannel::FileChannel(std::unique_ptr<OutputFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

FileChannel::~FileChannel() {
  // A stop leaves what was written; a line begun and not ended goes too.
  if (file_) {
    if (lineSize_ != 0) file_->write(line());
    file_->close();
  }
}

void FileChannel::fail(const std::string& why) {
  // A file that failed once says so once: later flushes and the close at
  // the end of the run pass over it.
  file_.reset();
  failWrite(name_, why);
}

void FileChannel::writeLine() {
  // The line is gone from memory whether or not the write succeeds, so that
  // a failed line is never written twice.
  bool written = file_ && file_->write(line());
  lineSize_ = 0;
  if (!file_) failWrite(name_, "the file is closed");
  if (!written) fail("the write failed (is the disk full?)");
}

void FileChannel::put(std::string_view text, int width) {
  column_ += width;
  if (text.empty()) return;
  const size_t at = lineSize_;
  if (text.size() > line_.size() - at) return putGrowing(text);
  // The copy comes last, so that the call ends in it: a line comes in many
  // short pieces.
  lineSize_ = at + text.size();
  std::memcpy(line_.data() + at, text.data(), text.size());
}

void FileChannel::putGrowing(std::string_view text) {
  const size_t at = lineSize_;
  lineSize_ += text.size();
  line_.resize(std::max(lineSize_, 2 * line_.size()));
  std::memcpy(line_.data() + at, text.data(), text.size());
}

void FileChannel::emit(std::string_view bytes) { put(bytes, 0); }

void FileChannel::emitLineEnd() {
  put("\r\n", 0);
  writeLine();
}

void FileChannel::flush() {
  if (file_ && !file_->flush()) fail("the write failed (is the disk full?)");
}

void FileChannel::close() {
  if (!file_) return;
  if (lineSize_ != 0) writeLine();
  bool closed = file_->close();
  file_.reset();
  if (!closed) failWrite(name_, "the write failed (is the disk full?)");
}

void ReportFiles::open(FileSystem& files, const std::string& baseName) {
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 7}) {
    std::string name = reportFileName(baseName, n);
    files_[static_cast<size_t>(n)] =
        std::make_unique<FileChannel>(createOrFail(files, name), name);
  }
}

bool ReportFiles::isOpen(int n) const {
  return n >= 1 && n <= kReportFileCount &&
         files_[static_cast<size_t>(n)] != nullptr;
}

ReportChannel& ReportFiles::file(int n) {
  assert(isOpen(n));
  return *files_[static_cast<size_t>(n)];
}

void ReportFiles::close(int n) {
  if (!isOpen(n)) return;
  files_[static_cast<size_t>(n)]->close();
  files_[static_cast<size_t>(n)].reset();
}

void ReportFiles::flush() {
  for (const std::unique_ptr<FileChannel>& file : files_)
    if (file) file->flush();
}

void ReportFiles::closeAll() {
  std::optional<RunStopped> failure;
  for (int n = 1; n <= kReportFileCount; ++n) {
    try {
      close(n);
    } catch (const RunStopped& stop) {
      if (!failure) failure = stop;
      files_[static_cast<size_t>(n)].reset();
    }
  }
  if (failure) throw *failure;
}

void writeOneLineFile(FileSystem& files, const std::string& name,
                      const std::string& line) {
  FileChannel file(createOrFail(files, name), name);
  file.writeText(line);
  file.endLine();
  file.close();
}
