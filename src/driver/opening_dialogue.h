#ifndef L9STATIC_DRIVER_OPENING_DIALOGUE_H_
#define L9STATIC_DRIVER_OPENING_DIALOGUE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "run/run_options.h"

class ConsoleChannel;
class FileSystem;

// The banner with todayText (mm-dd-yy).
void printBanner(ConsoleChannel& screen, const std::string& todayText);

// Question 1: echo the input files? Only "YES"/"yes" and "NO"/"no" (or the
// empty answer, no) are accepted.
bool askSeeMode(ConsoleChannel& screen);

// Question 2: the plot. 1 gives 2; every other answer is kept as typed.
int16_t askPlotMode(ConsoleChannel& screen);

// The base name for a parameter file answer (the empty answer stands for
// SPLD4.PAR); nothing when a name with ".PAR" is longer than 11 characters.
std::optional<std::string> baseNameFor(const std::string& answer);

// Question 3: the parameter file name, asked until the answer gives a base
// name. Returns baseName. A data file's name (ending in ".DAT") writes
// USERNAME.OUT and ends the run (exit status 2), naming its parameter file
// where `files` has it.
std::string askParameterFileName(ConsoleChannel& screen, FileSystem& files);

// The data file name for an answer: the empty answer stands for
// `defaultName`; ".DAT" is appended unless the name ends with it or with
// ".csv" in any case (a spreadsheet's table).
std::string dataFileNameFor(const std::string& answer,
                            const std::string& defaultName);

// The data file offered: baseName and ".DAT", unless only the spreadsheet
// baseName and ".CSV" (or ".csv") is there.
std::string defaultDataFileName(FileSystem& files, const std::string& baseName);

std::string askDataFileName(ConsoleChannel& screen,
                            const std::string& defaultName);

// The file that an answer to the parameter-file question opens: its base
// name and ".PAR"; nothing for an answer that the question refuses.
std::optional<std::string> parameterFileFor(const std::string& answer);
// The file that an answer to the data-file question opens; nothing for an
// answer that the question refuses.
std::optional<std::string> dataFileFor(const std::string& answer,
                                       const std::string& defaultName);

// The experiment title, then the S/N menu until an answer that is the
// number of a type (an empty one: the default).
SnType askSnType(ConsoleChannel& screen, const std::string& experimentTitle);

#endif  // L9STATIC_DRIVER_OPENING_DIALOGUE_H_
