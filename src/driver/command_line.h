#ifndef L9STATIC_DRIVER_COMMAND_LINE_H_
#define L9STATIC_DRIVER_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "analysis/sn_types.h"
#include "run/run_options.h"

// One parameter file of a run from the command line and the names it
// gives.
struct Experiment {
  std::string parFileName;  // as read: the operand, ".PAR" added if needed
  std::string baseName;     // 1 to 7 characters, stem of the report files
  std::string datFileName;  // --data, or baseName + ".DAT" beside the .PAR
  bool dataGiven = false;   // by --data
};

// What a command line with options or operands asks for. The choices hold
// for every experiment.
struct BatchRequest {
  std::vector<Experiment> experiments;
  // The choices every experiment runs with (--sn, --noise-plan, --nominal
  // and --evaluate, --plot, --echo, --out, --confirm and --confirm-at,
  // --loss); each experiment adds its own file names.
  RunOptions options;
  bool noisePlanGiven = false;
  bool quiet = false;
  bool json = false;         // --json -: the results JSON on standard output
  bool acceptDataWarnings = false;  // run a data file that has warnings
  // --csv-template N and --csv-delimiter: the run sheet of one experiment.
  int csvTemplateColumns = 0;
  char csvDelimiter = ',';
};

struct CommandLine {
  enum class Action {
    kDialogue, kHelp, kVersion, kBatch, kCsvTemplate, kUsageError
  };
  Action action = Action::kDialogue;
  BatchRequest batch;
  // For kUsageError: the one line for standard error, "l9static: ...".
  std::string error;
};

// The values --sn takes, as the help and the refusal of another list them:
// the types' words, `beforeNumbers`, then their numbers ("smaller, larger,
// nominal, mean or 1 to 5").
std::string snOptionValues(const char* beforeNumbers);

// Reads the arguments after the program's name (UTF-8). None: the
// dialogue. Any option or operand but --help and --version: a run from the
// command line, every fault of which is found here, before anything runs.
CommandLine readCommandLine(const std::vector<std::string>& args);

#endif  // L9STATIC_DRIVER_COMMAND_LINE_H_
