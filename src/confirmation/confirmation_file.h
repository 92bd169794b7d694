#ifndef L9STATIC_CONFIRMATION_CONFIRMATION_FILE_H_
#define L9STATIC_CONFIRMATION_CONFIRMATION_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a confirmation file: the observations of one confirmation
// run, in the order of the experiment's test points.
struct ConfirmationLine {
  int line = 0;  // its line number in the file, from 1
  std::vector<float> observations;
};

// The runs of a confirmation file, or the one fault that refuses it.
struct ConfirmationFileRead {
  std::vector<ConfirmationLine> runs;
  std::string fault;  // empty when the file was read; else "line 3: ..."
};

// A number as a spreadsheet cell holds one: an optional sign, digits with
// at most one decimal point, an optional exponent (E or e, an optional
// sign, digits), and nothing else. Its single-precision value, or nothing
// for any other text; a value too large for single precision is nothing
// too, and `tooLarge` says so.
std::optional<float> plainNumber(std::string_view text,
                                 bool* tooLarge = nullptr);

// Reads the text of a confirmation file: one line per confirmation run,
// each with its numbers separated by commas, blanks or tabs (a comma with
// blanks around it is one separator). Empty lines, and lines of blanks,
// are skipped; a CR before the line end and a UTF-8 byte-order mark are
// allowed. Anything else is a fault naming the line and the item.
ConfirmationFileRead readConfirmationFile(std::string_view text);

// The fault of the first run whose count of observations is not
// `observationsPerRun`, the experiment's; empty when every run has it.
std::string observationCountFault(const std::vector<ConfirmationLine>& runs,
                                  int observationsPerRun);

#endif  // L9STATIC_CONFIRMATION_CONFIRMATION_FILE_H_
