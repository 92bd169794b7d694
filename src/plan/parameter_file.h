#ifndef L9STATIC_PLAN_PARAMETER_FILE_H_
#define L9STATIC_PLAN_PARAMETER_FILE_H_

#include <variant>

#include "plan/experiment_plan.h"

class ConsoleChannel;
class ItemReader;

// The file was rejected in a way that sends the user back to the parameter
// file name question; its messages have been shown.
struct AskNameAgain {};

using ParameterFileOutcome = std::variant<ExperimentPlan, AskNameAgain>;

// Reads and checks the parameter file. Echoes every item when seeMode is
// true, and asks the noise plan question when the file offers the choice.
// Stops the run (stopRun) on the errors that the user must mend in the file.
ParameterFileOutcome readParameterFile(ItemReader& reader, bool seeMode,
                                       ConsoleChannel& screen);

#endif  // L9STATIC_PLAN_PARAMETER_FILE_H_
