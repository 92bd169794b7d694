#ifndef L9STATIC_PLAN_PARAMETER_FILE_H_
#define L9STATIC_PLAN_PARAMETER_FILE_H_

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plan/experiment_plan.h"
#include "run/run_stopped.h"

class ItemSource;

// The file was rejected in a way that sends the user back to the parameter
// file name question; `lines` are its messages.
struct AskNameAgain {
  std::vector<std::string> lines;
  // Where the noise marker was neither "0" nor "NOISE": the text that stood
  // there, which the console shows in a form of its own.
  std::optional<std::string> marker;
};

using ParameterFileOutcome = std::variant<ExperimentPlan, AskNameAgain>;

// One item of the parameter file as read, for the echo: its value, and the
// label that says what it is (made of items, each of which a line keeps
// whole). The title has no label.
struct ReadItem {
  enum class Form { kTitle, kText, kNumber, kInteger };
  Form form = Form::kText;
  std::string text;
  float number = 0;
  int16_t integer = 0;
  std::vector<std::string> label;
};

// What reading a parameter file found: the items read, in order, up to
// where the reading ended, and how it ended.
struct ParameterFileRead {
  std::vector<ReadItem> items;
  // The plan; a rejection that sends the user back to the file name; or
  // the stop of a fault the user must mend in the file.
  std::variant<ExperimentPlan, AskNameAgain, RunStopped> ending;
  // Before a stop or a rejection that a word read as 0 caused: the error
  // stream's line that names the file, the line and the word; else empty.
  std::string wordNote;
  // The file offers the choice between its noise array and every factorial
  // combination (applyNoisePlanChoice takes the answer).
  bool noisePlanOffered = false;
};

// Reads and checks the parameter file `fileName`, writing nothing.
// Two faults send the user back to the file name (AskNameAgain): a control
// factor with a level count other than 3 (2 is allowed for the first), and
// a noise marker that is neither "0" nor "NOISE". The faults that the user
// must mend in the file stop the run; a file that ends too early fails it
// with "Input past end of file".
ParameterFileRead readParameterFile(ItemSource& reader,
                                    const std::string& fileName);

// The plan with the answer to the noise plan choice: `factorial` takes every
// factorial combination of the noise levels instead of the file's array.
void applyNoisePlanChoice(ExperimentPlan& plan, bool factorial);

// What becomes of a first factor the file gives two levels (twoLevelsGiven):
// runs 7 to 9 are taken at its level 1, and how to put them at level 2
// instead. The dialogue's lines, in its upper-case style, and the error
// stream's one line; both empty for any other plan.
std::vector<std::string> twoLevelFactorLines(const ExperimentPlan& plan);
std::string twoLevelFactorNote(const ExperimentPlan& plan);

#endif  // L9STATIC_PLAN_PARAMETER_FILE_H_
