#ifndef L9STATIC_RUN_RUN_STOPPED_H_
#define L9STATIC_RUN_RUN_STOPPED_H_

#include <string>
#include <vector>

// Exit statuses of the program.
constexpr int kExitDone = 0;     // the closing screen was reached
constexpr int kExitStopped = 1;  // the program's own checks ended the run
constexpr int kExitFailed = 2;   // a file or the console input failed
// A batch run completed, but its confirmation runs fell outside the
// interval of the prediction.
constexpr int kExitNotConfirmed = 3;

// Ends a run. Thrown by the phases and caught by what runs them: the
// dialogue's run, each experiment of a batch run and the CSV template show
// `lines` on the console, each on a line of its own, and `detail` on the
// error stream, and end with `status`. Code in between may catch it to
// tidy up and throw it on (or to collect it, as closing the report files
// does), and a probe of a file's first items takes it as a no. Report files
// keep what was written before.
struct RunStopped {
  int status = kExitStopped;
  std::vector<std::string> lines;
  std::string detail;
  // Lines the console showed before the wait that led to the stop; not
  // shown again, kept for the results files.
  std::vector<std::string> shownLines;
  // The signal that ended the run ("SIGINT"); empty for every other stop.
  std::string signal{};
  // What stopped the run where it is not one of the checks of the phases
  // as the run reaches them: "data warnings"; empty for every other stop.
  std::string kind{};
};

// The program's own stop: prints each text on a console line of its own and
// ends the run at once.
[[noreturn]] void stopRun(std::vector<std::string> lines);

// The same stop when its lines are already on the console, shown before a
// wait for a key.
[[noreturn]] void stopRunAfterShowing(std::vector<std::string> shownLines);

// The end that a signal asked for (`name`, such as "SIGTERM"), acted on at
// a wait: no console line, one line on the error stream, and `exitStatus`.
[[noreturn]] void endRunBySignal(const std::string& name, int exitStatus);

// A file or input failure: the console line (for example "File not found"),
// and one line on the error stream naming the file and the reason.
[[noreturn]] void failRun(std::string consoleLine, std::string detail);

#endif  // L9STATIC_RUN_RUN_STOPPED_H_
