// The yardstick of the whole-run timer: a program without logic that does
// the input and output of a run of the example and nothing else, with the
// same system calls by kind and count, through the same C library calls
// the program makes: the standard streams checked, the signal handlers and
// their wake-up pipe, the time zone read, the answers read in one piece,
// the parameter file read twice (the check that it is not a data file, then
// the reader) and the data file opened twice, the lock, USERNAME.OUT, the
// report files kept open and written in the pieces the program writes them,
// the reports read back to be shown, the results files each written whole
// through a temporary file and a rename, the console text written in its
// pieces, the handlers put back. The bytes written are report-like lines
// (78 characters and CR LF), as many as the run writes in each piece.
// Built with the program's link mode, it shows what a run costs beyond
// starting a process and moving its bytes.
//
// Usage: l9compare PARAMETER-FILE DATA-FILE OUTPUT...
//   OUTPUT is NAME=BYTES[,BYTES...]: the pieces in which the run writes the
//   file, in order. NAME - is standard output, -2 standard error; a NAME
//   that starts with + is a results file (written whole, + left off); the
//   report files are read back in the order given, but the last one.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>  // the standard streams set up, as in the program
#include <string>
#include <vector>

namespace {

struct Output {
  std::string name;
  std::vector<size_t> pieces;
  bool whole = false;   // a results file
  bool report = false;  // a report file: kept open, read back
};

void onSignal(int) {}

// `bytes` bytes of report-like lines: 78 characters and CR LF.
std::string linesOf(size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() < bytes) {
    const size_t left = bytes - text.size();
    if (left <= 2) {
      text.append(left, '\n');
    } else {
      const size_t width = left < 80 ? left - 2 : 78;
      text.append(width, 'X');
      text += "\r\n";
    }
  }
  return text;
}

// Line by line, as the program hands its lines to the C library.
bool writeLines(std::FILE* file, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (std::fwrite(text.data() + at, 1, end - at, file) != end - at)
      return false;
    at = end;
  }
  return true;
}

// As the program's input files read: opened with a look at what the name
// is, then read to the end in the reader's buffer.
std::FILE* openInput(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  struct stat status {};
  if (file == nullptr || fstat(fileno(file), &status) != 0) {
    std::fprintf(stderr, "l9compare: cannot read %s\n", name.c_str());
    std::exit(2);
  }
  return file;
}

void readToEnd(std::FILE* file) {
  char buffer[4096];
  while (std::fread(buffer, 1, sizeof buffer, file) == sizeof buffer) {
  }
}

void readAll(const std::string& name, int readsAfterEnd) {
  std::FILE* file = openInput(name);
  readToEnd(file);
  char buffer[4096];
  for (int n = 0; n < readsAfterEnd; ++n)
    if (std::fread(buffer, 1, sizeof buffer, file) != 0) break;
  std::fclose(file);
}

// The whole file through a temporary file beside it and a rename.
bool writeWhole(const std::string& name, const std::string& text) {
  struct stat old {};
  lstat(name.c_str(), &old);
  const bool exists = stat(name.c_str(), &old) == 0;
  const std::string temporary =
      "." + name + "." + std::to_string(getpid()) + "-0.tmp";
  const int fd = open(temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (exists) fchmod(fd, old.st_mode & 07777);
  bool ok = ::write(fd, text.data(), text.size()) ==
            static_cast<ssize_t>(text.size());
  ok = ::close(fd) == 0 && ok;
  return ok && std::rename(temporary.c_str(), name.c_str()) == 0;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "l9compare: %s\n", what.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: l9compare PARAMETER-FILE DATA-FILE OUTPUT...");
  const std::string parameterFile = argv[1];
  const std::string dataFile = argv[2];
  std::vector<Output> outputs;
  for (int at = 3; at < argc; ++at) {
    const char* equals = std::strrchr(argv[at], '=');
    if (equals == nullptr)
      fail(std::string("expected NAME=BYTES,..., got ") + argv[at]);
    Output output;
    output.name.assign(argv[at], static_cast<size_t>(equals - argv[at]));
    if (!output.name.empty() && output.name[0] == '+') {
      output.whole = true;
      output.name.erase(0, 1);
    }
    output.report = !output.whole && output.name != "-" &&
                    output.name != "-2" && output.name != "USERNAME.OUT";
    for (const char* piece = equals + 1; *piece != '\0';) {
      char* end = nullptr;
      output.pieces.push_back(std::strtoul(piece, &end, 10));
      piece = *end == ',' ? end + 1 : end;
      if (end == piece && *end != '\0') fail("bad piece sizes");
    }
    outputs.push_back(output);
  }

  // The standard streams, the terminal, the signals and their pipe.
  for (int fd = 0; fd <= 2; ++fd) fcntl(fd, F_GETFD);
  const bool terminal = isatty(STDIN_FILENO) != 0;
  const bool screen = isatty(STDOUT_FILENO) != 0;
  (void)terminal;
  (void)screen;
  int wake[2] = {-1, -1};
  if (pipe(wake) == 0)
    for (int fd : wake) {
      fcntl(fd, F_SETFL, O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
  // The report header's clock.
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);

  // The answers, all in one read.
  struct pollfd inputs[2] {};
  inputs[0].fd = STDIN_FILENO;
  inputs[0].events = POLLIN;
  inputs[1].fd = wake[0];
  inputs[1].events = POLLIN;
  poll(inputs, 2, -1);
  char answers[4096];
  if (::read(STDIN_FILENO, answers, sizeof answers) < 0) fail("no answers");

  // The parameter file: held open by the reader, read once by the check.
  std::FILE* parameters = openInput(parameterFile);
  readAll(parameterFile, 0);
  const int lock = open(("." + parameterFile + ".lock").c_str(),
                        O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        0666);
  struct stat lockStatus {};
  if (lock < 0 || fstat(lock, &lockStatus) != 0 ||
      flock(lock, LOCK_EX | LOCK_NB) != 0)
    fail("cannot lock");
  std::vector<std::string> texts;
  for (const Output& output : outputs) {
    size_t bytes = 0;
    for (size_t piece : output.pieces) bytes += piece;
    texts.push_back(linesOf(bytes));
  }
  for (size_t k = 0; k < outputs.size(); ++k)
    if (outputs[k].name == "USERNAME.OUT") {
      std::FILE* file = std::fopen("USERNAME.OUT", "wb");
      if (file == nullptr || !writeLines(file, texts[k]) ||
          std::fclose(file) != 0)
        fail("cannot write USERNAME.OUT");
    }
  readToEnd(parameters);
  std::fclose(parameters);

  // The data file: looked at, then opened for the reader.
  std::fclose(openInput(dataFile));
  std::FILE* data = openInput(dataFile);
  readToEnd(data);

  // The reports, open from the first line of the analysis to the end.
  std::vector<std::FILE*> reports(outputs.size(), nullptr);
  for (size_t k = 0; k < outputs.size(); ++k)
    if (outputs[k].report) {
      reports[k] = std::fopen(outputs[k].name.c_str(), "wb");
      if (reports[k] == nullptr) fail("cannot write " + outputs[k].name);
    }
  std::string console;
  const auto writePieces = [&](size_t k) {
    size_t at = 0;
    for (size_t piece : outputs[k].pieces) {
      const std::string bytes = texts[k].substr(at, piece);
      at += piece;
      if (outputs[k].name == "-") {
        // The console gathers its text and writes it in one piece.
        console = bytes;
        if (::write(STDOUT_FILENO, console.data(), console.size()) < 0)
          fail("cannot write the console text");
      } else if (outputs[k].name == "-2") {
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
      } else if (reports[k] != nullptr) {
        if (!writeLines(reports[k], bytes) || std::fflush(reports[k]) != 0)
          fail("cannot write " + outputs[k].name);
      }
    }
  };
  for (size_t k = 0; k < outputs.size(); ++k)
    if (reports[k] != nullptr) writePieces(k);
  char buffer[4096];
  if (std::fread(buffer, 1, sizeof buffer, data) != 0) fail("data left");

  // Every report but the last closed and read back to be shown.
  size_t last = outputs.size();
  for (size_t k = 0; k < outputs.size(); ++k)
    if (reports[k] != nullptr) last = k;
  for (size_t k = 0; k < outputs.size(); ++k)
    if (reports[k] != nullptr && k != last) {
      if (std::fclose(reports[k]) != 0) fail("cannot write " + outputs[k].name);
      reports[k] = nullptr;
      readAll(outputs[k].name, 1);
    }

  for (size_t k = 0; k < outputs.size(); ++k)
    if (outputs[k].whole && !writeWhole(outputs[k].name, texts[k]))
      fail("cannot write " + outputs[k].name);
  for (size_t k = 0; k < outputs.size(); ++k)
    if (outputs[k].name == "-" || outputs[k].name == "-2") writePieces(k);

  std::fclose(data);
  if (last < outputs.size() && std::fclose(reports[last]) != 0)
    fail("cannot write " + outputs[last].name);
  close(lock);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    sigaction(sig, nullptr, &action);
    action.sa_handler = SIG_DFL;
    sigaction(sig, &action, nullptr);
  }
  for (int sig : {SIGWINCH, SIGCONT, SIGTSTP}) {
    struct sigaction action {};
    sigaction(sig, nullptr, &action);
    std::signal(sig, SIG_DFL);
  }
  close(wake[0]);
  close(wake[1]);
  // The run's text given back before the end, as the program frees its
  // records.
  std::vector<std::string>().swap(texts);
  std::string().swap(console);
  return 0;
}
