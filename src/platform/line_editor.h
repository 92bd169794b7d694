#ifndef L9STATIC_PLATFORM_LINE_EDITOR_H_
#define L9STATIC_PLATFORM_LINE_EDITOR_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_name_question.h"

// Answers typed at a terminal, read with libedit's line editor: the cursor
// keys, Home and End, Delete, the usual Emacs keys, the answers given
// earlier in the run with Up and Down, and Tab completing names of files in
// the current directory that a file-name question opens. The editor reads
// UTF-8 text; the console uses it only where the terminal's locale is UTF-8.
//
// The console keeps the terminal and its signals: the editor installs no
// signal handler, and it reads every byte through the console's wait, which
// answers a stop, a continue or a new window size in between.
class LineEditor {
 public:
  // The next byte typed, -1 at the end of input, or kRedraw when the line
  // must be shown again.
  using NextByte = int (*)(void* context);
  static constexpr int kRedraw = -2;

  // False where the program was built without libedit.
  static bool available();

  // At most `maxLength` bytes a line: a longer one is not read to its end.
  LineEditor(NextByte next, void* context, size_t maxLength);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // One line after `prompt`, which the editor shows; nothing at the end of
  // the input (Ctrl-D on an empty line) and for a line longer than allowed.
  // With a file-name question, Tab completes the names of files in the
  // current directory that the question opens as typed (see
  // fileNameCompletions); without one, Tab is a character like any other.
  std::optional<std::string> readLine(const std::string& prompt,
                                      const FileNameQuestion* question);
  // True when the last line was longer than allowed.
  bool lineWasTooLong() const { return tooLong_; }

  // Shows the prompt and the line again, before the next key is read.
  void redraw();
  // Takes the window's new width; a redraw should follow.
  void resize();

  // The next character typed, decoded from UTF-8: what libedit reads.
  int nextCharacter();

  // Ctrl-D: on an empty line the end of the input, shown as nothing, as
  // without the editor; on a line with text libedit's own Ctrl-D.
  void controlD(bool lineEmpty);

 private:
  // A byte from the console, counted against the longest line.
  int nextByte();

  NextByte next_;
  void* context_;
  size_t maxLength_;
  size_t lineLength_ = 0;  // bytes typed for the line, its Enter left out
  int pending_ = -1;       // a byte read ahead: the start of a character
  bool tooLong_ = false;
  bool reading_ = false;
  bool redrawNext_ = false;
  bool redrawSecondHalf_ = false;
  bool ended_ = false;           // Ctrl-D on an empty line
  std::string fedKeys_;          // keys for libedit before the next typed
};

// What Tab offers for the names among `names` that begin with `prefix` and
// end in one of the question's endings (in any case): the names that the
// question opens as they are typed, sorted. Only when there are none, one
// line for each of the others, saying what the question would open for it
// instead, or that it would refuse it ("trial.par would be read as
// trial.p.PAR: the program opens NAME.PAR").
struct FileNameCompletions {
  std::vector<std::string> names;
  std::vector<std::string> notes;
};
FileNameCompletions fileNameCompletions(const std::vector<std::string>& names,
                                        std::string_view prefix,
                                        const FileNameQuestion& question);

#endif  // L9STATIC_PLATFORM_LINE_EDITOR_H_
