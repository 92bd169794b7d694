// Feeds arbitrary bytes to the item reader and to both file readers. The
// first byte chooses the reader and its options; the rest is the file.
// Whatever the bytes, a reader returns or ends the run with RunStopped: it
// never crashes, hangs or leaks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data_file.h"
#include "data/layout_tables.h"
#include "driver/run_stopped.h"
#include "plan/item_reader.h"
#include "plan/parameter_file.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "support/fake_platform.h"

namespace {

class BytesFile : public InputFile {
 public:
  BytesFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t read(char* buffer, size_t capacity) override {
    size_t n = capacity < size_ - at_ ? capacity : size_ - at_;
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>(data_[at_ + i]);
    at_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

ExperimentPlan fourFactorPlan() {
  ExperimentPlan plan;
  plan.experimentTitle = "FUZZ";
  plan.controlFactorCount = 4;
  const char letters[] = "ABCD";
  for (int f = 1; f <= 4; ++f) {
    plan.factors[f].letter = std::string(1, letters[f - 1]);
    plan.factors[f].name = "  FACTOR    ";
    for (int l = 1; l <= 3; ++l)
      plan.factors[f].levelNames[l] = "L" + std::to_string(l) + "    ";
    plan.columnLabels[f].letter = plan.factors[f].letter;
    plan.columnLabels[f].name = plan.factors[f].name;
  }
  plan.logColumnCount = 4;
  return plan;
}

void readItems(ItemReader& reader, uint8_t pattern) {
  for (int n = 0; n < 100000 && !reader.atEnd(); ++n) {
    if ((pattern >> (n % 8)) & 1)
      reader.readNumber();
    else
      reader.readText();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  BytesFile file(data + 1, size - 1);
  ItemReader reader(file);
  ScriptedConsole console({"YES", "", "", ""});
  ConsoleChannel screen(console);
  MemoryFileSystem files;
  try {
    switch (choice % 3) {
      case 0:
        readItems(reader, choice);
        break;
      case 1:
        readParameterFile(reader, (choice & 8) != 0, screen);
        break;
      default: {
        RunOptions options;
        options.seeMode = (choice & 8) != 0;
        options.snType = static_cast<SnType>(1 + (choice >> 4) % 5);
        ExperimentPlan plan = fourFactorPlan();
        LayoutTables tables = setUpLayoutTables(plan);
        codedToLevels(tables);
        ReportFiles reports;
        reports.open(files, "FUZZ");
        MeasuredData measured;
        readDataHeader(reader, measured);
        readMeasurements(reader, options, plan, tables, measured, screen,
                         reports);
        break;
      }
    }
  } catch (const RunStopped&) {
  }
  return 0;
}
