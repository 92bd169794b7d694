/*
 * Tests the empty run sheet made from an experiment plan, first as exact text and then by a round
 * trip. Parameter-file text goes through the real parameter reader to become a plan, and
 * runSheetText turns that plan into the sheet. For the round trip, filledIn types values into the
 * sheet and readSpreadsheetTable must give the same values back. The sheet's writer and the
 * table's reader are thus held to one format, with comma and semicolon as delimiters.
 */
#include "spreadsheet/run_sheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "driver/dialogue_answers.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "plan/parameter_file.h"
#include "report/console_channel.h"
#include "run/run_stopped.h"
#include "spreadsheet/spreadsheet_table.h"
#include "support/fake_platform.h"

namespace {

// The text takes the usual path of a run, with an in-memory file and a scripted console in place
// of the real ones. `noiseAnswer` is the one answer scripted for the console; the plans below with
// a NOISE section pass "YES". If the reader returns something other than a plan, std::get throws
// and the test fails there.
ExperimentPlan planFrom(const std::string& parameterFile,
                        const std::string& noiseAnswer = "") {
  MemoryFileSystem files;
  files.put("T.PAR", parameterFile);
  std::string reason;
  std::unique_ptr<InputFile> file = files.openForReading("T.PAR", reason);
  ItemReader reader(*file);
  ScriptedConsole console({noiseAnswer});
  ConsoleChannel screen(console);
  RunOptions options;
  DialogueAnswers answers(screen, options);
  return std::get<ExperimentPlan>(
      readAndShowParameterFile(reader, false, screen, answers));
}

const char kSpld4Par[] =
    "DIE CASTING TRIAL - GEARBOX COVER POROSITY\n4\n"
    "A, MELT TEMPERATURE, 3, 660 C, 680 C, 700 C\n"
    "B, INJECTION SPEED, 3, 2 M/S, 3 M/S, 4 M/S\n"
    "C, DIE TEMPERATURE, 3, 180 C, 220 C, 260 C\n"
    "D, ALLOY, 3, A380, ADC12, A380\n0\n";

// The sheet as an engineer fills it in: the characteristic, the ideal value
// 0 and, in run r, observation j = r + j / 10, with the sheet's decimal
// sign.
std::string filledIn(const std::string& sheet, char delimiter) {
  // A decimal comma would split a cell in a sheet delimited by commas, so it goes with semicolons
  // alone.
  const char decimalSign = delimiter == ';' ? ',' : '.';
  std::string filled;
  size_t begin = 0;
  for (size_t end; (end = sheet.find("\r\n", begin)) != std::string::npos;
       begin = end + 2) {
    std::string line = sheet.substr(begin, end - begin);
    // A run row has its first delimiter right after one digit from 1 to 9. Testing the delimiter's
    // place first also keeps line[0] from being read on the empty line above the header.
    const size_t run =
        line.find(delimiter) == 1 && line[0] >= '1' && line[0] <= '9'
            ? static_cast<size_t>(line[0] - '0')
            : 0;
    // The label rows end in their delimiter, so appending fills the value cell. The first line
    // starts with the byte order mark, which is why its label is searched for anywhere in the
    // line.
    if (line.find("Characteristic") != std::string::npos) line += "WIDTH";
    if (line.rfind("Ideal value", 0) == 0) line += "0";
    if (run > 0) {
      size_t empty = 0;
      // Each trailing delimiter stands for one empty observation cell. With three observations,
      // run 2's row loses ";;;" and gains ";2,1;2,2;2,3".
      while (!line.empty() && line.back() == delimiter)
        line.pop_back(), ++empty;
      for (size_t j = 1; j <= empty; ++j)
        line += std::string(1, delimiter) + std::to_string(run) + decimalSign +
                std::to_string(j);
    }
    filled += line + "\r\n";
  }
  return filled;
}

TEST(RunSheet, TheExamplesSheet) {
  // The headings show the names cut to ten characters without a trailing blank: INJECTION SPEED
  // gives "B INJECTION". Each run row ends in four delimiters, one before each empty observation
  // cell.
  EXPECT_EQ(
      "\xEF\xBB\xBF"
      "Characteristic,\r\nUnits,\r\nIdeal value,\r\n\r\n"
      "Run,A MELT TEMPE,B INJECTION,C DIE TEMPER,D ALLOY,1,2,3,4\r\n"
      "1,660 C,2 M/S,180 C,A380,,,,\r\n2,660 C,3 M/S,220 C,ADC12,,,,\r\n"
      "3,660 C,4 M/S,260 C,A380,,,,\r\n4,680 C,2 M/S,220 C,A380,,,,\r\n"
      "5,680 C,3 M/S,260 C,A380,,,,\r\n6,680 C,4 M/S,180 C,ADC12,,,,\r\n"
      "7,700 C,2 M/S,260 C,ADC12,,,,\r\n8,700 C,3 M/S,180 C,A380,,,,\r\n"
      "9,700 C,4 M/S,220 C,A380,,,,\r\n",
      runSheetText(planFrom(kSpld4Par), 4, ','));
}

TEST(RunSheet, NamesEachNoiseConditionsRepetitions) {
  // Two noise factors at two levels make four conditions, so eight observations are two
  // repetitions of each. The names hold a semicolon and quotes to force quoted headings, in which
  // a quote is doubled.
  const ExperimentPlan paint = planFrom(
      "PAINT\n3\nA, GUN, 2, NEAR, FAR\nB, FLOW; RATE, 3, LOW, MID, HIGH\n"
      "C, AIR \"X\", 3, 3 BAR, 4 BAR, 5 BAR\n"
      "NOISE\n2\nHUMIDITY, 4, 2, DRY, HUMID\nHEIGHT, 5, 2, TOP, LOW\n1\n",
      "YES");
  const std::string sheet = runSheetText(paint, 8, ';');
  const size_t header = sheet.find("Run;");
  EXPECT_EQ(
      "Run;A GUN;\"B FLOW; RATE\";\"C AIR \"\"X\"\"\";N1 rep 1;N1 rep 2;"
      "N2 rep 1;N2 rep 2;N3 rep 1;N3 rep 2;N4 rep 1;N4 rep 2\r\n",
      sheet.substr(header, sheet.find("\r\n", header) + 2 - header));
  // A two-level first factor stands at its first level in runs 7 to 9.
  EXPECT_NE(std::string::npos, sheet.find("\r\n7;NEAR;LOW;5 BAR;;;;;;;;\r\n"));
}

// The sheet, filled in, reads back as the experiment's table.
TEST(RunSheet, ReadsBackOnceFilledIn) {
  const struct {
    const char* name;
    ExperimentPlan plan;
    int observations;
    char delimiter;
  } cases[] = {
      {"the example", planFrom(kSpld4Par), 4, ','},
      {"the example with semicolons", planFrom(kSpld4Par), 3, ';'},
      {"noise conditions of the factorial plan, quoted headings",
       planFrom("PAINT\n3\nA, GUN, 2, NEAR, FAR\n"
                "B, FLOW; RATE, 3, LOW, MID, HIGH\n"
                "C, AIR \"X\", 3, 3 BAR, 4 BAR, 5 BAR\nNOISE\n2\n"
                "HUMIDITY, 4, 2, DRY, HUMID\nHEIGHT, 5, 2, TOP, LOW\n1\n",
                "YES"),
       8, ';'},
  };
  for (const auto& c : cases) {
    const std::string sheet = filledIn(
        runSheetText(c.plan, c.observations, c.delimiter), c.delimiter);
    SpreadsheetTable table;
    // Catching the stop here reports the sheet that caused it and lets the remaining cases run.
    try {
      table = readSpreadsheetTable(sheet, "T.CSV", c.plan);
    } catch (const RunStopped& stop) {
      ADD_FAILURE() << c.name << ": " << stop.detail << "\n" << sheet;
      continue;
    }
    EXPECT_EQ("WIDTH", table.characteristic) << c.name;
    ASSERT_EQ(c.observations, table.observationCount) << c.name;
    // The expected value is parsed from text such as "2.3", so it rounds to the same float as the
    // cell. A sum like 2 + 3 / 10 could differ in the last bit and fail the exact comparison.
    for (int run = 1; run <= 9; ++run)
      for (int j = 1; j <= c.observations; ++j)
        EXPECT_EQ(std::stof(std::to_string(run) + "." + std::to_string(j)),
                  table.values[run][j])
            << c.name << ": run " << run << ", observation " << j;
  }
}

}  // namespace
