// Times whole runs of programs side by side: each run is a fresh process in
// the given directory with the answers file on its standard input and its
// output thrown away. The commands take turns, one run each per round, with
// the order turned by one every round, so that a machine that gets busier or
// quieter meanwhile weighs on all of them alike. Prints, for each command, the
// median wall time and the median peak resident memory of its runs (taken
// from wait4 for each child), then the ratio of the first command's median
// time to each other's. A ratio is a figure to read, never a gate.
//
// Usage: l9time DIRECTORY ANSWERS RUNS COMMAND [-- COMMAND ...]
//   where a COMMAND is a program with its arguments.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
  std::vector<char*> argv;  // ends with nullptr
  std::string label;
  std::vector<double> milliseconds;
  std::vector<double> megabytes;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One run; false when it does not end with status 0.
bool runOnce(Command& command, const char* directory, const char* answers) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(answers, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || chdir(directory) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execv(command.argv[0], command.argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return false;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", command.label.c_str(),
                 status);
    return false;
  }
  command.milliseconds.push_back(
      std::chrono::duration<double, std::milli>(end - start).count());
  command.megabytes.push_back(usage.ru_maxrss / 1024.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s DIRECTORY ANSWERS RUNS COMMAND [-- COMMAND ...]\n",
                 argv[0]);
    return 2;
  }
  const char* directory = argv[1];
  const char* answers = argv[2];
  const int runs = std::atoi(argv[3]);
  if (runs < 1) {
    std::fprintf(stderr, "l9time: RUNS must be 1 or more\n");
    return 2;
  }
  std::vector<Command> commands(1);
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
      continue;
    }
    commands.back().argv.push_back(argv[i]);
  }
  for (Command& command : commands) {
    if (command.argv.empty()) {
      std::fprintf(stderr, "l9time: an empty command\n");
      return 2;
    }
    const char* name = std::strrchr(command.argv[0], '/');
    command.label = name != nullptr ? name + 1 : command.argv[0];
    command.argv.push_back(nullptr);
  }

  const size_t count = commands.size();
  for (int round = 0; round < runs; ++round)
    for (size_t k = 0; k < count; ++k)
      if (!runOnce(commands[(k + static_cast<size_t>(round)) % count],
                   directory, answers))
        return 1;

  std::printf("runs: %d of each, interleaved\n", runs);
  std::printf("%-16s %12s %12s\n", "", "median ms", "peak MB");
  for (const Command& command : commands)
    std::printf("%-16s %12.2f %12.1f\n", command.label.c_str(),
                median(command.milliseconds), median(command.megabytes));
  const double first = median(commands[0].milliseconds);
  for (size_t k = 1; k < count; ++k)
    std::printf("%s / %s: %.2f\n", commands[0].label.c_str(),
                commands[k].label.c_str(),
                first / median(commands[k].milliseconds));
  return 0;
}
