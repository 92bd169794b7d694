// The yardstick of the whole-run timer: a program without logic that does
// the input and output of a run and nothing else. It reads standard input
// and each input file to its end, then writes each output file with as many
// bytes as the run writes there, in lines ending with CR LF, through the same
// C library calls the program uses. Built with the program's link mode, it
// shows what a run of the program costs beyond starting a process and
// moving its bytes.
//
// Usage: l9compare INPUT... NAME=BYTES...   (the NAME - is standard output)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool readToEnd(std::FILE* file) {
  char buffer[4096];
  while (std::fread(buffer, 1, sizeof buffer, file) == sizeof buffer) {
  }
  return std::ferror(file) == 0;
}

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

bool writeWhole(std::FILE* file, const std::string& text) {
  // Line by line, as the program hands its lines to the C library.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (std::fwrite(text.data() + at, 1, end - at, file) != end - at)
      return false;
    at = end;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!readToEnd(stdin)) return 2;
  int at = 1;
  for (; at < argc && std::strchr(argv[at], '=') == nullptr; ++at) {
    std::FILE* file = std::fopen(argv[at], "rb");
    if (file == nullptr || !readToEnd(file)) {
      std::fprintf(stderr, "l9compare: cannot read %s\n", argv[at]);
      return 2;
    }
    std::fclose(file);
  }
  for (; at < argc; ++at) {
    const char* equals = std::strrchr(argv[at], '=');
    if (equals == nullptr) {
      std::fprintf(stderr, "l9compare: expected NAME=BYTES, got %s\n",
                   argv[at]);
      return 2;
    }
    const std::string name(argv[at], static_cast<size_t>(equals - argv[at]));
    const std::string text = linesOf(std::strtoul(equals + 1, nullptr, 10));
    std::FILE* file = name == "-" ? stdout : std::fopen(name.c_str(), "wb");
    bool written = file != nullptr && writeWhole(file, text);
    if (file != nullptr && file != stdout)
      written = std::fclose(file) == 0 && written;
    if (!written) {
      std::fprintf(stderr, "l9compare: cannot write %s\n", name.c_str());
      return 2;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 2;
}
