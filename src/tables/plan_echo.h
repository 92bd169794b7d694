#ifndef L9STATIC_TABLES_PLAN_ECHO_H_
#define L9STATIC_TABLES_PLAN_ECHO_H_

#include "plan/experiment_plan.h"
#include "plan/parameter_file.h"

class ConsoleChannel;

// The echo of the parameter file: each item read, as value, blanks to
// column 20 and label, after a one-second pause that a key ends early, so
// that the user can follow the file as it is read. A label's items each
// move to a new line as a whole when they do not fit in the 80 columns.
// Where the reading ended early, the echo ends with the last item read.
void writeParameterFileEcho(const ParameterFileRead& read,
                            ConsoleChannel& screen);

// How the reading ended, as far as it is shown where it ends: the error
// stream's line on a word read as 0, and the messages of a rejection. The
// lines of a stop are shown with the run's end.
void writeParameterFileEnding(const ParameterFileRead& read,
                              ConsoleChannel& screen);

// The question where the file offers the choice between its noise array
// (plan.noisePlan, 4 or 9) and every factorial combination.
void writeNoisePlanQuestion(const ExperimentPlan& plan, ConsoleChannel& screen);

#endif  // L9STATIC_TABLES_PLAN_ECHO_H_
