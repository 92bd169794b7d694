// Figures for the number formatters and for a whole run of the example in
// process, with the in-memory platform layer (no real files, no terminal).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run_program.h"
#include "run/number_forms.h"
#include "support/fake_platform.h"

namespace {

const std::vector<float>& sampleValues() {
  static const std::vector<float> values = {
      0.58f,   -2.69f, 1.3275f, 62.17514f, 4.613876e-2f, 1234.5678f,
      0.0512f, 3.2e-7f, 2.5e5f, 12.3456789f, -0.1234567f, 3349.0f};
  return values;
}

void BM_PlainNumberText(benchmark::State& state) {
  for (auto _ : state)
    for (float x : sampleValues()) benchmark::DoNotOptimize(plainNumberText(x));
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(sampleValues().size()));
}
BENCHMARK(BM_PlainNumberText);

void BM_FormatRatio8(benchmark::State& state) {
  for (auto _ : state)
    for (float x : sampleValues()) benchmark::DoNotOptimize(formatRatio8(x));
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(sampleValues().size()));
}
BENCHMARK(BM_FormatRatio8);

void BM_FormatValue8(benchmark::State& state) {
  for (auto _ : state)
    for (float x : sampleValues()) benchmark::DoNotOptimize(formatValue8(x));
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(sampleValues().size()));
}
BENCHMARK(BM_FormatValue8);

void BM_MaskForm(benchmark::State& state) {
  for (auto _ : state)
    for (float x : sampleValues())
      benchmark::DoNotOptimize(maskForm("#####.##", x));
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(sampleValues().size()));
}
BENCHMARK(BM_MaskForm);

std::string readExample(const std::string& name) {
  std::ifstream in(std::string(L9STATIC_EXAMPLES) + "/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scripted console without its transcript: the screen output of a run is
// thrown away, as a terminal would show it and forget it.
class QuietConsole : public ScriptedConsole {
 public:
  void write(std::string_view) override {}
};

// The example as the README runs it: default answers, smaller-the-better,
// nominal and optimum settings, then zeros.
void BM_WholeRunOfTheExample(benchmark::State& state) {
  const std::string par = readExample("SPLD4.PAR");
  const std::string dat = readExample("SPLD4.DAT");
  const std::vector<std::string> answers = {"no",      "",        "", "",
                                            "1",       "2,2,2,2", "1,1,1,1",
                                            "0,0,0,0", ""};
  int status = 0;
  for (auto _ : state) {
    QuietConsole console;
    MemoryFileSystem files;
    FixedClock clock;
    SplitMix64 random;
    files.put("SPLD4.PAR", par);
    files.put("SPLD4.DAT", dat);
    for (const std::string& line : answers) console.addAnswer(line);
    Platform platform{console, files, clock, random};
    status = runProgram(platform);
    benchmark::DoNotOptimize(files.contents("SPLD47.OUT"));
  }
  if (status != 0) state.SkipWithError("the example run did not finish");
}
BENCHMARK(BM_WholeRunOfTheExample)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
