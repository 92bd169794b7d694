/*
 * Starts the program: the command line is parsed into one action, and main builds the console,
 * file systems, clock and random source that this action needs and hands them over as one platform
 * object. Help and version texts are put together from fixed sections and from parts computed out
 * of the S/N type table and the output file names, then printed with a check that they were really
 * written. The result of the chosen action becomes the exit status. The dialogue is the one action
 * handled after the switch.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <vector>

#include "analysis/sn_types.h"
#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/csv_template.h"
#include "driver/run_program.h"
#include "outputs/output_files.h"
#include "platform/batch_console.h"
#include "platform/disk_file_system.h"
#include "platform/platform.h"
#ifdef _WIN32
#include "platform/windows_console.h"
#include "platform/windows_text.h"
#else
#include "platform/posix_console.h"
#endif
#include "platform/split_mix64.h"
#include "platform/standard_streams.h"
#include "platform/system_clock.h"
#include "run/run_stopped.h"

namespace {

// The help, in sections that each fit a 24-row screen (at most 22 lines):
// a heading at the left edge, the text indented under it.
const char kUsage[] =
    "Usage: l9static                            the dialogue\n"
    "       l9static [OPTIONS] FILE [FILE ...]  a batch run\n"
    "       l9static --csv-template N FILE      a run sheet for FILE\n"
    "       l9static -h | --help                this text\n"
    "       l9static -V | --version             the version\n"
    "\n"
    "Analyses a Taguchi-method experiment on a static problem run with an L9\n"
    "orthogonal array: S/N ratios, factor-level averages, analysis of\n"
    "variance with an additivity check, pooling of weak factors, the optimum\n"
    "levels with the predicted S/N ratio, and a what-if evaluation of\n"
    "nominal, optimum and new settings.\n"
    "\n"
    "The dialogue:\n"
    "  Without arguments the program asks its questions on the terminal and\n"
    "  works in the current folder: it reads the parameter file (NAME.PAR,\n"
    "  default SPLD4.PAR) and the data file (default NAME.DAT) and writes\n"
    "  the files listed under Files.\n"
    "  Answers may come from a pipe or a file: pauses then take no time, and\n"
    "  a wait for a key uses up a blank line when there is one.\n"
    "  With the plot answer 1 the factor effect plot is drawn after the\n"
    "  prediction: on a terminal in its alternate screen (braille dots in a\n"
    "  UTF-8 locale, ASCII otherwise), else as 25 text lines.\n"
    "\n"
    "Batch runs:\n"
    "  Each FILE is a parameter file, analysed in turn with the options\n"
    "  below; nothing is asked and nothing waits. \".PAR\" is added to a name\n"
    "  without an extension; the base name (the file name without its\n"
    "  extension) has 1 to 7 characters. The data file is the base name\n"
    "  with \".DAT\" beside the parameter file, or else with \".CSV\" (a\n"
    "  spreadsheet's table of the nine runs, as is any data file ending in\n"
    "  .csv). Standard output gets a short summary of each experiment that\n"
    "  names the files it wrote; stops, notes and errors go to standard\n"
    "  error. A word after \"--\" is a FILE even where it starts with \"-\".\n"
    "\n"
    "Batch options:\n";

// The rest of the help, from the option after --sn on.
const char kBatchOptionsHelp[] =
    "  --noise-plan PLAN  array or factorial, where the parameter file offers\n"
    "                     the choice (default array)\n"
    "  --data FILE        the data file (one parameter file only)\n"
    "  --accept-data-warnings\n"
    "                     run a data file with warnings (an empty line or a\n"
    "                     word read as 0, items left over); without it such\n"
    "                     an experiment stops before its reports\n"
    "  --nominal LEVELS   the nominal settings, one level 0 to 3 per factor:\n"
    "                     2,2,2,2 (0 leaves a factor at the overall mean)\n"
    "  --evaluate LEVELS  settings to compare with the nominal ones, in file 7\n"
    "                     as the dialogue writes them; may be repeated; needs\n"
    "                     --nominal. \"optimum\" stands for the optimum levels\n"
    "  --confirm FILE     confirmation runs, one line of observations each,\n"
    "                     judged against the prediction (one parameter file\n"
    "                     only); exit status 3 when they do not confirm it\n"
    "  --confirm-at LEVELS  the settings they ran at (default the optimum)\n"
    "  --loss COST,LIMIT  the loss in money per part (smaller- and\n"
    "                     larger-the-better): COST of a part at LIMIT, the\n"
    "                     tolerance from the ideal or the smallest value\n"
    "\n"
    "Output options of batch runs:\n"
    "  --plot             save the factor effect plot as NAMEPLOT.SVG\n"
    "  --echo             the items of both input files on standard error\n"
    "  --out DIR          where the reports, results files and pictures go\n"
    "                     (default: the current folder; made when missing)\n"
    "  --json -           the results JSON on standard output instead of the\n"
    "                     summary, one document a line\n"
    "  --quiet            nothing on standard output\n"
    "\n"
    "Run sheet:\n"
    "  --csv-template N FILE writes NAME.CSV beside the parameter file, the\n"
    "  table a spreadsheet opens with the nine runs and their levels and N\n"
    "  empty observation columns (a multiple of the noise conditions), to\n"
    "  fill in and read back as the data; an existing file is never\n"
    "  overwritten. With it only:\n"
    "  --csv-delimiter D  ',' (the default), ';' for a decimal comma, or tab\n"
    "  --noise-plan PLAN  as above\n"
    "\n"
    "Exit statuses:\n"
    "  0    finished\n"
    "  1    stopped by a check of the input or the analysis\n"
    "  2    a file, the console input or the console output failed, another\n"
    "       run was writing the reports of the same name in the folder, or\n"
    "       the command line was bad\n"
    "  3    finished, but the confirmation runs did not confirm the\n"
    "       prediction\n"
    "  128 + the signal  ended by SIGHUP, SIGINT or SIGTERM (129, 130, 143)\n"
    "  A batch run gives 2 if an experiment failed, else 1 if one stopped,\n"
    "  else 3 if one was not confirmed, else 0.\n"
    "\n";

// An option's entry: its name, then its text from the column of the texts
// on, the words wrapped to lines of at most 79 columns.
std::string optionHelp(const std::string& option, const std::string& text) {
  constexpr size_t kTextColumn = 21;
  constexpr size_t kLineWidth = 79;
  std::string help = "  " + option;
  // The text starts at column 21, or one blank after a longer option: "  --sn TYPE" has 11
  // characters and is padded to 21, while an entry of 22 characters grows to 23.
  help.resize(std::max(help.size() + 1, kTextColumn), ' ');
  size_t lineWidth = help.size();
  bool lineHasWord = false;
  for (size_t at = 0; at < text.size();) {
    // find gives npos when no blank is left, and min turns that into the end of the text, so the
    // last word needs no case of its own.
    const size_t end = std::min(text.find(' ', at), text.size());
    const size_t length = end - at;
    // The 1 is the blank before the word: at width 70 a word of 8 letters just fits with 79, and
    // one of 9 would make 80 and wraps. The first word of a line is not wrapped, so a word too
    // long for the column stands alone on its line instead of leaving an empty one before it.
    if (lineHasWord && lineWidth + 1 + length > kLineWidth) {
      help += "\n" + std::string(kTextColumn, ' ');
      lineWidth = kTextColumn;
      lineHasWord = false;
    }
    if (lineHasWord) {
      help += ' ';
      ++lineWidth;
    }
    help.append(text, at, length);
    lineWidth += length;
    lineHasWord = true;
    // Steps over the blank. After the last word this is one more than the size, which is why the
    // loop tests with < and not for equality.
    at = end + 1;
  }
  return help + "\n";
}

// --sn: its values and its default from the table of S/N types.
std::string snTypeHelp() {
  // Values and default are read from the table, so a change there reaches the help without an edit
  // here.
  return optionHelp("--sn TYPE",
                    "S/N ratio: " + snOptionValues(", or ") + " (default " +
                        std::to_string(snTypeNumber(kDefaultSnType)) + ", " +
                        snTypeRow(kDefaultSnType).summaryName + ")");
}

// The section on the files a run writes, "NAME" standing for the base name.
std::string filesHelp() {
  // The placeholder goes through the same functions that name the real files, so the help cannot
  // differ from what a run writes.
  const std::string base = "NAME";
  // The names padded to the column of the texts.
  auto names = [](std::string text) {
    // 22 is the length of "NAME1.OUT to NAME9.OUT", the longest entry. With two blanks on either
    // side the texts start at column 26, and the continuation lines below carry 26 blanks to
    // match: change both together. The max keeps resize from cutting a longer entry.
    text.resize(std::max<size_t>(text.size(), 22), ' ');
    return "  " + text + "  ";
  };
  return "Files:\n" +
         names(reportFileName(base, 1) + " to " +
               reportFileName(base, kReportFileCount)) +
         "the report files, overwriting earlier ones\n" +
         names(kUserNameFile) + "the base name of the last run\n" +
         names(plotPictureName(base)) +
         "the factor effect plot as a picture, when asked\n"
         "                          for (named on standard error)\n" +
         names(resultsJsonName(base) + ", " + resultsHtmlName(base)) +
         "the results as data for other programs and as\n"
         "                          one self-contained page for a browser or a\n"
         "                          printer; written once the data file is open,\n"
         "                          again after every settings pass and when the\n"
         "                          run stops early, saying why\n" +
         names(reportLockFileName(base)) +
         "locked while a run writes the reports of NAME,\n"
         "                          so that a second run for NAME in the same\n"
         "                          folder stops before it writes anything\n"
         "\n";
}

// Comes last in the help; the blank line before it is the end of the text from filesHelp.
const char kEnvironmentHelp[] =
    "Environment:\n"
    "  SOURCE_DATE_EPOCH  seconds since 1970; freezes the clock at that\n"
    "                     instant (UTC), so that two runs write the same\n"
    "                     report files\n";

// Prints a text of the command line itself; exit status 2 when it could not
// be written (a closed pipe aside: nobody reads it then).
int printText(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  // Output may still sit in the buffer after fputs, so the flush brings a write error out while
  // the exit status can still report it. ferror adds an error that fputs met earlier and that a
  // later flush would not show.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitDone;
  if (errno == EPIPE) return kExitDone;
  reportOutputFailure(errno);
  return kExitFailed;
}

}  // namespace

// Every action but the dialogue returns from inside the switch, so the terminal console is built
// only when the dialogue is to run; help, version and a bad command line build no console at all.
int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes in and out as on Linux, and the arguments in UTF-8.
  useBinaryStandardStreams();
  (void)argc;
  (void)argv;
  // argc and argv have no use in this branch; the casts to void above only keep the compiler from
  // warning about them.
  const CommandLine line = readCommandLine(utf8CommandLineArguments());
#else
  // Starts at argv + 1 to leave out the program's own name, so the first element is the first
  // option or file.
  const CommandLine line =
      readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
#endif
  switch (line.action) {
    case CommandLine::Action::kHelp:
      // The order matters: kUsage ends with the heading "Batch options:", the --sn entry is the
      // first under it, and kBatchOptionsHelp continues the list.
      return printText(kUsage + snTypeHelp() + kBatchOptionsHelp +
                       filesHelp() + kEnvironmentHelp);
    case CommandLine::Action::kVersion:
      // The leading std::string makes each + a concatenation of strings; two character pointers
      // could not be added.
      return printText(std::string("l9static ") + L9STATIC_VERSION + "\n");
    case CommandLine::Action::kUsageError:
      // Goes to standard error, so a program that reads standard output does not take the message
      // for results.
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return kExitFailed;
    case CommandLine::Action::kBatch: {
      BatchConsole console;
      DiskFileSystem inputs;
      // Inputs and outputs have a file system each, so that the folder of --out applies to the
      // files written and not to the names of the files read.
      DiskFileSystem outputs(line.batch.options.outFolder);
      // The dialogue and the run sheet make their clock in the same way, so SOURCE_DATE_EPOCH is
      // looked at in each of them.
      SystemClock clock = SystemClock::fromEnvironment();
      SplitMix64 random;
      // Declared after the objects it is given, so it is destroyed before them; keep that order
      // when adding one.
      BatchPlatform platform{console, inputs, outputs, clock, random};
      return runBatch(line.batch, platform);
    }
    case CommandLine::Action::kCsvTemplate: {
      BatchConsole console;
      DiskFileSystem files;
      SystemClock clock = SystemClock::fromEnvironment();
      SplitMix64 random;
      // The same file system serves as input and output: the sheet goes beside the parameter file,
      // and no output folder takes part.
      BatchPlatform platform{console, files, files, clock, random};
      return writeCsvTemplate(line.batch, platform);
    }
    case CommandLine::Action::kDialogue:
      // Leaves the switch for the code below, which sets up the dialogue.
      break;
  }
#ifdef _WIN32
  WindowsConsole console;
#else
  PosixConsole console;
#endif
  DiskFileSystem files;
  SystemClock clock = SystemClock::fromEnvironment();
  SplitMix64 random;
  Platform platform{console, files, clock, random};
  // Held instead of returned at once, because endIfInterrupted must run after the program has
  // finished its work and before main returns.
  const int status = runProgram(platform);
  // Ctrl-C, SIGTERM or SIGHUP (on Windows Ctrl-C, Ctrl-Break, the window
  // closed): the results are saved, the program ends by that signal (on
  // Windows with the status Windows gives), so that a shell sees it and a
  // loop in a script stops.
  console.endIfInterrupted();
  // Reached when no interrupt has ended the process in the call above.
  return status;
}
