// A whole run in process, fed with a generated parameter file, data file
// and console answers. The input holds the three parts separated by lines
// of "@@": the parameter file F.PAR, the data file F.DAT, then the answers,
// one per line. The run ends with an exit status whatever the input: no
// crash, no hang, no leak, and never an infinite loop of refused answers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_program.h"
#include "support/fake_platform.h"

namespace {

std::vector<std::string> parts(const std::string& text) {
  std::vector<std::string> pieces;
  size_t at = 0;
  for (;;) {
    size_t mark = text.find("\n@@\n", at);
    if (mark == std::string::npos || pieces.size() == 2) {
      pieces.push_back(text.substr(at));
      break;
    }
    pieces.push_back(text.substr(at, mark - at + 1));
    at = mark + 4;
  }
  while (pieces.size() < 3) pieces.push_back("");
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces = parts(text);
  FakePlatform fake;
  fake.files.put("F.PAR", pieces[0]);
  fake.files.put("F.DAT", pieces[1]);
  for (const std::string& line : splitLines(pieces[2]))
    fake.console.addAnswer(line);
  Platform platform = fake.platform();
  int status = runProgram(platform);
  if (status < 0 || status > 2) __builtin_trap();
  return 0;
}
