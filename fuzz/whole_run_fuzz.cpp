// A whole run in process, fed with a generated parameter file, data file
// and console answers. The input holds the parts separated by lines of
// "@@": the parameter file F.PAR, the data file F.DAT, the answers, one per
// line, and optionally the setting of the run: the whole number it begins
// with is the clock's seconds (taken modulo 60; 30 without one), the word
// TERMINAL makes the console a terminal and UTF8 gives it UTF-8 output, so
// that the plot is drawn on the screen in ASCII or braille cells. FORBID
// followed by a file's mark makes that file impossible to create, and FULL
// with a mark and a number of bytes fills the disk after those bytes of the
// file; the marks are 0 for USERNAME.OUT, 1 to 9 for the report files and P
// for the plot's picture.
//
// The run ends with an exit status whatever the input: no crash, no hang,
// no leak, and never an infinite loop of refused answers.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/run_program.h"
#include "support/fake_platform.h"

namespace {

std::vector<std::string> parts(const std::string& text) {
  std::vector<std::string> pieces;
  size_t at = 0;
  for (;;) {
    size_t mark = text.find("\n@@\n", at);
    if (mark == std::string::npos || pieces.size() == 3) {
      pieces.push_back(text.substr(at));
      break;
    }
    pieces.push_back(text.substr(at, mark - at + 1));
    at = mark + 4;
  }
  while (pieces.size() < 4) pieces.push_back("");
  return pieces;
}

class FuzzConsole : public ScriptedConsole {
 public:
  bool outputIsTerminal() const override { return terminal; }
  bool outputIsUtf8() const override { return utf8; }
  bool terminal = false;
  bool utf8 = false;
};

struct FuzzPlatform {
  FuzzConsole console;
  MemoryFileSystem files;
  FixedClock clock;
  SplitMix64 random;
  Platform platform() { return Platform{console, files, clock, random}; }
};

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

// The first whole number of the text from `at` on, of at most six digits;
// `absent` without one.
int numberFrom(const std::string& text, size_t at, int absent) {
  while (at < text.size() && !isDigit(text[at])) ++at;
  if (at == text.size()) return absent;
  int number = 0;
  for (size_t k = at; k < text.size() && k < at + 6 && isDigit(text[k]); ++k)
    number = number * 10 + (text[k] - '0');
  return number;
}

// The file that a mark names; "" for no file.
std::string markedFile(char mark) {
  if (mark == '0') return "USERNAME.OUT";
  if (mark >= '1' && mark <= '9') return std::string("F") + mark + ".OUT";
  if (mark == 'P') return "FPLOT.SVG";
  return "";
}

// The files that the setting forbids or fills.
void spoilFiles(const std::string& setting, MemoryFileSystem& files) {
  for (size_t at = setting.find("FORBID"); at != std::string::npos;
       at = setting.find("FORBID", at + 1)) {
    if (at + 6 < setting.size()) {
      const std::string name = markedFile(setting[at + 6]);
      if (!name.empty()) files.forbid(name);
    }
  }
  for (size_t at = setting.find("FULL"); at != std::string::npos;
       at = setting.find("FULL", at + 1)) {
    if (at + 4 < setting.size()) {
      const std::string name = markedFile(setting[at + 4]);
      const int bytes = numberFrom(setting, at + 5, 0);
      if (!name.empty())
        files.fillDiskAfter(name, static_cast<size_t>(bytes));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces = parts(text);
  FuzzPlatform fake;
  fake.files.put("F.PAR", pieces[0]);
  fake.files.put("F.DAT", pieces[1]);
  for (const std::string& line : splitLines(pieces[2]))
    fake.console.addAnswer(line);
  const std::string& setting = pieces[3];
  char time[16];
  const int seconds =
      !setting.empty() && isDigit(setting[0]) ? numberFrom(setting, 0, 0) : 30;
  std::snprintf(time, sizeof time, "14:05:%02d", seconds % 60);
  fake.clock.set("06-15-1997", time);
  fake.console.terminal = setting.find("TERMINAL") != std::string::npos;
  fake.console.utf8 = setting.find("UTF8") != std::string::npos;
  spoilFiles(setting, fake.files);
  Platform platform = fake.platform();
  int status = runProgram(platform);
  if (status < 0 || status > 2) __builtin_trap();
  return 0;
}
