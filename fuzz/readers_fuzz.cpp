// Feeds arbitrary bytes to the item reader and to both file readers. The
// first two bytes choose the reader and its options; the rest is the file.
// Whatever the bytes, a reader returns or ends the run with RunStopped: it
// never crashes, hangs or leaks.
//
// Byte 0: bits 0 and 1 the reader (0 items, 1 the parameter file, 2 and 3
// the data file), bit 2 the echo mode, bit 3 the answer to the noise plan
// question ("YES" or an empty line), bits 4 to 7 the most bytes that one
// read of the file gives (0: as many as asked for), so that lines and line
// ends are split across the reader's blocks.
// Byte 1: for the item reader, the pattern of text and number items; for
// the data file, the plan it is read against (byte 1 modulo the number of
// plans) and the S/N type (the rest, modulo 5, plus 1).
//
// A parameter file that is read to its end goes on into the tables it
// feeds: Table 4.1, the heads of Tables 4.2 to 4.4 and the rows of Tables
// 4.2 and 4.3, so that odd plans meet the table writers too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "data/data_file.h"
#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "driver/dialogue_answers.h"
#include "run/run_stopped.h"
#include "plan/item_reader.h"
#include "plan/parameter_file.h"
#include "report/console_channel.h"
#include "report/report_files.h"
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
      readParameterFile(reader, false, screen, answers));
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

void readItems(ItemReader& reader, uint8_t pattern) {
  for (int n = 0; n < 100000 && !reader.atEnd(); ++n) {
    if ((pattern >> (n % 8)) & 1)
      reader.readNumber();
    else
      reader.readText();
  }
}

MeasuredData fuzzData() {
  MeasuredData data;
  data.QCNAME = "  POROSITY  ";
  data.QCUNITS = " PERCENT    ";
  return data;
}

// Table 4.1, the heads and the rows of Tables 4.2 and 4.3 of a plan read
// from the fuzzed parameter file.
void writePlanTables(const ExperimentPlan& plan, MemoryFileSystem& files) {
  LayoutTables tables = setUpLayoutTables(plan);
  codedToLevels(tables);
  ReportFiles reports;
  reports.open(files, "FUZZ");
  MeasuredData data = fuzzData();
  writeLayoutHeaders(plan, data, tables, reports);
  for (int i = 1; i <= 9; ++i) {
    writeTable42Row(tables, i, reports);
    writeTable43Rows(plan, tables, i, reports);
  }
  writeLayoutClosings(plan, reports);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t choice = data[0];
  const uint8_t detail = data[1];
  const bool seeMode = (choice & 4) != 0;
  BytesFile file(data + 2, size - 2, choice >> 4);
  ItemReader reader(file);
  ScriptedConsole console({(choice & 8) != 0 ? "YES" : ""});
  ConsoleChannel screen(console);
  MemoryFileSystem files;
  try {
    switch (choice & 3) {
      case 0:
        readItems(reader, detail);
        break;
      case 1: {
        RunOptions options;
        DialogueAnswers answers(screen, options);
        ParameterFileOutcome outcome =
            readParameterFile(reader, seeMode, screen, answers);
        if (const ExperimentPlan* plan = std::get_if<ExperimentPlan>(&outcome))
          writePlanTables(*plan, files);
        break;
      }
      default: {
        const ExperimentPlan& plan = plans()[detail % kPlanCount];
        RunOptions options;
        options.seeMode = seeMode;
        options.snType = static_cast<SnType>(1 + detail / kPlanCount % 5);
        options.datFileName = "FUZZ.DAT";
        LayoutTables tables = setUpLayoutTables(plan);
        codedToLevels(tables);
        ReportFiles reports;
        reports.open(files, "FUZZ");
        MeasuredData measured;
        readDataHeader(reader, measured);
        writeLayoutHeaders(plan, measured, tables, reports);
        DataWarningsRead warnings;
        try {
          readMeasurements(reader, options, plan, tables, measured, screen,
                           reports, warnings);
        } catch (const RunStopped&) {
          // A stop after the last value (the consistency check) leaves the
          // warnings of the whole file.
          if (warnings.list.empty()) throw;
        }
        // A batch run finds them on a reading of its own, before the
        // reports are opened: the same warnings.
        BytesFile again(data + 2, size - 2, choice >> 4);
        ItemReader scan(again);
        const std::vector<DataWarning> found =
            scanDataWarnings(scan, options.datFileName);
        bool same = found.size() == warnings.list.size();
        for (size_t k = 0; same && k < found.size(); ++k)
          same = found[k].kind == warnings.list[k].kind &&
                 found[k].line == warnings.list[k].line &&
                 found[k].item == warnings.list[k].item &&
                 found[k].text == warnings.list[k].text;
        if (!same) __builtin_trap();
        dataWarningConsoleLines(found);
        break;
      }
    }
  } catch (const RunStopped&) {
  }
  return 0;
}
