#include "platform/line_editor.h"

#include <algorithm>
#include <cctype>

#include "platform/control_characters.h"

#if L9STATIC_LINE_EDITOR
#include <dirent.h>
#include <editline/readline.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define L9STATIC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define L9STATIC_ADDRESS_SANITIZER 1
#endif
#endif

#if L9STATIC_LINE_EDITOR && L9STATIC_ADDRESS_SANITIZER
// libedit's set-up copies the names and help texts of the functions it
// binds and loses the copies: some 400 bytes, once, that the program cannot
// free. The leak checker is told of that leak and of no other.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:rl_initialize\n";
}
#endif

namespace {

constexpr int kReplacement = 0xFFFD;
// A key the editor is fed to show its line again: Ctrl-X Ctrl-R, which
// libedit leaves unbound.
constexpr int kRedrawKey[] = {0x18, 0x12};
constexpr char kRedrawBinding[] = "bind ^X^R ed-redisplay";
// libedit's own Ctrl-D, moved to Ctrl-X Ctrl-D: on an empty line it would
// show "^D" before it ends the input.
constexpr char kControlDKeys[] = "\x18\x04";
constexpr char kControlDBinding[] = "bind ^X^D em-delete-or-list";

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

#if L9STATIC_LINE_EDITOR
// libedit keeps one editor per process behind its readline calls; this is
// the object its callbacks serve while a line is read.
LineEditor* reading = nullptr;
const FileNameQuestion* completionQuestion = nullptr;

int characterForLibedit(FILE*) {
  return reading != nullptr ? reading->nextCharacter() : -1;
}

// The files of the current directory, folders left out.
std::vector<std::string> currentDirectoryFiles() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    struct stat status {};
    if (stat(entry->d_name, &status) == 0 && !S_ISDIR(status.st_mode))
      names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

// The common beginning of the names.
std::string commonPrefix(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string prefix = names.front();
  for (const std::string& name : names) {
    size_t n = 0;
    while (n < prefix.size() && n < name.size() && prefix[n] == name[n]) ++n;
    prefix.resize(n);
  }
  return prefix;
}

// Lines under the line being edited; a control character in a file name
// shows as "?", as all text from outside does on a terminal.
void showUnderTheLine(const std::string& lines) {
  const std::string shown =
      "\n" + withControlsAsQuestionMarks(lines, true) + "\n";
  std::fputs(shown.c_str(), rl_outstream);
  std::fflush(rl_outstream);
}

// Tab: the whole answer up to the cursor is the beginning of a file name.
// One name that fits is completed; several are completed as far as they
// agree, and when that adds nothing they are listed under the line. Where
// only names that the question would not open as typed fit, the lines
// under the line say so. No bell, and no "~user" expansion.
int completeFileName(int, int) {
  if (completionQuestion == nullptr || rl_line_buffer == nullptr) return 0;
  const std::string typed(rl_line_buffer,
                          static_cast<size_t>(std::max(rl_point, 0)));
  const FileNameCompletions found = fileNameCompletions(
      currentDirectoryFiles(), typed, *completionQuestion);
  const std::vector<std::string>& matches = found.names;
  const std::string common = commonPrefix(matches);
  if (!found.notes.empty()) {
    std::string lines;
    for (const std::string& note : found.notes)
      lines += (lines.empty() ? "" : "\n") + note;
    showUnderTheLine(lines);
  } else if (common.size() > typed.size()) {
    rl_insert_text(common.substr(typed.size()).c_str());
  } else if (matches.size() > 1) {
    std::string list;
    for (const std::string& name : matches) list += name + "  ";
    showUnderTheLine(list);
  } else {
    return 0;
  }
  // libedit shows nothing of what a bound function changed.
  if (reading != nullptr) reading->redraw();
  return 0;
}

int controlD(int, int) {
  if (reading != nullptr) reading->controlD(rl_end <= 0);
  return 0;
}

void setUpLibedit() {
  static bool done = false;
  if (done) return;
  done = true;
  rl_readline_name = "l9static";
  rl_instream = stdin;
  rl_outstream = stdout;
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  rl_getc_function = characterForLibedit;
  rl_initialize();
  using_history();
  rl_add_defun("l9static-complete", completeFileName, '\t');
  rl_parse_and_bind(kRedrawBinding);
  rl_parse_and_bind(kControlDBinding);
  rl_add_defun("l9static-control-d", controlD, 0x04);
}
#endif

}  // namespace

FileNameCompletions fileNameCompletions(const std::vector<std::string>& names,
                                        std::string_view prefix,
                                        const FileNameQuestion& question) {
  FileNameCompletions found;
  std::vector<std::string> others;
  for (const std::string& name : names) {
    if (name.size() < prefix.size() ||
        name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const bool usualEnding = std::any_of(
        question.endings.begin(), question.endings.end(),
        [&name](const std::string& ending) {
          return name.size() >= ending.size() &&
                 sameIgnoringCase(std::string_view(name).substr(
                                      name.size() - ending.size()),
                                  ending);
        });
    if (!usualEnding) continue;
    if (question.opens && question.opens(name) == name)
      found.names.push_back(name);
    else
      others.push_back(name);
  }
  std::sort(found.names.begin(), found.names.end());
  if (!found.names.empty()) return found;
  std::sort(others.begin(), others.end());
  for (const std::string& name : others) {
    const std::optional<std::string> opened =
        question.opens ? question.opens(name) : std::nullopt;
    found.notes.push_back(
        name + (opened ? " would be read as " + *opened : " would be refused") +
        ": the program opens " + question.opensWhat);
  }
  return found;
}

LineEditor::LineEditor(NextByte next, void* context, size_t maxLength)
    : next_(next), context_(context), maxLength_(maxLength) {}

LineEditor::~LineEditor() {
#if L9STATIC_LINE_EDITOR
  if (reading == this) reading = nullptr;
#endif
}

int LineEditor::nextByte() {
  const int byte = next_(context_);
  if (byte == kRedraw) return byte;
  if (byte >= 0 && byte != '\r' && byte != '\n' && ++lineLength_ > maxLength_)
    tooLong_ = true;
  return tooLong_ ? -1 : byte;
}

void LineEditor::controlD(bool lineEmpty) {
  if (lineEmpty)
    ended_ = true;
  else
    fedKeys_ = kControlDKeys;
}

int LineEditor::nextCharacter() {
  if (ended_) return -1;
  if (!fedKeys_.empty()) {
    const int key = static_cast<unsigned char>(fedKeys_.front());
    fedKeys_.erase(0, 1);
    return key;
  }
  // The redraw key, fed in two halves.
  if (redrawNext_) {
    redrawNext_ = false;
    redrawSecondHalf_ = true;
    return kRedrawKey[0];
  }
  if (redrawSecondHalf_) {
    redrawSecondHalf_ = false;
    return kRedrawKey[1];
  }
  int first = pending_;
  pending_ = -1;
  if (first < 0) first = nextByte();
  if (first == kRedraw) {
    redrawSecondHalf_ = true;
    return kRedrawKey[0];
  }
  if (first < 0x80) return first;
  int continuations = 0;
  int code = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    continuations = 1;
    code = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    continuations = 2;
    code = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    continuations = 3;
    code = first & 0x07;
  } else {
    return kReplacement;
  }
  while (continuations-- > 0) {
    int byte = nextByte();
    // A redraw asked for in the middle of a character waits for its end.
    while (byte == kRedraw) {
      redrawNext_ = true;
      byte = nextByte();
    }
    if (byte < 0) return -1;
    if ((byte & 0xC0) != 0x80) {
      // Not a continuation: the start of the next character.
      pending_ = byte;
      return kReplacement;
    }
    code = (code << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if ((first == 0xE0 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF) ||
      (first == 0xF0 && code < 0x10000) || code > 0x10FFFF)
    return kReplacement;
  return code;
}

#if L9STATIC_LINE_EDITOR

bool LineEditor::available() { return true; }

std::optional<std::string> LineEditor::readLine(
    const std::string& prompt, const FileNameQuestion* question) {
  setUpLibedit();
  completionQuestion = question;
  lineLength_ = 0;
  tooLong_ = false;
  pending_ = -1;
  redrawNext_ = false;
  redrawSecondHalf_ = false;
  ended_ = false;
  fedKeys_.clear();
  reading = this;
  reading_ = true;
  char* line = readline(prompt.c_str());
  reading_ = false;
  reading = nullptr;
  completionQuestion = nullptr;
  if (line == nullptr) return std::nullopt;
  std::string text = line;
  std::free(line);
  if (tooLong_ || ended_) return std::nullopt;
  if (!text.empty()) add_history(text.c_str());
  return text;
}

void LineEditor::redraw() {
  if (reading_) redrawNext_ = true;
}

void LineEditor::resize() {
  if (reading_) rl_resize_terminal();
}

#else

bool LineEditor::available() { return false; }

std::optional<std::string> LineEditor::readLine(const std::string&,
                                                const FileNameQuestion*) {
  return std::nullopt;
}

void LineEditor::redraw() {}

void LineEditor::resize() {}

#endif
