#include "driver/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "analysis/sn_types.h"
#include "confirmation/confirmation_file.h"
#include "data/measured_data.h"
#include "driver/data_file_given.h"
#include "driver/questions.h"
#include "loss/quality_loss.h"
#include "outputs/output_files.h"
#include "platform/control_characters.h"
#include "platform/paths.h"
#include "report/report_files.h"
#include "run/sizes.h"
#include "run/text_width.h"

namespace {

constexpr int kMaxBaseNameLength = 7;

const char kNoisePlanExpected[] = "array or factorial";
const char kLevelsExpected[] =
    "levels 0 to 3 separated by commas, one per factor, or optimum";
const char kJsonExpected[] = "'-' for standard output";
const char kFileExpected[] = "a file name";
const char kFolderExpected[] = "a folder name";
const char kColumnsExpected[] = "the number of observation columns, 1 to 10";
const char kDelimiterExpected[] = "',', ';' or tab";
const char kLossExpected[] =
    "COST,LIMIT, two numbers above 0 such as 10,1";

// A usage error: its one line is the message.
struct UsageError {
  std::string line;
};

[[noreturn]] void refuse(const std::string& text) {
  throw UsageError{"l9static: " + text};
}

[[noreturn]] void refuseValue(const std::string& option,
                              const std::string& expected,
                              const std::string& got) {
  refuse(option + ": expected " + expected + ", got '" + shownName(got) + "'");
}

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// At most one value; the option's text when there is one.
std::optional<std::string> single(const std::vector<std::string>& values,
                                  const std::string& option) {
  if (values.empty()) return std::nullopt;
  if (values.size() > 1) refuse(option + ": given more than once");
  return values.front();
}

SnType snTypeOf(const std::string& value) {
  const std::string word = lowerCase(value);
  for (const SnTypeRow& row : snTypeRows())
    if (row.optionWord && word == row.optionWord) return row.type;
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9')
    if (auto type = snTypeNumbered(word[0] - '0')) return *type;
  refuseValue("--sn", snOptionValues(" or "), value);
}

// The names of the types the loss in money is formed for, "A and B".
std::string lossTypeNames() {
  std::vector<std::string> names;
  for (const SnTypeRow& row : snTypeRows())
    if (row.lossCoefficient) names.push_back(row.summaryName);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

NoisePlanChoice noisePlanOf(const std::string& value) {
  const std::string word = lowerCase(value);
  if (word == "array") return NoisePlanChoice::kArray;
  if (word == "factorial") return NoisePlanChoice::kFactorial;
  refuseValue("--noise-plan", kNoisePlanExpected, value);
}

// A level list as the settings answers take it, checked as far as it can
// be without the parameter file: every item a level from 0 to 3 (an empty
// item is 0), and not all of them 0, which is how the dialogue ends.
SettingsPass settingsPassOf(const std::string& option,
                            const std::string& value) {
  if (lowerCase(value) == "optimum") return SettingsPass{true, ""};
  int items = 1;
  for (char c : value)
    if (c == ',') ++items;
  const std::optional<std::vector<int16_t>> levels =
      integerListAnswer(value, items);
  if (!levels) refuseValue(option, kLevelsExpected, value);
  bool allZero = true;
  for (int16_t level : *levels) {
    if (level < 0 || level > kMaxLevels)
      refuseValue(option, kLevelsExpected, value);
    if (level != 0) allZero = false;
  }
  if (allZero)
    refuse(option + ": expected a level other than 0 (all zeros end the " +
           "settings), got '" + shownName(value) + "'");
  return SettingsPass{false, value};
}

// COST,LIMIT of the quality loss: two numbers above 0.
std::pair<float, float> lossOf(const std::string& value) {
  const size_t comma = value.find(',');
  if (comma == std::string::npos) refuseValue("--loss", kLossExpected, value);
  const std::optional<float> cost = plainNumber(value.substr(0, comma));
  const std::optional<float> limit = plainNumber(value.substr(comma + 1));
  if (!cost || !limit || !(*cost > 0) || !(*limit > 0))
    refuseValue("--loss", kLossExpected, value);
  return {*cost, *limit};
}

// A file or folder name given to an option; never empty, never one that
// looks like another option (the option took the next argument).
std::string nameOf(const std::string& option, const char* expected,
                   const std::string& value) {
  if (value.empty() || value.compare(0, 2, "--") == 0)
    refuseValue(option, expected, value);
  if (!isUsableFileName(value))
    refuse(option + ": " + shownName(value) + ": " + kControlCharacterReason);
  return value;
}

// The names one operand gives. ".PAR" is added to a name without an
// extension; the base name is the file name without its extension (".PAR"
// in any case, or any other that the user gives).
Experiment experimentOf(const std::string& operand) {
  if (operand.empty() || operand == "-")
    refuse("'" + operand + "': expected a parameter file name");
  if (!isUsableFileName(operand))
    refuse(shownName(operand) + ": " + kControlCharacterReason);
  const std::string fileName = fileNamePart(operand);
  if (fileName.empty() || fileName == "." || fileName == "..")
    refuse(operand + ": expected a parameter file, got a folder name");
  if (namesDataFile(fileName))
    refuse(dataFileGivenText(operand, isExistingFile));
  Experiment experiment;
  const size_t dot = fileName.rfind('.');
  const bool hasExtension = dot != std::string::npos;
  experiment.parFileName = hasExtension ? operand : operand + ".PAR";
  experiment.baseName = hasExtension ? fileName.substr(0, dot) : fileName;
  if (experiment.baseName.empty())
    refuse(operand + ": expected a parameter file NAME.PAR, got no NAME");
  if (textWidth(experiment.baseName) > kMaxBaseNameLength)
    refuse(operand + ": the base name " + experiment.baseName +
           " is longer than 7 characters");
  experiment.datFileName =
      pathIn(folderPart(operand), experiment.baseName + ".DAT");
  return experiment;
}

// Base names ordered as the system tells file names apart.
struct FileNameOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    return compareFileNames(a, b) < 0;
  }
};

// Base names seen so far, each with the experiment that gave it first.
using BaseNames = std::map<std::string, size_t, FileNameOrder>;

// No two parameter files may share a base name: the second run would
// overwrite the reports of the first. Checks the last experiment.
void refuseSharedBaseName(const std::vector<Experiment>& experiments,
                          BaseNames& seen) {
  const Experiment& experiment = experiments.back();
  const auto [at, added] =
      seen.emplace(experiment.baseName, experiments.size() - 1);
  if (added) return;
  const Experiment& earlier = experiments[at->second];
  const std::string names =
      earlier.parFileName + " and " + experiment.parFileName;
  if (earlier.baseName == experiment.baseName)
    refuse(names + ": two parameter files with the base name " +
           experiment.baseName);
  refuse(names + ": two parameter files with one base name, " +
         earlier.baseName + " and " + experiment.baseName +
         " differing only in case");
}

// No input file may be one that a run writes: it would be overwritten
// before (or while) it is read; and no two experiments may write one file.
// Each name is resolved once, so that many experiments cost in proportion.
void refuseInputsWritten(const BatchRequest& batch, bool dataGiven) {
  const KeyFolder folder = keyFolderOf(batch.options.outFolder);
  std::map<FileKey, const Experiment*> written;
  for (const Experiment& experiment : batch.experiments) {
    for (const std::string& name : outputFileNames(experiment.baseName)) {
      const auto [at, added] =
          written.emplace(fileKeyIn(folder, name), &experiment);
      // The base name of the last run is every experiment's file.
      if (added || at->second == &experiment || name == kUserNameFile)
        continue;
      refuse(at->second->parFileName + " and " + experiment.parFileName +
             ": two parameter files whose runs write one file, " +
             pathIn(batch.options.outFolder, name));
    }
  }
  for (const Experiment& experiment : batch.experiments) {
    if (written.count(fileKeyOf(experiment.parFileName)) != 0)
      refuse(experiment.parFileName +
             ": a parameter file that is one of the files the run writes");
    if (written.count(fileKeyOf(experiment.datFileName)) != 0)
      refuse((dataGiven ? "--data: " : "") + experiment.datFileName +
             " is one of the files the run writes");
  }
  if (!batch.options.confirmFileName.empty() &&
      written.count(fileKeyOf(batch.options.confirmFileName)) != 0)
    refuse("--confirm: " + batch.options.confirmFileName +
           " is one of the files the run writes");
}

// The edits that turn `a` into `b`: a letter put in, left out, changed, or
// two neighbours swapped ("hlep" is one from "help").
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1,
                                     std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The long option a mistyped word most likely meant, "" when none is close:
// the word without its dashes and any "=VALUE" is at most one edit from the
// option's name (two for names of five letters or more), or begins the
// name of just one option.
std::string closestOption(const std::string& word, const CLI::App& app) {
  std::string name = word.substr(word.find_first_not_of('-') ==
                                         std::string::npos
                                     ? word.size()
                                     : word.find_first_not_of('-'));
  name = name.substr(0, name.find('='));
  if (name.empty()) return "";
  std::string best, startsWith;
  size_t bestDistance = 0;
  int starting = 0;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& candidate : option->get_lnames()) {
      const size_t distance = editDistance(name, candidate);
      const size_t allowed = candidate.size() >= 5 ? 2 : 1;
      if (distance <= allowed && (best.empty() || distance < bestDistance)) {
        best = candidate;
        bestDistance = distance;
      }
      if (name.size() >= 2 && candidate.compare(0, name.size(), name) == 0) {
        startsWith = candidate;
        ++starting;
      }
    }
  }
  if (best.empty() && starting == 1) best = startsWith;
  return best.empty() ? "" : "--" + best;
}

[[noreturn]] void refuseUnknownOption(const std::string& word,
                                      const CLI::App& app) {
  const std::string meant = closestOption(word, app);
  refuse("unknown option '" + shownName(word) + "'" +
         (meant.empty() ? "." : ": did you mean " + meant + "?") +
         " Try 'l9static --help'.");
}

// CLI11's own messages name the option in their own words; ours is one
// line in the program's form.
std::string usageLineFor(const CLI::ParseError& error) {
  const std::string what = error.what();
  const size_t colon = what.find(':');
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (what.find("flag override") != std::string::npos)
      return "l9static: --" + what.substr(0, what.find(' ')) +
             ": takes no value";
    if (colon != std::string::npos && what.compare(0, 2, "--") == 0)
      return "l9static: " + what.substr(0, colon) + ": expected a value";
  }
  return "l9static: " + what;
}

// --csv-template N NAME, with --csv-delimiter and --noise-plan only: N is
// 1 to 10, the delimiter a comma, a semicolon or "tab".
void readCsvTemplate(BatchRequest& batch,
                     const std::vector<std::string>& columns,
                     const std::vector<std::string>& delimiters,
                     const std::vector<std::string>& noisePlan,
                     const std::vector<std::string>& operands, bool others) {
  const std::optional<std::string> count = single(columns, "--csv-template");
  if (!count) refuse("--csv-delimiter: only with --csv-template");
  if (others)
    refuse("--csv-template: only with --csv-delimiter and --noise-plan");
  const std::optional<std::vector<int16_t>> n = integerListAnswer(*count, 1);
  if (!n || n->front() < 1 || n->front() > kMaxObservations)
    refuseValue("--csv-template", kColumnsExpected, *count);
  batch.csvTemplateColumns = n->front();
  if (auto value = single(delimiters, "--csv-delimiter")) {
    if (*value != "," && *value != ";" && lowerCase(*value) != "tab")
      refuseValue("--csv-delimiter", kDelimiterExpected, *value);
    batch.csvDelimiter = *value == "," ? ',' : *value == ";" ? ';' : '\t';
  }
  if (auto value = single(noisePlan, "--noise-plan")) {
    batch.options.noisePlan = noisePlanOf(*value);
    batch.noisePlanGiven = true;
  }
  if (operands.size() != 1)
    refuse("--csv-template: expected one parameter file, got " +
           std::to_string(operands.size()));
  batch.experiments.push_back(experimentOf(operands.front()));
}

// The values of the options and the operands, as CLI11 collects them.
struct OptionValues {
  std::vector<std::string> operands, sn, noisePlan, nominal, evaluate, data,
      out, json, confirm, confirmAt, loss, csvTemplate, csvDelimiter;
  bool help = false, version = false, plot = false, echo = false,
       quiet = false, acceptDataWarnings = false;
};

void declareOptions(CLI::App& app, OptionValues& o) {
  app.set_help_flag();
  // Unknown options come back as extras, so that the message is ours.
  app.allow_extras(true);
  // One value per occurrence: a repeatable option must not take the
  // operands that follow it.
  auto valueOption = [&](const char* name, std::vector<std::string>& values) {
    app.add_option(name, values)->allow_extra_args(false);
  };
  valueOption("--sn", o.sn);
  valueOption("--noise-plan", o.noisePlan);
  valueOption("--nominal", o.nominal);
  valueOption("--evaluate", o.evaluate);
  valueOption("--data", o.data);
  valueOption("--out", o.out);
  valueOption("--json", o.json);
  valueOption("--confirm", o.confirm);
  valueOption("--confirm-at", o.confirmAt);
  valueOption("--loss", o.loss);
  valueOption("--csv-template", o.csvTemplate);
  valueOption("--csv-delimiter", o.csvDelimiter);
  for (auto [name, flag] : {std::pair<const char*, bool*>{"-h,--help", &o.help},
                            {"-V,--version", &o.version},
                            {"--plot", &o.plot},
                            {"--echo", &o.echo},
                            {"--quiet", &o.quiet},
                            {"--accept-data-warnings", &o.acceptDataWarnings}})
    app.add_flag(name, *flag)->disable_flag_override();
  app.add_option("files", o.operands);
}

// A word of three dashes or more is no option CLI11 knows, and it would
// take it for a file name; after "--" every word is a file name. The
// usage line for the first such word, nothing when there is none.
std::optional<std::string> threeDashWordLine(
    const std::vector<std::string>& args, const CLI::App& app) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg.compare(0, 3, "---") == 0) {
      try {
        refuseUnknownOption(arg, app);
      } catch (const UsageError& error) {
        return error.line;
      }
    }
  }
  return std::nullopt;
}

// The options of a batch run that apply to every experiment.
void readRunOptions(const OptionValues& o, BatchRequest& batch) {
  if (auto value = single(o.sn, "--sn"))
    batch.options.snType = snTypeOf(*value);
  if (auto value = single(o.noisePlan, "--noise-plan")) {
    batch.options.noisePlan = noisePlanOf(*value);
    batch.noisePlanGiven = true;
  }
  if (auto value = single(o.nominal, "--nominal")) {
    batch.options.settingsPasses.push_back(settingsPassOf("--nominal", *value));
  }
  for (const std::string& value : o.evaluate)
    batch.options.settingsPasses.push_back(settingsPassOf("--evaluate", value));
  if (!o.evaluate.empty() && o.nominal.empty())
    refuse(
        "--evaluate: only with --nominal, which gives the settings to "
        "compare with");
  if (auto value = single(o.json, "--json")) {
    if (*value != "-") refuseValue("--json", kJsonExpected, *value);
    batch.json = true;
  }
  if (auto value = single(o.out, "--out"))
    batch.options.outFolder = nameOf("--out", kFolderExpected, *value);
  batch.options.plotMode = o.plot ? 2 : 0;
  batch.options.seeMode = o.echo;
  batch.quiet = o.quiet;
  batch.acceptDataWarnings = o.acceptDataWarnings;
  if (auto value = single(o.loss, "--loss")) {
    if (!lossDefinedFor(batch.options.snType))
      refuse("--loss: the loss in money is formed for " + lossTypeNames() +
             " only, not for --sn " +
             (o.sn.empty() ? std::to_string(snTypeNumber(kDefaultSnType))
                           : shownName(o.sn.front())));
    const auto [cost, limit] = lossOf(*value);
    batch.options.lossGiven = true;
    batch.options.lossCost = cost;
    batch.options.lossLimit = limit;
  }
  if (auto value = single(o.confirm, "--confirm"))
    batch.options.confirmFileName = nameOf("--confirm", kFileExpected, *value);
  if (auto value = single(o.confirmAt, "--confirm-at")) {
    if (batch.options.confirmFileName.empty())
      refuse(
          "--confirm-at: only with --confirm, which gives the "
          "confirmation runs");
    batch.options.confirmAt = settingsPassOf("--confirm-at", *value);
  }
  if (batch.quiet && batch.json)
    refuse("--quiet: not with --json -, which writes to standard output");
}

// The parameter files, each an experiment, with --data and --confirm,
// which only one of them may take; no input may be a file a run writes.
void readExperiments(const OptionValues& o, BatchRequest& batch) {
  if (o.operands.empty())
    refuse("expected one or more parameter files, got none");
  BaseNames baseNames;
  for (const std::string& operand : o.operands) {
    batch.experiments.push_back(experimentOf(operand));
    refuseSharedBaseName(batch.experiments, baseNames);
  }
  const std::optional<std::string> dataFile = single(o.data, "--data");
  if (dataFile) {
    if (batch.experiments.size() > 1)
      refuse("--data: only with one parameter file, got " +
             std::to_string(batch.experiments.size()));
    batch.experiments.front().datFileName =
        nameOf("--data", kFileExpected, *dataFile);
    batch.experiments.front().dataGiven = true;
  }
  if (!batch.options.confirmFileName.empty() && batch.experiments.size() > 1)
    refuse("--confirm: only with one parameter file, got " +
           std::to_string(batch.experiments.size()));
  refuseInputsWritten(batch, dataFile.has_value());
}

}  // namespace

std::string snOptionValues(const char* beforeNumbers) {
  std::string words;
  for (const SnTypeRow& row : snTypeRows())
    if (row.optionWord)
      words += (words.empty() ? "" : ", ") + std::string(row.optionWord);
  return words + beforeNumbers + "1 to " + std::to_string(snTypeRows().size());
}

CommandLine readCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  if (args.empty()) return line;

  CLI::App app;
  OptionValues o;
  declareOptions(app, o);
  if (std::optional<std::string> error = threeDashWordLine(args, app)) {
    line.action = CommandLine::Action::kUsageError;
    line.error = *error;
    return line;
  }
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    line.action = CommandLine::Action::kUsageError;
    line.error = usageLineFor(error);
    return line;
  }

  try {
    for (const std::string& extra : app.remaining())
      if (extra != "--") refuseUnknownOption(extra, app);
    if (o.help) {
      line.action = CommandLine::Action::kHelp;
      return line;
    }
    if (o.version) {
      line.action = CommandLine::Action::kVersion;
      return line;
    }
    if (!o.csvTemplate.empty() || !o.csvDelimiter.empty()) {
      const bool others = !o.sn.empty() || !o.nominal.empty() ||
                          !o.evaluate.empty() || !o.data.empty() ||
                          !o.out.empty() || !o.json.empty() ||
                          !o.confirm.empty() || !o.confirmAt.empty() ||
                          !o.loss.empty() || o.plot || o.echo || o.quiet;
      readCsvTemplate(line.batch, o.csvTemplate, o.csvDelimiter, o.noisePlan,
                      o.operands, others);
      line.action = CommandLine::Action::kCsvTemplate;
      return line;
    }
    readRunOptions(o, line.batch);
    readExperiments(o, line.batch);
  } catch (const UsageError& error) {
    line.action = CommandLine::Action::kUsageError;
    line.error = error.line;
    line.batch = BatchRequest();
    return line;
  }
  line.action = CommandLine::Action::kBatch;
  return line;
}
