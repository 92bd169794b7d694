#ifndef L9STATIC_TESTS_SUPPORT_FAKE_PLATFORM_H_
#define L9STATIC_TESTS_SUPPORT_FAKE_PLATFORM_H_

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/split_mix64.h"

// A console fed with scripted answer lines. Like a pipe: pauses take no
// time, a wait for a key uses up the next line only when it is blank, and
// every answer is echoed into the transcript.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> answers = {});
  void addAnswer(const std::string& line) { answers_.push_back(line); }

  void write(std::string_view text) override { transcript_.append(text); }
  void writeError(std::string_view line) override;
  void clearScreen() override { ++clears_; }
  std::optional<std::string> readLine() override;
  bool answerWasTooLong() const override { return answerTooLong_; }
  void pause(int seconds) override { pauses_.push_back(seconds); }
  void waitForKey() override;
  bool outputIsTerminal() const override { return false; }
  bool finishOutput() override { return !outputLost_; }
  // The output is lost from now on, as on a full disk.
  void loseOutput() { outputLost_ = true; }
  // A SIGTERM asks the program to end during pause n (1 for the first).
  void interruptAtPause(size_t n) { interruptAt_ = n; }
  std::optional<Interruption> interruption() const override {
    if (interruptAt_ == 0 || pauses_.size() < interruptAt_) return std::nullopt;
    return Interruption{"SIGTERM", 143};
  }

  const std::string& transcript() const { return transcript_; }
  const std::string& errors() const { return errors_; }
  const std::vector<int>& pauses() const { return pauses_; }
  int waits() const { return waits_; }
  int clears() const { return clears_; }
  size_t answersLeft() const { return answers_.size(); }

 private:
  std::deque<std::string> answers_;
  std::string transcript_;
  std::string errors_;
  std::vector<int> pauses_;
  int waits_ = 0;
  int clears_ = 0;
  bool answerTooLong_ = false;
  bool outputLost_ = false;
  size_t interruptAt_ = 0;
};

// The clock frozen at one date and time.
class FixedClock : public Clock {
 public:
  FixedClock(std::string date = "06-15-1997", std::string time = "14:05:30")
      : date_(std::move(date)), time_(std::move(time)) {}
  std::string dateText() const override { return date_; }
  std::string timeText() const override { return time_; }
  void set(std::string date, std::string time) {
    date_ = std::move(date);
    time_ = std::move(time);
  }

 private:
  std::string date_;
  std::string time_;
};

// Files in memory. Names listed in `unwritable` cannot be created.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& name,
                                            std::string& reason) override;
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     std::string& reason) override;
  // Forbidden names and disk limits apply; a failure keeps the old file.
  bool writeWholeFile(const std::string& name, std::string_view contents,
                      std::string& reason) override;
  LockAttempt tryLock(const std::string& name) override;

  // Another run holds the lock on `name`.
  void lockElsewhere(const std::string& name) { lockedElsewhere_.insert(name); }
  // "lock NAME" and "unlock NAME", in the order they happened.
  const std::vector<std::string>& lockEvents() const { return lockEvents_; }

  void put(const std::string& name, const std::string& contents) {
    files_[name] = contents;
  }
  bool has(const std::string& name) const { return files_.count(name) > 0; }
  // The contents; "" for a file that does not exist.
  std::string contents(const std::string& name) const;
  void forbid(const std::string& name) { unwritable_.insert(name); }
  // Writes to `name` fail after `bytes` bytes, as on a full disk.
  void fillDiskAfter(const std::string& name, size_t bytes) {
    limits_[name] = bytes;
  }

 private:
  friend class MemoryOutputFile;
  friend class MemoryFileLock;
  std::map<std::string, std::string> files_;
  std::set<std::string> lockedElsewhere_;
  std::set<std::string> locked_;
  std::vector<std::string> lockEvents_;
  std::set<std::string> unwritable_;
  std::map<std::string, size_t> limits_;
};

// A whole fake platform: the console, files in memory, the fixed clock and
// the program's own generator.
struct FakePlatform {
  ScriptedConsole console;
  MemoryFileSystem files;
  FixedClock clock;
  SplitMix64 random;
  Platform platform() { return Platform{console, files, clock, random}; }
};

// The lines of a text whose lines end with `lineEnd`; a last line without
// its end is kept.
std::vector<std::string> splitLines(const std::string& text,
                                    const std::string& lineEnd = "\n");

#endif  // L9STATIC_TESTS_SUPPORT_FAKE_PLATFORM_H_
