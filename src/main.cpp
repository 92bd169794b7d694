#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/run_program.h"
#include "run/run_stopped.h"
#include "platform/disk_file_system.h"
#include "platform/platform.h"
#include "platform/posix_console.h"
#include "platform/split_mix64.h"
#include "platform/system_clock.h"

namespace {

const char kUsage[] =
    "Usage: l9static [--help | --version]\n"
    "\n"
    "Analyses a Taguchi-method experiment on a static problem run with an L9\n"
    "orthogonal array: S/N ratios, factor-level averages, analysis of\n"
    "variance with an additivity check, pooling of weak factors, the optimum\n"
    "levels with the predicted S/N ratio, and a what-if evaluation of\n"
    "nominal, optimum and new settings.\n"
    "\n"
    "The program asks its questions on the terminal and works in the current\n"
    "directory. It reads the parameter file (NAME.PAR, default SPLD4.PAR) and\n"
    "the data file (default NAME.DAT), and writes the report files NAME1.OUT\n"
    "to NAME9.OUT and USERNAME.OUT, overwriting earlier ones. Meanwhile a\n"
    "lock on the file .NAME.lock keeps a second run for NAME out.\n"
    "\n"
    "Answers may come from a pipe or a file: pauses then take no time, and a\n"
    "wait for a key uses up a blank line when there is one.\n"
    "\n"
    "With the plot answer 1 the factor effect plot is drawn after the\n"
    "prediction: on a terminal in its alternate screen (braille dots in a\n"
    "UTF-8 locale, ASCII otherwise), else as 25 text lines. It is also saved\n"
    "as the picture NAMEPLOT.SVG, named on standard error.\n"
    "\n"
    "Once the data file is open, the results are also written as NAME.JSON\n"
    "(the numbers of the run as data, for other programs) and NAME.HTML (one\n"
    "self-contained page with the response tables and main-effects plots,\n"
    "for a browser or a printer), again after every settings pass, and when\n"
    "the run stops early, saying why. Standard error names them.\n"
    "\n"
    "Environment:\n"
    "  SOURCE_DATE_EPOCH  seconds since 1970; freezes the clock at that\n"
    "                     instant (UTC), so that two runs write the same\n"
    "                     report files\n"
    "\n"
    "Exit status: 0 finished, 1 stopped by a check of the input or the\n"
    "analysis, 2 a file, the console input or the console output failed, or\n"
    "another run was writing the reports of the same name in the folder.\n";

// Prints a text of the command line itself; exit status 2 when it could not
// be written (a closed pipe aside: nobody reads it then).
int printText(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitDone;
  if (errno == EPIPE) return kExitDone;
  std::fprintf(stderr, "l9static: cannot write the console output: %s\n",
               std::strerror(errno));
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
      return printText(kUsage);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
      return printText(std::string("l9static ") + L9STATIC_VERSION + "\n");
    std::fputs(kUsage, stderr);
    return kExitFailed;
  }
  PosixConsole console;
  DiskFileSystem files;
  SystemClock clock = SystemClock::fromEnvironment();
  SplitMix64 random;
  Platform platform{console, files, clock, random};
  return runProgram(platform);
}
