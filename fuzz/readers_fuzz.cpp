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
#include "driver/run_phases.h"
#include "fuzz_plans.h"
#include "items/item_reader.h"
#include "plan/parameter_file.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/run_stopped.h"
#include "support/fake_platform.h"
#include "tables/layout_tables.h"

namespace {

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
            readAndShowParameterFile(reader, seeMode, screen, answers);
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
          readAndShowMeasurements(reader, options, plan, tables, measured, screen,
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
