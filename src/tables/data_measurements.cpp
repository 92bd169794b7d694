/*
 * Replays a finished reading of the data file as output: the values already stand in MeasuredData,
 * and MeasurementsRead tells how far the reading got. writeMeasurementsRead goes through the
 * experiments in order and sends each to the console, to the work sheet in file 7 and, through the
 * layout table functions, to files 2 to 4. It returns at the point where the reading stopped.
 * Contradictory data are then reported by writeDataInconsistency; consistent data go to
 * writeMeasuredRange, which also closes the tables and so must follow the last row.
 */
#include "tables/data_measurements.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/number_forms.h"
#include "tables/layout_tables.h"

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

// The line is left open for the caller: writeDataInconsistency may append the ideal value, while
// writeMeasuredRange ends it at once.
void writeMaxMinLine(ReportChannel& out, const MeasuredData& data) {
  out.writeText(" YMAX = ");
  out.writeNumber(data.YMAX);
  out.writeText(" , YMIN = ");
  out.writeNumber(data.YMIN);
}

void echoHeader(const MeasuredData& data, ConsoleChannel& screen) {
  screen.endLine();
  screen.writeLine(" DATA FILE BEGINS");
  screen.writeLine(" ==============");
  screen.endLine();
  screen.pause(1);
  screen.pause(1);
  screen.writeText(data.QCNAME);
  screen.tabTo(20);
  screen.writeLine("'QUALITY CHARACTERISTICS WHICH HAS BEEN MEASURED");
  screen.pause(1);
  screen.writeText(data.QCUNITS);
  screen.tabTo(20);
  screen.writeLine("'UNITS OF QUALITY CHARACTERISTICS");
  screen.endLine();
}

void writeCountLine(bool seeMode, const MeasuredData& data,
                    ConsoleChannel& screen) {
  // Echo mode imitates a line of the data file, the values first and a remark from column 20;
  // otherwise the same figures form a sentence. Both print YIDEALFILE, whereas
  // writeDataInconsistency prints the separate field YIDEAL.
  if (seeMode) {
    screen.pause(1);
    screen.writeNumber(data.NOBS);
    screen.writeText(" , ");
    screen.writeText(formatValue8Chars(data.YIDEALFILE).view());
    screen.tabTo(20);
    screen.writeLine("'NUMBER OF VALUES FOR EACH EXPT and IDEAL VALUE, if any");
    return;
  }
  screen.writeText(" NUMBER OF OBSERVATIONS PER EXPT =");
  screen.writeNumber(data.NOBS);
  screen.writeText("  YIDEAL ");
  screen.writeText(data.QCNAME);
  screen.writeText(" =");
  screen.writeNumber(data.YIDEALFILE);
  screen.endLine();
}

// The first `values` values of experiment i: echoed, and in the work sheet.
void writeValues(bool seeMode, int i, int values, const MeasuredData& data,
                 ConsoleChannel& screen, ReportChannel& worksheet) {
  const int16_t expt = static_cast<int16_t>(i);
  for (int j = 1; j <= values; ++j) {
    const float y = data.measured[at(i)][at(j)];
    if (seeMode) {
      screen.writeNumber(y);
      if (j != 3) screen.writeText(",");
    }
    worksheet.writeText(" TCVALUE(");
    worksheet.writeNumber(expt);
    worksheet.writeText(",");
    worksheet.writeNumber(static_cast<int16_t>(j));
    worksheet.writeText(")=");
    worksheet.writeNumber(y);
    worksheet.endLine();
  }
}

// The echo's closing of experiment i, whose values are all read.
void echoExperimentEnd(int i, const MeasuredData& data,
                       ConsoleChannel& screen) {
  screen.tabTo(30);
  screen.writeText("'");
  screen.writeNumber(data.NOBS);
  screen.writeText("MEASURED VALUES OF ");
  screen.writeText(data.QCNAME);
  screen.writeText(" FOR EXPT #");
  screen.writeNumber(static_cast<int16_t>(i));
  screen.endLine();
  screen.pause(5);
}

void writeWarnings(const MeasurementsRead& read,
                   const DataWarningsRead& warnings, ConsoleChannel& screen) {
  // Warnings reported earlier are not repeated on the error stream, but their console lines below
  // still appear.
  if (!warnings.reported)
    for (const DataWarning& warning : read.warnings)
      screen.console().writeError(dataWarningLine(warning));
  // An unfinished console line is ended first, so that the warnings start on a line of their own;
  // without warnings the column is left alone.
  if (!read.warnings.empty() && screen.column() != 0) screen.endLine();
  for (const std::string& line : dataWarningConsoleLines(read.warnings))
    screen.writeLine(line);
}

}  // namespace

void writeMeasurementsRead(const MeasurementsRead& read,
                           const RunOptions& options,
                           const ExperimentPlan& plan,
                           const LayoutTables& tables, const MeasuredData& data,
                           const DataWarningsRead& warnings,
                           ConsoleChannel& screen, ReportFiles& reports) {
  const bool seeMode = options.seeMode;
  if (seeMode) echoHeader(data, screen);
  // The reading ended before the ideal value, so neither the count line nor any experiment is
  // shown. In echo mode the head lines are already out.
  if (!read.idealRead) return;
  writeCountLine(seeMode, data, screen);

  ReportChannel& worksheet = reports.file(7);
  for (int i = 1; i <= read.experiments; ++i) {
    if (!seeMode) {
      screen.writeText("EXPT NO. = ");
      screen.writeNumber(static_cast<int16_t>(i));
      screen.endLine();
    }
    // These rows come before the values, so an experiment cut short still has its rows in Tables
    // 4.2 and 4.3.
    writeTable42Row(tables, i, reports);
    writeTable43Rows(plan, tables, i, reports);
    // Only the last experiment can be incomplete. With 4 experiments, NOBS 3 and lastValues 2,
    // experiments 1 to 3 show three values each and experiment 4 shows two.
    const int values = i < read.experiments ? data.NOBS : read.lastValues;
    writeValues(seeMode, i, values, data, screen, worksheet);
    // A cut-off experiment ends the output after its last value, without the echo's remark and
    // without a row in Table 4.4, which takes complete experiments only.
    if (values < data.NOBS) return;
    if (seeMode) echoExperimentEnd(i, data, screen);
    worksheet.writeLine(" ");
    writeTable44Row(data, i, reports);
  }
  // A stop can also fall after a complete experiment; the warnings and the closing echo belong
  // only to a file read to its end.
  if (read.stop) return;

  writeWarnings(read, warnings, screen);
  if (seeMode) {
    screen.endLine();
    screen.writeLine(" DATA FILE OVER");
    screen.writeLine(" ==============");
    screen.endLine();
    screen.pause(10);
  }
}

void writeDataInconsistency(const DataInconsistency& inconsistency,
                            const MeasuredData& data, ConsoleChannel& screen) {
  // The message may arrive while a line is still open; at column 0 a further line end would only
  // add a blank line.
  if (screen.column() != 0) screen.endLine();
  screen.writeLine(inconsistency.lines[0]);
  screen.writeLine(inconsistency.lines[1]);
  writeMaxMinLine(screen, data);
  if (inconsistency.idealShown) {
    screen.writeText("  AND  YIDEAL = ");
    screen.writeNumber(data.YIDEAL);
  }
  screen.endLine();
}

void writeMeasuredRange(const ExperimentPlan& plan, const MeasuredData& data,
                        ConsoleChannel& screen, ReportFiles& reports) {
  ReportChannel& worksheet = reports.file(7);
  writeMaxMinLine(screen, data);
  screen.endLine();
  writeMaxMinLine(worksheet, data);
  worksheet.endLine();
  // The closings add the bottom lines of the tables, so no row may be written after this call.
  writeLayoutClosings(plan, reports);
  worksheet.writeLine(" ");
}
