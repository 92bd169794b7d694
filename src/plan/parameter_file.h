#ifndef L9STATIC_PLAN_PARAMETER_FILE_H_
#define L9STATIC_PLAN_PARAMETER_FILE_H_

#include <string>
#include <variant>
#include <vector>

#include "plan/experiment_plan.h"

class ConsoleChannel;
class ItemReader;
class RunAnswers;

// The file was rejected in a way that sends the user back to the parameter
// file name question; its messages have been shown, and are kept in `lines`.
struct AskNameAgain {
  std::vector<std::string> lines;
};

using ParameterFileOutcome = std::variant<ExperimentPlan, AskNameAgain>;

// Reads and checks the parameter file. Echoes every item when seeMode is
// true; where the file offers the choice of noise plan, shows the question
// and takes the answer from `answers`.
// Two faults send the user back to the file name (AskNameAgain): a control
// factor with a level count other than 3 (2 is allowed for the first), and
// a noise marker that is neither "0" nor "NOISE". The faults that the user
// must mend in the file stop the run (stopRun); a file that ends too early
// fails it with "Input past end of file".
ParameterFileOutcome readParameterFile(ItemReader& reader, bool seeMode,
                                       ConsoleChannel& screen,
                                       RunAnswers& answers);

// What becomes of a first factor the file gives two levels (twoLevelsGiven):
// runs 7 to 9 are taken at its level 1, and how to put them at level 2
// instead. The dialogue's lines, in its upper-case style, and the error
// stream's one line; both empty for any other plan.
std::vector<std::string> twoLevelFactorLines(const ExperimentPlan& plan);
std::string twoLevelFactorNote(const ExperimentPlan& plan);

#endif  // L9STATIC_PLAN_PARAMETER_FILE_H_
