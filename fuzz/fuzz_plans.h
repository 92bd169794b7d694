#ifndef L9STATIC_FUZZ_FUZZ_PLANS_H_
#define L9STATIC_FUZZ_FUZZ_PLANS_H_

// What the readers' fuzz targets share: a file in memory and the plans a
// data file or a spreadsheet's table is read against.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "driver/dialogue_answers.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "plan/experiment_plan.h"
#include "plan/parameter_file.h"
#include "platform/file_system.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

// A file in memory; each read gives at most `chunk` bytes (0: no limit),
// as a pipe or a slow device may.
class BytesFile : public InputFile {
 public:
  BytesFile(const uint8_t* data, size_t size, size_t chunk = 0)
      : data_(data), size_(size), chunk_(chunk) {}
  size_t read(char* buffer, size_t capacity) override {
    if (chunk_ != 0 && chunk_ < capacity) capacity = chunk_;
    size_t n = capacity < size_ - at_ ? capacity : size_ - at_;
    for (size_t i = 0; i < n; ++i)
      buffer[i] = static_cast<char>(data_[at_ + i]);
    at_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t chunk_;
  size_t at_ = 0;
};

// The plans a data file is read against, each with the answer to its noise
// plan question: every variant of the experimenter's log and every noise
// plan, with a two-level first factor and dummy levels among them.
struct PlanSource {
  const char* parameterFile;
  const char* noiseAnswer;
};

const PlanSource kPlans[] = {
    // Four factors, a dummy level, no noise.
    {"DIE CASTING\n4\n"
     "A, MELT TEMPERATURE, 3, 660 C, 680 C, 700 C\n"
     "B, INJECTION SPEED, 3, 2 M/S, 3 M/S, 4 M/S\n"
     "C, DIE TEMPERATURE, 3, 180 C, 220 C, 260 C\n"
     "D, ALLOY, 3, A380, ADC12, A380\n0\n",
     ""},
    // Three factors, no noise.
    {"WELD TRIAL\n3\nA, CURRENT, 3, 8 KA, 9 KA, 10 KA\n"
     "B, WELD TIME, 3, 6, 8, 10\nC, FORCE, 3, 2.0, 2.5, 3.0\n0\n",
     ""},
    // A two-level first factor; noise factors sharing column 2 and with a
    // column of their own, the L4 kept.
    {"CASTING TRIAL SEVEN\n4\nA, TEMPERATURE, 2, LOW, HIGH\n"
     "B, PRESSURE, 3, P1, P2, P3\nC, SPEED, 3, SLOW, MEDIUM, FAST\n"
     "D, COATING, 3, THIN, THICK, THIN\nNOISE\n2\n"
     "AMBIENT, 2, 2, COOL, WARM\nHUMIDITY, 9, 2, DRY, WET\n1\n",
     ""},
    // The same with all factorial combinations.
    {"CASTING TRIAL SEVEN\n4\nA, TEMPERATURE, 2, LOW, HIGH\n"
     "B, PRESSURE, 3, P1, P2, P3\nC, SPEED, 3, SLOW, MEDIUM, FAST\n"
     "D, COATING, 3, THIN, THICK, THIN\nNOISE\n2\n"
     "AMBIENT, 2, 2, COOL, WARM\nHUMIDITY, 9, 2, DRY, WET\n1\n",
     "YES"},
    // Two noise factors with columns of their own, L4 without a choice.
    {"PAINT FILM\n4\nA, GUN DISTANCE, 3, 200 MM, 250 MM, 300 MM\n"
     "B, FLUID FLOW, 3, LOW, MEDIUM, HIGH\n"
     "C, ATOMIZING AIR, 3, 3 BAR, 4 BAR, 5 BAR\n"
     "D, LINE SPEED, 3, 2 MPM, 3 MPM, 4 MPM\nNOISE\n2\n"
     "HUMIDITY, 5, 2, DRY, HUMID\nPANEL HEIGHT, 6, 2, TOP, BOTTOM\n0\n",
     ""},
    // Three three-level noise factors, factorial: 27 test points from 100.
    {"OVEN TRIAL\n4\nA, HEAT, 3, H1, H2, H3\nB, TIME, 3, T1, T2, T3\n"
     "C, FLOW, 3, F1, F2, F3\nD, LOAD, 3, L1, L2, L3\nNOISE\n3\n"
     "ROOM, 1, 3, R1, R2, R3\nBATCH, 5, 3, B1, B2, B3\n"
     "SHIFT, 7, 3, S1, S2, S3\n1\n",
     "YES"},
    // Three factors; the noise factor takes column 4 of the blank factor,
    // with the L9 noise array.
    {"GRIND TRIAL\n3\nA, WHEEL, 3, W1, W2, W3\nB, FEED, 3, F1, F2, F3\n"
     "C, DEPTH, 3, D1, D2, D3\nNOISE\n1\nHARDNESS, 7, 3, SOFT, MID, HARD\n"
     "1\n",
     ""},
    // Three two-level noise factors in control columns: 8 combinations.
    {"PRESS TRIAL\n4\nA, FORCE, 3, 1, 2, 3\nB, SPEED, 3, 1, 2, 3\n"
     "C, DWELL, 3, 1, 2, 3\nD, OIL, 3, 1, 2, 3\nNOISE\n3\n"
     "N1, 1, 2, X1, X2\nN2, 2, 2, Y1, Y2\nN3, 3, 2, Z1, Z2\n1\n",
     "YES"},
    // A noise factor with a column of its own before one that shares a
    // control column: the log then ends at the control columns.
    {"MIXED TRIAL\n3\nA, ONE, 3, A1, A2, A3\nB, TWO, 3, B1, B2, B3\n"
     "C, THREE, 3, C1, C2, C3\nNOISE\n2\nOWN, 8, 2, O1, O2\n"
     "SHARED, 2, 2, S1, S2\n0\n",
     ""},
};
constexpr size_t kPlanCount = sizeof kPlans / sizeof kPlans[0];

ExperimentPlan planFrom(const PlanSource& source) {
  const std::string text = source.parameterFile;
  BytesFile file(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ItemReader reader(file);
  ScriptedConsole console({source.noiseAnswer});
  ConsoleChannel screen(console);
  RunOptions options;
  DialogueAnswers answers(screen, options);
  return std::get<ExperimentPlan>(
      readAndShowParameterFile(reader, false, screen, answers));
}

// Read once: each input reads its data file against one of these.
const std::vector<ExperimentPlan>& plans() {
  static const std::vector<ExperimentPlan> all = [] {
    std::vector<ExperimentPlan> made;
    for (const PlanSource& source : kPlans) made.push_back(planFrom(source));
    return made;
  }();
  return all;
}

}  // namespace

#endif  // L9STATIC_FUZZ_FUZZ_PLANS_H_
