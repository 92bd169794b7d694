/*
 * Checks how the text of a filled-in sheet becomes a SpreadsheetTable, and which message stops the
 * run when it can't. The tests start from a good sheet, change it with small line-editing helpers
 * and pass it with a plan to readSheet, which turns a stop into an Outcome. Accepted variants must
 * give the same numbers as the original, while spoiled ones must give an exact message with the
 * row and, where one applies, the column. The last tests follow the table onward, as the number
 * sequence of a data file and through the reading of a whole file.
 */
#include "spreadsheet/spreadsheet_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "driver/dialogue_answers.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "plan/orthogonal_arrays.h"
#include "plan/parameter_file.h"
#include "report/console_channel.h"
#include "run/run_stopped.h"
#include "support/fake_platform.h"
#include "support/spreadsheet_files.h"

namespace {

// ALLOY has three levels but two names: A380 is both level 1 and level 3. A cell with A380
// therefore fits either level, and ADC12 is the one name that marks level 2.
const char kSpld4Par[] =
    "DIE CASTING TRIAL - GEARBOX COVER POROSITY\n4\n"
    "A, MELT TEMPERATURE, 3, 660 C, 680 C, 700 C\n"
    "B, INJECTION SPEED, 3, 2 M/S, 3 M/S, 4 M/S\n"
    "C, DIE TEMPERATURE, 3, 180 C, 220 C, 260 C\n"
    "D, ALLOY, 3, A380, ADC12, A380\n0\n";
// Three factors; C's level names look like numbers.
const char kWeldPar[] =
    "WELD TRIAL\n3\nA, CURRENT, 3, 8 KA, 9 KA, 10 KA\n"
    "B, WELD TIME, 3, T6, T8, T10\nC, FORCE, 3, 1, 5, 9\n0\n";
// A two-level first factor.
const char kTwoLevelPar[] =
    "TWO LEVELS\n3\nA, MOULD, 2, OLD, NEW\n"
    "B, TIME, 3, T1, T2, T3\nC, HEAT, 3, H1, H2, H3\n0\n";
// Two noise factors at two levels: the L4 noise array, 4 conditions.
const char kPaintPar[] =
    "PAINT\n4\nA, GUN DISTANCE, 3, 200 MM, 250 MM, 300 MM\n"
    "B, FLUID FLOW, 3, LOW, MEDIUM, HIGH\n"
    "C, ATOMIZING AIR, 3, 3 BAR, 4 BAR, 5 BAR\n"
    "D, LINE SPEED, 3, 2 MPM, 3 MPM, 4 MPM\n"
    "NOISE\n2\nHUMIDITY, 5, 2, DRY, HUMID\n"
    "PANEL HEIGHT, 6, 2, TOP, BOTTOM\n1\n";

// Builds the plan through the real parameter reader, so the tests check against the same level
// names and noise conditions as a run would. The console has a single empty answer, also for the
// plan with noise factors. A text that yields no plan makes std::get throw.
ExperimentPlan planFrom(const std::string& parameterFile) {
  MemoryFileSystem files;
  files.put("T.PAR", parameterFile);
  std::string reason;
  std::unique_ptr<InputFile> file = files.openForReading("T.PAR", reason);
  ItemReader reader(*file);
  ScriptedConsole console({""});
  ConsoleChannel screen(console);
  RunOptions options;
  DialogueAnswers answers(screen, options);
  return std::get<ExperimentPlan>(
      readAndShowParameterFile(reader, false, screen, answers));
}

// The table, or the stop's line on the error stream.
struct Outcome {
  // Set when the sheet was read; after a stop it stays empty and `error` holds the message. Tests
  // that expect success can therefore compare `error` with "".
  std::optional<SpreadsheetTable> table;
  std::string error;
};

// Only RunStopped is turned into an Outcome; another exception goes on to the test framework as a
// failure. The exit status is checked here, so the tests that expect a message needn't repeat it.
Outcome readSheet(const std::string& text, const ExperimentPlan& plan) {
  Outcome outcome;
  try {
    outcome.table = readSpreadsheetTable(text, "T.CSV", plan);
  } catch (const RunStopped& stop) {
    EXPECT_EQ(kExitFailed, stop.status);
    outcome.error = stop.detail;
  }
  return outcome;
}

// The example's lines with line `row` (from 1) replaced.
std::vector<std::string> withRow(int row, const std::string& line) {
  // `row` must lie between 1 and the number of lines, as nothing checks it. An element may itself
  // contain a line break inside quotes: it still counts as one row, which is why messages after
  // such a header keep the same row numbers.
  std::vector<std::string> lines = kSpld4SheetLines;
  lines[static_cast<size_t>(row - 1)] = line;
  return lines;
}

std::vector<std::string> withRows(std::vector<std::string> lines,
                                  const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The example's lines with `from` replaced by `to` everywhere.
std::vector<std::string> replaced(std::vector<std::string> lines,
                                  const std::string& from,
                                  const std::string& to) {
  // The search goes on behind the inserted text, so `to` may contain `from`: "ALLOY," becomes
  // "ALLOY,," once and the loop ends. `from` must not be empty, since an empty string would match
  // again and again.
  for (std::string& line : lines)
    for (size_t at = line.find(from); at != std::string::npos;
         at = line.find(from, at + to.size()))
      line.replace(at, from.size(), to);
  return lines;
}

// The example with the Run column and the observations only.
std::vector<std::string> withoutFactorColumns() {
  std::vector<std::string> lines = kSpld4SheetLines;
  // The first four lines are the label rows and the blank one; the header and the run rows start
  // at index 4.
  for (size_t k = 4; k < lines.size(); ++k) {
    std::string& line = lines[k];
    size_t from = line.find(',');
    // `to` moves from the first comma to the fifth, and the text between them goes while the fifth
    // comma stays. "1,660 C,2 M/S,180 C,A380,2.09" becomes "1,2.09". This counts bare commas, so
    // the factor cells must not hold quoted ones.
    size_t to = from;
    for (int cell = 0; cell < 4; ++cell) to = line.find(',', to + 1);
    line.erase(from, to - from);
  }
  return lines;
}

// The example's runs in the L9's order: runs 1 to 9, observations 1 to 4.
const float kSpld4Values[10][5] = {{},
                                   {0, 2.09f, 2.17f, 2.09f, 2.08f},
                                   {0, 1.42f, 1.47f, 1.57f, 1.52f},
                                   {0, 3.03f, 2.91f, 2.93f, 2.90f},
                                   {0, 1.03f, 1.17f, 1.15f, 1.15f},
                                   {0, 1.45f, 1.44f, 1.51f, 1.54f},
                                   {0, 2.37f, 2.33f, 2.39f, 2.26f},
                                   {0, 1.30f, 1.31f, 1.24f, 1.40f},
                                   {0, 2.41f, 2.48f, 2.27f, 2.25f},
                                   {0, 2.21f, 2.24f, 2.32f, 2.28f}};

// Exact comparison works because each literal and its cell are the same decimal number rounded to
// float. The ASSERT leaves this helper but not the calling test, so the caller's later cases still
// run. Units are left out, since one of the accepted sheets has no Units row.
void expectSpld4Table(const SpreadsheetTable& table, const std::string& name) {
  EXPECT_EQ("POROSITY", table.characteristic) << name;
  EXPECT_EQ(0.0f, table.idealValue) << name;
  ASSERT_EQ(4, table.observationCount) << name;
  for (int run = 1; run <= 9; ++run)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(kSpld4Values[run][j], table.values[run][j])
          << name << ": run " << run << ", observation " << j;
}

TEST(SpreadsheetTable, ReadsTheExampleInEveryFormASpreadsheetSaves) {
  const std::vector<std::string> tabs = replaced(kSpld4SheetLines, ",", "\t");
  // Several cases sit next to an error tested further down. A column without heading passes when
  // it is empty in every run, but not when a run has a value there. Level numbers pass in place of
  // names: 700 C becomes 3, while A380 stays a name. Headings such as "A 1" after the four factor
  // columns count as observations, because the factor columns are matched first. "209E-2" must
  // read as 2.09.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"rows shuffled, LF", sheetText(kSpld4SheetLines)},
      {"semicolons, decimal commas, BOM, CR LF",
       "\xEF\xBB\xBF" + sheetText(semicolonSheet(kSpld4SheetLines), "\r\n")},
      {"CR line ends", sheetText(kSpld4SheetLines, "\r")},
      {"sep= line",
       "sep=;\r\n" + sheetText(semicolonSheet(kSpld4SheetLines), "\r\n")},
      {"tabs with decimal points", sheetText(tabs)},
      {"tabs with decimal commas", sheetText(replaced(tabs, ".", ","))},
      {"rows of delimiters, blank lines, padded heading rows",
       sheetText(withRows(replaced(kSpld4SheetLines, "Units,PERCENT",
                                   "  units  ,PERCENT,,,,,,"),
                          {",,,,,,,,", "", " ,  ,"}))},
      {"last line without its end, blank cells around",
       [] {
         // The values from 2 up get a blank on both sides of their delimiter, which must not
         // become part of the number or of the cell before it.
         std::string text =
             sheetText(replaced(kSpld4SheetLines, ",2.", " , 2."));
         // Takes off the final line feed, so the last run ends with the text itself.
         text.pop_back();
         return text;
       }()},
      {"quoted cells: numbers, a delimiter, a doubled quote, a line break",
       sheetText(replaced(
           withRow(5,
                   "RUN,\"A MELT, TEMP\",\"b: \"\"SPEED\"\"\",\"C\nDIE\","
                   "d,\"1\",2,3,4"),
           ",2.09,", ",\"2.09\","))},
      {"level numbers instead of names",
       sheetText(replaced(
           replaced(
               replaced(replaced(kSpld4SheetLines, "660 C", "1"), "680 C", "2"),
               "700 C", "3"),
           "ADC12", "2"))},
      {"level names longer than the reports show",
       sheetText(replaced(kSpld4SheetLines, "660 C", "660 C MELT"))},
      {"no factor columns", sheetText(withoutFactorColumns())},
      {"a column empty in the header and in every run",
       sheetText(
           replaced(replaced(replaced(kSpld4SheetLines, "ALLOY,", "ALLOY,,"),
                             "A380,", "A380,,"),
                    "ADC12,", "ADC12,,"))},
      {"observations headed like factors",
       sheetText(withRow(5, "Run,A,B,C,D,A 1,B 2,C:3,D"))},
      {"no Units row, an exponent",
       sheetText(replaced(withRow(2, ""), "2.09,", "209E-2,"))},
  };
  const ExperimentPlan plan = planFrom(kSpld4Par);
  for (const auto& c : cases) {
    const Outcome outcome = readSheet(c.text, plan);
    // The table is dereferenced next, so a stop has to end the test here, with its message shown.
    ASSERT_TRUE(outcome.table) << c.name << ": " << outcome.error;
    expectSpld4Table(*outcome.table, c.name);
  }
  // Units are checked on the unchanged sheet, apart from the shared comparison.
  EXPECT_EQ("PERCENT",
            readSheet(sheetText(kSpld4SheetLines), plan).table->units);
}

// Each case spoils one thing in a good sheet. Rows count from 1 and include blank ones; columns
// are lettered as a spreadsheet shows them. With Run in A and the factors in B to E, observation 1
// is column F and observation 3 is column H.
TEST(SpreadsheetTable, NamesTheRowTheColumnAndWhatWasFound) {
  const std::vector<std::string> tabs = replaced(kSpld4SheetLines, ",", "\t");
  // An unquoted "1,030" splits into two cells, so row 13 reaches column J. Row 6 is the first run
  // row without a value there, so the message names it and points to row 13 as the likely cause.
  // In a file with tabs the delimiter doesn't settle the decimal sign: "1.150" could be either
  // 1.15 or 1150 and is refused. The literal "\xB0" is kept apart from "C" because C is a hex
  // digit and would be taken into the escape.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"Characteristic,X\nIdeal value,0\nRun,A,B,C,D\n",
       "row 3: no observation columns after the factor columns"},
      {sheetText(replaced(kSpld4SheetLines, "Run,", "Trial,")),
       "no header row beginning with Run"},
      {sheetText(withRow(2, "Unit,PERCENT")),
       "row 2, column A (label): 'Unit' is not a label of the rows above "
       "the header: Characteristic, Units or Ideal value"},
      {sheetText(withRow(2, "Units,PERCENT,by volume")),
       "row 2, column C: 'by volume' after the value of Units: a row above "
       "the header holds a label and its value"},
      {sheetText(withRow(2, "CHARACTERISTIC,DENSITY")),
       "row 2, column A (label): a second CHARACTERISTIC row; the first is "
       "row 1"},
      {sheetText(withRow(1, "")),
       "row 5: no Characteristic row above the header row"},
      {sheetText(withRow(1, "Characteristic,")),
       "row 1, column B (Characteristic): empty: the name of the quality "
       "characteristic is needed"},
      {sheetText(withRow(3, "")),
       "row 5: no Ideal value row above the "
       "header row"},
      {sheetText(withRow(3, "Ideal value,none")),
       "row 3, column B (Ideal value): 'none' is not a number"},
      {sheetText(withRow(5, "Run,A,C,B,D,1,2,3,4")),
       "row 5, column C (factor B): 'C' is not the heading of factor B "
       "INJECTION: the factor columns follow Run, one for each factor, in "
       "the order of the parameter file"},
      {sheetText(withRow(5, "Run,A,B,C,1,2,3,4")),
       "row 5, column E (factor D): '1' is not the heading of factor D "
       "ALLOY: the factor columns follow Run, one for each factor, in the "
       "order of the parameter file"},
      {sheetText(withRow(7, "1,660 C,2 M/S,220 C,A380,2.09,2.17,2.09,2.08")),
       "row 7 (run 1), column D (factor C): '220 C' is not the level of C "
       "in run 1, which the L9 sets to level 1 (180 C)"},
      {sheetText(withRow(13, "4,680 C,2 M/S,3,A380,1.03,1.17,1.15,1.15")),
       "row 13 (run 4), column D (factor C): '3' is not the level of C in "
       "run 4, which the L9 sets to level 2 (220 C)"},
      {sheetText(withRow(13, "4,680 C,2 M/S,220 C,A380,1.03,1.17,N/A,1.15")),
       "row 13 (run 4), column H (observation 3): 'N/A' is not a number"},
      {sheetText(withRow(13, "4,680 C,2 M/S,220 C,A380,1.03,1.17,,1.15")),
       "row 13 (run 4), column H (observation 3): empty: a number is "
       "needed"},
      {sheetText(withRow(13, "4,680 C,2 M/S,220 C,A380,1,030,1.17,1.15,1.15")),
       "row 6 (run 9), column J (observation 5): empty: a number is needed; "
       "column J has no heading, and row 13 has a value there ('1.15'): a "
       "thousands separator or a delimiter too many in row 13?"},
      {sheetText(withRow(13, "4,680 C,2 M/S,220 C,A380,1.03,1.17abc,1,1")),
       "row 13 (run 4), column G (observation 2): '1.17abc' is not a "
       "number"},
      {sheetText(withRow(13, "4,680 C,2 M/S,220 C,A380,\"1,030\",1,1,1")),
       "row 13 (run 4), column F (observation 1): '1,030' is not a number: "
       "the decimal sign of a file separated by commas is the point, and "
       "numbers have no thousands separators"},
      {sheetText(replaced(semicolonSheet(kSpld4SheetLines), "1,15;1,15",
                          "1,15;1.15")),
       "row 13 (run 4), column I (observation 4): '1.15' is not a number: "
       "the decimal sign of a file separated by semicolons is the comma, "
       "and numbers have no thousands separators"},
      {sheetText(withRows(kSpld4SheetLines, {"", "Mean,,,,,1.8,1.8,1.8,1.8"})),
       "row 16, column A (Run): 'Mean' after the nine runs: no other row "
       "may follow them"},
      {sheetText(withRow(7, "Note: run 1 was repeated")),
       "row 7, column A (Run): 'Note: run 1 was repeated' is not a run "
       "number from 1 to 9"},
      {sheetText(withRow(7, "2,660 C,3 M/S,220 C,ADC12,1,1,1,1")),
       "row 9, column A (Run): run 2 a second time; the first is row 7"},
      {sheetText(withRow(7, "")),
       "row 5: no row for run 1 after the header row: the nine runs are "
       "needed"},
      {sheetText(withRow(5, "Run,A,B,\"C\nDIE\",D,1,2,3,4")) + "\"",
       "row 15: a quoted cell is not closed"},
      {sheetText(replaced(withRow(5, "Run,A,B,\"C\nDIE\",D,1,2,3,4"),
                          "1.15,1.15", "1.15,-")),
       "row 13 (run 4), column I (observation 4): '-' is not a number"},
      {sheetText(withRow(2,
                         "Units,\xB0"
                         "C")),
       "row 2: not UTF-8: save it as CSV UTF-8"},
      {"\xFF\xFE"
       "R\0u\0n\0",
       "row 1: not UTF-8 (UTF-16): save it as CSV "
       "UTF-8"},
      {sheetText(replaced(tabs, "1.15\t1.15", "1.15\t1.150")),
       "row 13 (run 4), column I (observation 4): '1.150': a thousands "
       "separator or a decimal comma? Give the number without thousands "
       "separators"},
      {sheetText(replaced(tabs, "1.15\t1.15", "1.15\t1,15")),
       "row 13 (run 4), column I (observation 4): '1,15' has a decimal "
       "comma and row 6, column F ('2.21') a decimal point: the numbers of "
       "a file have one decimal sign"},
  };
  const ExperimentPlan plan = planFrom(kSpld4Par);
  // The cases leave out the program and file name that start each message. A sheet that is read
  // after all gives an empty error and fails the comparison, with its text printed.
  for (const auto& c : cases)
    EXPECT_EQ(std::string("l9static: T.CSV: ") + c.error,
              readSheet(c.text, plan).error)
        << c.text;
}

// Runs 1 to 9 of a three-factor plan, the factor cells given by `cells`.
std::string threeFactorSheet(const std::function<std::string(int run)>& cells) {
  // The header is row 3, so run r stands in row r + 3: run 4 is row 7 and run 7 is row 10. The
  // factors take columns B to D, and the single observation is the run number.
  std::string text = "Characteristic,WIDTH\nIdeal value,0\nRun,A,B,C,y\n";
  for (int run = 1; run <= 9; ++run)
    text += std::to_string(run) + "," + cells(run) + "," + std::to_string(run) +
            "\n";
  return text;
}

TEST(SpreadsheetTable, ChecksFactorCellsAgainstTheirL9Column) {
  const ExperimentPlan weld = planFrom(kWeldPar);
  const ExperimentPlan twoLevels = planFrom(kTwoLevelPar);
  // Level names are indexed by the level numbers in L9, which start at 1, so entry 0 is a filler.
  const char* A[] = {"", "8 KA", "9 KA", "10 KA"};
  const char* B[] = {"", "T6", "T8", "T10"};
  const char* C[] = {"", "1", "5", "9"};
  // The third entry repeats OLD because a factor with two levels goes back to its first one where
  // the L9 column asks for level 3.
  const char* TA[] = {"", "OLD", "NEW", "OLD"};
  const char* TB[] = {"", "T1", "T2", "T3"};
  const char* TC[] = {"", "H1", "H2", "H3"};
  // Makes the cell writer for sheets that use level names throughout. `cColumn` chooses the L9
  // column that factor C follows, so the same names can be laid out correctly on column 3 or
  // wrongly on column 4.
  const auto named = [](const char* const* a, const char* const* b,
                        const char* const* c, int cColumn) {
    // The inner function is called after `named` has returned, so it must hold copies of the
    // pointers and of `cColumn`; references to these parameters would dangle.
    return [=](int run) {
      return std::string(a[L9[run][1]]) + "," + b[L9[run][2]] + "," +
             c[L9[run][cColumn]];
    };
  };
  // C on column 3 as the program puts it, then on column 4 as papers do.
  EXPECT_EQ("", readSheet(threeFactorSheet(named(A, B, C, 3)), weld).error);
  // B is written as its level number while A and C keep their names. That is allowed because T6,
  // T8 and T10 can't be mistaken for numbers.
  EXPECT_EQ("", readSheet(threeFactorSheet([&](int run) {
                            return std::string(A[L9[run][1]]) + "," +
                                   std::to_string(L9[run][2]) + "," +
                                   C[L9[run][3]];
                          }),
                          weld)
                    .error);
  // Columns 3 and 4 of the L9 agree in runs 1 to 3, so the mismatch first shows in run 4. There
  // column 3 has level 2, named 5, and column 4 has level 3, named 9. The message goes beyond the
  // wrong cell because the whole table fits columns 1, 2 and 4.
  EXPECT_EQ(
      "l9static: T.CSV: row 7 (run 4), column D (factor C): '9' is not the "
      "level of C in run 4, which the L9 sets to level 2 (5); the factor "
      "columns match L9 columns 1, 2 and 4, and the program puts the "
      "factors of the parameter file on columns 1, 2, 3: enter the "
      "experiment with four factors, one for the empty column 3 (with any "
      "three level names) placed where it stands, in the parameter file "
      "and in the table",
      readSheet(threeFactorSheet(named(A, B, C, 4)), weld).error);
  // Level names that look like numbers are compared as names only.
  EXPECT_EQ(
      "l9static: T.CSV: row 4 (run 1), column D (factor C): '3': level "
      "names look like numbers: use the names",
      readSheet(threeFactorSheet([&](int run) {
                  // C's names are 1, 5 and 9, so a 3 might be meant as a level number or be a
                  // mistyped name. Run 1 needs level 1, and the cell is refused with a message
                  // about the names themselves.
                  return std::string(A[L9[run][1]]) + "," + B[L9[run][2]] +
                         "," + (run == 1 ? "3" : C[L9[run][3]]);
                }),
                weld)
          .error);
  // A two-level first factor: runs 7 to 9 take level 1's name, 1 or 3.
  EXPECT_EQ("",
            readSheet(threeFactorSheet(named(TA, TB, TC, 3)), twoLevels).error);
  // Run 7 gives A as 1 and run 8 as 3, while run 9 keeps OLD. The three mean the same setting,
  // since level 3 of this factor repeats level 1.
  EXPECT_EQ("", readSheet(threeFactorSheet([&](int run) {
                            return std::string(run == 7   ? "1"
                                               : run == 8 ? "3"
                                                          : TA[L9[run][1]]) +
                                   "," + TB[L9[run][2]] + "," + TC[L9[run][3]];
                          }),
                          twoLevels)
                    .error);
  EXPECT_EQ(
      "l9static: T.CSV: row 10 (run 7), column B (factor A): 'NEW' is not "
      "the level of A in run 7, which the L9 sets to level 1 (OLD)",
      readSheet(threeFactorSheet([&](int run) {
                  // NEW is a valid name of A but belongs to level 2. The expected message speaks
                  // of level 1, the setting in effect, though the L9 column itself has 3 in run 7.
                  return std::string(run == 7 ? "NEW" : TA[L9[run][1]]) + "," +
                         TB[L9[run][2]] + "," + TC[L9[run][3]];
                }),
                twoLevels)
          .error);
}

// The paint trial with `columns` observations per run: run r's value j
// is 10 r + j.
std::string paintSheet(int columns) {
  std::string text = "Characteristic,THICKNESS\nIdeal value,40\nRun";
  // Integer division gives neighbouring columns the same heading: j = 1 and 2 are N1, j = 7 and 8
  // are N4. The sheet has no factor columns, so observations start right after Run.
  for (int j = 1; j <= columns; ++j) text += ",N" + std::to_string((j + 1) / 2);
  text += "\n";
  for (int run = 1; run <= 9; ++run) {
    text += std::to_string(run);
    for (int j = 1; j <= columns; ++j)
      text += "," + std::to_string(run * 10 + j);
    text += "\n";
  }
  return text;
}

// The plan has four noise conditions. Eight columns give each condition two values, while six
// can't be shared out equally and stop the run.
TEST(SpreadsheetTable, TakesObservationsInMultiplesOfTheNoiseConditions) {
  const ExperimentPlan paint = planFrom(kPaintPar);
  const Outcome eight = readSheet(paintSheet(8), paint);
  ASSERT_TRUE(eight.table) << eight.error;
  EXPECT_EQ(8, eight.table->observationCount);
  EXPECT_EQ(40.0f, eight.table->idealValue);
  // Run 9's third value is 10 * 9 + 3, which shows that neither runs nor columns have shifted.
  EXPECT_EQ(93.0f, eight.table->values[9][3]);
  EXPECT_EQ(
      "l9static: T.CSV: row 3: 6 observation columns for 4 noise "
      "conditions: each condition takes the same number of columns, its "
      "repetitions in turn",
      readSheet(paintSheet(6), paint).error);
  // More than ten columns go on to the data file's stop.
  EXPECT_EQ(12, readSheet(paintSheet(12), paint).table->observationCount);
}

// The table must be readable in place of a data file, so the order of the numbers matters: the
// observation count, the ideal value, then the observations run by run. Each readNumber call moves
// on by one, and the calls here must keep that order.
TEST(SpreadsheetTable, GivesTheDataFilesItemsFromTheCountOn) {
  const Outcome outcome =
      readSheet(sheetText(kSpld4SheetLines), planFrom(kSpld4Par));
  ASSERT_TRUE(outcome.table);
  SpreadsheetItems items(*outcome.table);
  EXPECT_EQ(4.0f, items.readNumber());
  EXPECT_EQ(0.0f, items.readNumber());
  for (int run = 1; run <= 9; ++run)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(kSpld4Values[run][j], items.readNumber());
  // After the 2 leading numbers and the 36 observations nothing may be left over.
  EXPECT_TRUE(items.atEnd());
}

TEST(SpreadsheetTable, ReadsAFileAsTheDataFilesHeaderAndItems) {
  const ExperimentPlan plan = planFrom(kSpld4Par);
  MemoryFileSystem files;
  files.put("T.CSV", sheetText(kSpld4SheetLines));
  std::string reason;
  MeasuredData data;
  // The opened file is a temporary that is destroyed at the end of this statement. The numbers are
  // read from `items` afterwards, so they can't depend on the file still being open.
  std::unique_ptr<ItemSource> items = readSpreadsheetFile(
      *files.openForReading("T.CSV", reason), "T.CSV", plan, data);
  // The name and the units come back through `data`, padded to 12 characters: the name is centred,
  // the units follow one blank. The numbers come from `items` instead.
  EXPECT_EQ("  POROSITY  ", data.QCNAME);
  EXPECT_EQ(" PERCENT    ", data.QCUNITS);
  EXPECT_EQ(4.0f, items->readNumber());

  // Far more than a table of nine runs: refused before it is read whole.
  files.put("BIG.CSV", std::string(kMaxSpreadsheetBytes + 1, ','));
  // The file is one byte over the limit and consists of commas, so the size message also shows
  // that the limit is checked ahead of the contents.
  try {
    readSpreadsheetFile(*files.openForReading("BIG.CSV", reason), "BIG.CSV",
                        plan, data);
    // Reached only when no stop was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "read";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(kExitFailed, stop.status);
    EXPECT_EQ(
        "l9static: BIG.CSV: larger than 4 MB, which no table of nine runs "
        "needs",
        stop.detail);
  }
}

// The ending counts in upper, lower or mixed case and after a directory. A bare "CSV" has no dot,
// so it is a name without an ending and not a spreadsheet.
TEST(SpreadsheetTable, KnowsItsNames) {
  EXPECT_TRUE(isSpreadsheetName("SPLD4.CSV"));
  EXPECT_TRUE(isSpreadsheetName("trials/spld4.Csv"));
  EXPECT_FALSE(isSpreadsheetName("SPLD4.DAT"));
  EXPECT_FALSE(isSpreadsheetName("CSV"));
}

}  // namespace
