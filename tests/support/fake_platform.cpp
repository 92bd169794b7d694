/*
 * Console and file behaviour played out in memory, so that a test can script input, make writes
 * fail and look at the outcome afterwards. Open output files and held locks work directly on the
 * maps and sets of the MemoryFileSystem that made them, so it must outlive them. Refusals come
 * back as a null pointer, false or an attempt without a lock, with a reason text like the system's
 * own.
 */
#include "support/fake_platform.h"

#include <algorithm>

namespace {

// Reads from its own copy of the text, so a later write to the same name does not change what an
// open reader returns.
class MemoryInputFile : public InputFile {
 public:
  explicit MemoryInputFile(std::string contents)
      : contents_(std::move(contents)) {}
  size_t read(char* buffer, size_t capacity) override {
    // at_ never passes the size, so the subtraction cannot wrap. Ten bytes read with capacity 4
    // come as 4, 4, 2 and then 0 at the end.
    size_t n = std::min(capacity, contents_.size() - at_);
    contents_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string contents_;
  size_t at_ = 0;
};

bool blank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

class MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& files, std::string name)
      : files_(files), name_(std::move(name)), text_(files.files_[name_]) {
    // The limit is taken once, here: one set later does not reach a file already open.
    auto limit = files_.limits_.find(name_);
    if (limit != files_.limits_.end()) limit_ = limit->second;
  }
  bool write(std::string_view bytes) override {
    // A write is taken whole or not at all: with limit 10 and 8 bytes held, 3 more are refused and
    // 2 still fit.
    if (closed_ || text_.size() + bytes.size() > limit_) return false;
    text_.append(bytes);
    return true;
  }
  bool flush() override { return !closed_; }
  bool close() override {
    closed_ = true;
    return true;
  }

 private:
  MemoryFileSystem& files_;
  std::string name_;
  std::string& text_;  // map nodes stay where they are
  size_t limit_ = std::string::npos;
  bool closed_ = false;
};

class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(MemoryFileSystem& files, std::string name)
      : files_(files), name_(std::move(name)) {}
  // Destroying the object is what releases the lock and records the event.
  ~MemoryFileLock() override {
    files_.locked_.erase(name_);
    files_.lockEvents_.push_back("unlock " + name_);
  }

 private:
  MemoryFileSystem& files_;
  std::string name_;
};

ScriptedConsole::ScriptedConsole(std::vector<std::string> answers)
    : answers_(answers.begin(), answers.end()) {}

void ScriptedConsole::writeError(std::string_view line) {
  errors_.append(line);
  errors_ += '\n';
}

std::optional<std::string> ScriptedConsole::readLine() {
  if (answers_.empty() || answerTooLong_) return std::nullopt;
  std::string line = answers_.front();
  answers_.pop_front();
  if (line.size() > kMaxAnswerLength) {
    // This stays set, so every later read fails too, even with answers left. The long line is used
    // up but not echoed.
    answerTooLong_ = true;
    return std::nullopt;
  }
  transcript_ += line + "\n";
  return line;
}

void ScriptedConsole::waitForKey() {
  ++waits_;
  if (!answers_.empty() && blank(answers_.front())) answers_.pop_front();
}

std::unique_ptr<InputFile> MemoryFileSystem::openForReading(
    const std::string& name, std::string& reason) {
  auto file = files_.find(name);
  if (file == files_.end()) {
    reason = "No such file or directory";
    return nullptr;
  }
  return std::make_unique<MemoryInputFile>(file->second);
}

std::unique_ptr<OutputFile> MemoryFileSystem::create(const std::string& name,
                                                     std::string& reason) {
  if (unwritable_.count(name) > 0) {
    reason = "Permission denied";
    return nullptr;
  }
  // An existing file is emptied as soon as it is opened, before any write.
  files_[name].clear();
  return std::make_unique<MemoryOutputFile>(*this, name);
}

bool MemoryFileSystem::writeWholeFile(const std::string& name,
                                      std::string_view contents,
                                      std::string& reason) {
  if (unwritable_.count(name) > 0) {
    reason = "Permission denied";
    return false;
  }
  auto limit = limits_.find(name);
  if (limit != limits_.end() && contents.size() > limit->second) {
    reason = "No space left on device";
    return false;
  }
  files_[name] = std::string(contents);
  return true;
}

LockAttempt MemoryFileSystem::tryLock(const std::string& name) {
  LockAttempt attempt;
  // A lock taken through this same object and not yet released also counts as held.
  if (lockedElsewhere_.count(name) > 0 || locked_.count(name) > 0) {
    attempt.heldElsewhere = true;
    attempt.reason = "Resource temporarily unavailable";
    return attempt;
  }
  // Locking a missing name creates it empty; an existing file keeps its contents.
  if (files_.count(name) == 0) files_[name] = "";
  locked_.insert(name);
  lockEvents_.push_back("lock " + name);
  attempt.lock = std::make_unique<MemoryFileLock>(*this, name);
  return attempt;
}

std::string MemoryFileSystem::contents(const std::string& name) const {
  auto file = files_.find(name);
  return file == files_.end() ? "" : file->second;
}

// "a\nb" and "a\nb\n" both give two lines, and an empty text gives none. lineEnd must not be
// empty, or the position would never advance.
std::vector<std::string> splitLines(const std::string& text,
                                    const std::string& lineEnd) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(lineEnd, at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + lineEnd.size();
  }
  return lines;
}
