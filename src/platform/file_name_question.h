#ifndef L9STATIC_PLATFORM_FILE_NAME_QUESTION_H_
#define L9STATIC_PLATFORM_FILE_NAME_QUESTION_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A question whose answer names a file, as a line editor's Tab needs to
// know it: which names the question is about, and which file it opens for
// an answer, so that Tab offers only the names that open as they are typed.
struct FileNameQuestion {
  // The endings of the names the question is about, compared in any case
  // (".PAR"; ".DAT" and ".CSV").
  std::vector<std::string> endings;
  // The file the question opens for an answer; nothing for an answer it
  // refuses.
  std::function<std::optional<std::string>(const std::string& answer)> opens;
  // What the question opens, as a list of names says it: "NAME.PAR".
  std::string opensWhat;
};

#endif  // L9STATIC_PLATFORM_FILE_NAME_QUESTION_H_
