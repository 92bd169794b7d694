// Feeds arbitrary bytes to the spreadsheet reader as a table of the nine
// runs, and a table that it takes on through the data file's reading: the
// echo, the tables and the checks. Whatever the bytes, the reader returns
// or ends the run with RunStopped: it never crashes, hangs or leaks.
//
// Byte 0: the plan the table is read against (modulo the number of plans)
// and the S/N type (the rest, modulo 5, plus 1). Byte 1: bit 0 the echo
// mode, bits 4 to 7 the most bytes that one read of the file gives (0: as
// many as asked for). The rest is the file.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/data_file.h"
#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "driver/run_phases.h"
#include "fuzz_plans.h"
#include "report/report_files.h"
#include "run/run_stopped.h"
#include "spreadsheet/spreadsheet_table.h"
#include "tables/layout_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const ExperimentPlan& plan = plans()[data[0] % kPlanCount];
  BytesFile file(data + 2, size - 2, data[1] >> 4);
  ScriptedConsole console;
  ConsoleChannel screen(console);
  MemoryFileSystem files;
  try {
    RunOptions options;
    options.seeMode = (data[1] & 1) != 0;
    options.snType = static_cast<SnType>(1 + data[0] / kPlanCount % 5);
    options.datFileName = "FUZZ.CSV";
    MeasuredData measured;
    std::unique_ptr<ItemSource> items =
        readSpreadsheetFile(file, options.datFileName, plan, measured);
    LayoutTables tables = setUpLayoutTables(plan);
    codedToLevels(tables);
    ReportFiles reports;
    reports.open(files, "FUZZ");
    writeLayoutHeaders(plan, measured, tables, reports);
    // A table's values are numbers, checked as it was read: no warnings.
    DataWarningsRead warnings;
    readAndShowMeasurements(*items, options, plan, tables, measured, screen, reports,
                     warnings);
    if (!warnings.list.empty()) __builtin_trap();
  } catch (const RunStopped&) {
  }
  return 0;
}
