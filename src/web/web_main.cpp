// The program as the browser page runs it: the batch path only, on the
// module's in-memory file system. The page writes the input files into the
// working folder, calls main with the options of a command line, and reads
// back every file the run wrote. There is no terminal, so the dialogue is
// refused with the exit status of a bad command line.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/csv_template.h"
#include "platform/batch_console.h"
#include "platform/disk_file_system.h"
#include "platform/split_mix64.h"
#include "platform/system_clock.h"
#include "run/run_stopped.h"

int main(int argc, char** argv) {
  const CommandLine line =
      readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::kBatch: {
      BatchConsole console;
      DiskFileSystem inputs;
      DiskFileSystem outputs(line.batch.options.outFolder);
      SystemClock clock = SystemClock::fromEnvironment();
      SplitMix64 random;
      BatchPlatform platform{console, inputs, outputs, clock, random};
      return runBatch(line.batch, platform);
    }
    case CommandLine::Action::kCsvTemplate: {
      BatchConsole console;
      DiskFileSystem files;
      SystemClock clock = SystemClock::fromEnvironment();
      SplitMix64 random;
      BatchPlatform platform{console, files, files, clock, random};
      return writeCsvTemplate(line.batch, platform);
    }
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return kExitFailed;
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion:
    case CommandLine::Action::kDialogue:
      break;
  }
  std::fprintf(stderr, "l9static: the page runs batch runs only\n");
  return kExitFailed;
}
