// Times whole runs of the program: each run is a fresh process in the given
// directory with the answers file on its standard input. Prints the median
// wall time and the peak resident memory of the runs (getrusage of the
// children, which a small forking parent does not inflate).
//
// Usage: l9time PROGRAM DIRECTORY ANSWERS [RUNS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PROGRAM DIRECTORY ANSWERS [RUNS]\n",
                 argv[0]);
    return 2;
  }
  const char* program = argv[1];
  const char* directory = argv[2];
  const char* answers = argv[3];
  const int runs = argc > 4 ? std::atoi(argv[4]) : 200;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      int in = open(answers, O_RDONLY);
      int out = open("/dev/null", O_WRONLY);
      if (in < 0 || out < 0 || chdir(directory) != 0) _exit(127);
      dup2(in, 0);
      dup2(out, 1);
      dup2(out, 2);
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "run %d ended with status %d\n", i, status);
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(end - start)
                        .count());
  }
  std::sort(times.begin(), times.end());
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::printf("runs: %d\n", runs);
  std::printf("median wall time: %.2f ms\n", times[times.size() / 2]);
  std::printf("peak resident memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
