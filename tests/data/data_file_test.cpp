#include "data/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "analysis/sn_types.h"
#include "data/data_fixture.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "report/console_channel.h"
#include "run/run_stopped.h"
#include "tables/data_measurements.h"

namespace {

const std::string kCorrect = "  PLEASE CORRECT IN .DAT INPUT FILE";

// "POROSITY" and "PERCENT", the count line, then the lines of values.
std::string dataFile(const std::string& countLine,
                     const std::vector<std::string>& rows) {
  std::string text = "POROSITY\r\nPERCENT\r\n" + countLine + "\r\n";
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

std::vector<std::string> nineRows(const std::string& row) {
  return std::vector<std::string>(9, row);
}

// One reading of a data file, with its own report files and console.
struct Reading {
  ReportFilesInMemory out;
  ScriptedConsole console;
  ConsoleChannel screen{console};
  MeasuredData data;
  DataWarningsRead warnings;
  std::optional<RunStopped> stop;  // set when the run ended

  std::vector<std::string> consoleLines() const {
    return splitLines(console.transcript());
  }
};

class DataFileTest : public ::testing::Test {
 protected:
  DataFileTest() {
    plan = handPlan(4);
    tables = setUpLayoutTables(plan);
    codedToLevels(tables);
  }

  // Reads `contents` as the data file T.DAT: the header, then the rest.
  std::unique_ptr<Reading> read(const std::string& contents,
                                SnType snType = SnType::kSmallerTheBetter,
                                bool seeMode = false) {
    auto reading = std::make_unique<Reading>();
    reading->out.files.put("T.DAT", contents);
    std::string reason;
    std::unique_ptr<InputFile> file =
        reading->out.files.openForReading("T.DAT", reason);
    ItemReader reader(*file);
    RunOptions options;
    options.snType = snType;
    options.seeMode = seeMode;
    options.datFileName = "T.DAT";
    try {
      readDataHeader(reader, reading->data);
      readAndShowMeasurements(reader, options, plan, tables, reading->data,
                       reading->screen, reading->out.reports,
                       reading->warnings);
    } catch (const RunStopped& stop) {
      reading->stop = stop;
    }
    return reading;
  }

  // Only the two header items.
  MeasuredData header(const std::string& contents) {
    MemoryFileSystem files;
    files.put("H.DAT", contents);
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading("H.DAT", reason);
    ItemReader reader(*file);
    MeasuredData result;
    readDataHeader(reader, result);
    return result;
  }

  ExperimentPlan plan;
  LayoutTables tables;
};

TEST_F(DataFileTest, NameCentredInTwelveCharacters) {
  const struct {
    const char* item;
    const char* QCNAME;
  } cases[] = {
      {"A", "      A     "},
      {"AB", "     AB     "},
      {"ABC", "    ABC     "},
      {"ABCD", "    ABCD    "},
      {"ABCDE", "    ABCDE   "},
      {"ABCDEF", "   ABCDEF   "},
      {"ABCDEFG", "  ABCDEFG   "},
      {"ABCDEFGH", "  ABCDEFGH  "},
      {"ABCDEFGHI", "  ABCDEFGHI "},
      {"ABCDEFGHIJ", " ABCDEFGHIJ "},
      {"ABCDEFGHIJK", "ABCDEFGHIJK "},
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKL"},
      // Text after the name on its line belongs to the name.
      {"POROSITY OF THE CASTING", "POROSITY OF "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.QCNAME, header(std::string(c.item) + "\r\nPERCENT\r\n").QCNAME)
        << c.item;
}

TEST_F(DataFileTest, UnitsAfterABlankAndEmptyItemsPassedOver) {
  const MeasuredData two = header("\r\n,  ,\r\nPOROSITY\r\n\r\nMM\r\n");
  EXPECT_EQ("  POROSITY  ", two.QCNAME);
  EXPECT_EQ(" MM         ", two.QCUNITS);
  const MeasuredData cut = header("POROSITY, PERCENT BY VOLUME\r\n");
  EXPECT_EQ(" PERCENT BY ", cut.QCUNITS);
}

TEST(TimeSeed, SecondsSquaredWithTheSignOfTheirUnitsDigit) {
  const struct {
    const char* time;
    double seed;
  } cases[] = {
      {"14:05:00", 0},   {"14:05:04", 16},    {"14:05:05", -25},
      {"14:05:30", 900}, {"14:05:35", -1225}, {"23:59:59", -3481},
  };
  for (const auto& c : cases) EXPECT_EQ(c.seed, timeSeed(c.time, c.time));
  // The sign is the first reading's, the square the later one's.
  EXPECT_EQ(-16, timeSeed("14:05:05", "14:05:04"));
  EXPECT_EQ(25, timeSeed("14:05:04", "14:05:05"));
}

TEST_F(DataFileTest, CommentLinesBeforeTheCountArePassedOver) {
  std::string contents =
      "POROSITY\r\nPERCENT\r\nFOUR CASTINGS PER RUN, POROSITY BY CT SCAN\r\n"
      "\r\n0\r\n4, 0\r\n";
  for (int i = 1; i <= 9; ++i) contents += "1.5, 2.5, 1.75, 2\r\n";
  auto r = read(contents);
  ASSERT_FALSE(r->stop);
  EXPECT_EQ(4, r->data.NOBS);
  EXPECT_EQ(0, r->data.YIDEALFILE);
  EXPECT_EQ(1.5f, r->data.TCVALUE[1][1]);
  EXPECT_EQ(2.0f, r->data.TCVALUE[9][4]);
}

TEST_F(DataFileTest, IdealValueZeroIsNotPassedOver) {
  auto r = read(dataFile("2\r\n0", nineRows("3, 4")));
  ASSERT_FALSE(r->stop);
  EXPECT_EQ(2, r->data.NOBS);
  EXPECT_EQ(0, r->data.YIDEALFILE);
  EXPECT_EQ(3.0f, r->data.TCVALUE[1][1]);
  EXPECT_EQ(4.0f, r->data.TCVALUE[9][2]);
}

TEST_F(DataFileTest, TrailingCommaReadsAZero) {
  std::vector<std::string> rows = nineRows("1, 2, 3");
  rows[0] = "1.5, 2.5,";
  auto r = read(dataFile("3, 0", rows));
  ASSERT_FALSE(r->stop);
  EXPECT_EQ(1.5f, r->data.measured[1][1]);
  EXPECT_EQ(2.5f, r->data.measured[1][2]);
  EXPECT_EQ(0.0f, r->data.measured[1][3]);
  EXPECT_EQ(1.0f, r->data.measured[2][1]);
  EXPECT_EQ(3.0f, r->data.measured[9][3]);
}

TEST_F(DataFileTest, StoredValuesByType) {
  const struct {
    SnType snType;
    const char* countLine;
    const char* row;
    float YIDEAL;
    float stored[4];
    float YMAX, YMIN;
  } cases[] = {
      // The magnitude for every type but 1; YMAX and YMIN see the sign.
      {SnType::kLargerTheBetter,
       "3, 0",
       "-3.5, 2, 1",
       0,
       {0, 3.5f, 2, 1},
       2,
       -3.5f},
      {SnType::kMean, "3, 0", "-3.5, 2, 1", 0, {0, 3.5f, 2, 1}, 2, -3.5f},
      {SnType::kFifth, "3, 0", "-3.5, 2, 1", 0, {0, 3.5f, 2, 1}, 2, -3.5f},
      // Only smaller-the-better keeps the ideal value of the file.
      {SnType::kNominalTheBest,
       "3, 40",
       "-3.5, 2, 1",
       0,
       {0, 3.5f, 2, 1},
       2,
       -3.5f},
      {SnType::kSmallerTheBetter,
       "3, 10",
       "10, 11, 12",
       10,
       {0, 0, 1, 2},
       12,
       10},
      {SnType::kSmallerTheBetter, "3, 5", "1, 2, 3", 5, {0, 4, 3, 2}, 3, 1},
  };
  for (const auto& c : cases) {
    auto r = read(dataFile(c.countLine, nineRows(c.row)), c.snType);
    ASSERT_FALSE(r->stop) << snTypeNumber(c.snType) << " " << c.row;
    EXPECT_EQ(c.YIDEAL, r->data.YIDEAL) << snTypeNumber(c.snType);
    for (int j = 1; j <= 3; ++j)
      EXPECT_EQ(c.stored[j], r->data.TCVALUE[5][j])
          << snTypeNumber(c.snType) << " " << j;
    EXPECT_EQ(c.YMAX, r->data.YMAX) << snTypeNumber(c.snType);
    EXPECT_EQ(c.YMIN, r->data.YMIN) << snTypeNumber(c.snType);
  }
}

TEST_F(DataFileTest, WorkSheetAndProgressLines) {
  std::vector<std::string> rows = nineRows("1.5, .25");
  rows[8] = "3, 0.75";
  auto r = read(dataFile("2, 0", rows));
  ASSERT_FALSE(r->stop);
  std::vector<std::string> worksheet = r->out.lines(7);
  ASSERT_EQ(29u, worksheet.size());
  EXPECT_EQ(" TCVALUE( 1 , 1 )= 1.5 ", worksheet[0]);
  EXPECT_EQ(" TCVALUE( 1 , 2 )= .25 ", worksheet[1]);
  EXPECT_EQ(" ", worksheet[2]);
  EXPECT_EQ(" TCVALUE( 9 , 1 )= 3 ", worksheet[24]);
  EXPECT_EQ(" TCVALUE( 9 , 2 )= .75 ", worksheet[25]);
  EXPECT_EQ(" ", worksheet[26]);
  EXPECT_EQ(" YMAX =  3  , YMIN =  .25 ", worksheet[27]);
  EXPECT_EQ(" ", worksheet[28]);

  const std::vector<std::string> want = {
      " NUMBER OF OBSERVATIONS PER EXPT = 2   YIDEAL   POROSITY   = 0 ",
      "EXPT NO. =  1 ",
      "EXPT NO. =  2 ",
      "EXPT NO. =  3 ",
      "EXPT NO. =  4 ",
      "EXPT NO. =  5 ",
      "EXPT NO. =  6 ",
      "EXPT NO. =  7 ",
      "EXPT NO. =  8 ",
      "EXPT NO. =  9 ",
      " YMAX =  3  , YMIN =  .25 ",
  };
  EXPECT_EQ(want, r->consoleLines());
  EXPECT_TRUE(r->console.pauses().empty());
  EXPECT_EQ(0, r->console.waits());
  EXPECT_EQ("", r->console.errors());
  // The closings follow the rows.
  std::vector<std::string> table44 = r->out.lines(4);
  ASSERT_EQ(11u, table44.size());
  EXPECT_EQ("  |  9     3        .75" + std::string(58, ' ') + "|", table44[8]);
  EXPECT_EQ(" ", table44[10]);
}

TEST_F(DataFileTest, EchoWithFourValuesPerExperiment) {
  auto r = read(dataFile("4, 0", nineRows(".58, .59, .55, .52")),
                SnType::kSmallerTheBetter, true);
  ASSERT_FALSE(r->stop);
  std::vector<std::string> lines = r->consoleLines();
  ASSERT_EQ(22u, lines.size());
  const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
  const std::vector<std::string> want = {
      "",
      " DATA FILE BEGINS",
      " ==============",
      "",
      "  POROSITY         'QUALITY CHARACTERISTICS WHICH HAS BEEN MEASURED",
      " PERCENT           'UNITS OF QUALITY CHARACTERISTICS",
      "",
      " 4  , 0            'NUMBER OF VALUES FOR EACH EXPT and IDEAL VALUE, "
      "if any",
      // No comma after the third value, one after the fourth.
      " .58 , .59 , .55  .52 ,      ' 4 MEASURED VALUES OF   POROSITY   "
      "FOR EXPT # 1 ",
  };
  EXPECT_EQ(want, head);
  EXPECT_EQ(
      " .58 , .59 , .55  .52 ,      ' 4 MEASURED VALUES OF   POROSITY   "
      "FOR EXPT # 9 ",
      lines[16]);
  EXPECT_EQ("", lines[17]);
  EXPECT_EQ(" DATA FILE OVER", lines[18]);
  EXPECT_EQ(" ==============", lines[19]);
  EXPECT_EQ("", lines[20]);
  EXPECT_EQ(" YMAX =  .59  , YMIN =  .52 ", lines[21]);
  const std::vector<int> pauses = {1, 1, 1, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10};
  EXPECT_EQ(pauses, r->console.pauses());
}

TEST_F(DataFileTest, ConsistencyRules) {
  const struct {
    SnType snType;
    float YIDEAL, YMAX, YMIN;
    const char* third;  // nullptr: the check lets the run go on
  } cases[] = {
      // A: the ideal strictly inside the measured range.
      {SnType::kSmallerTheBetter, 10, 12, 8, " YMAX =  12  , YMIN =  8 "},
      {SnType::kSmallerTheBetter, 10, 12, 10, nullptr},
      {SnType::kSmallerTheBetter, 10, 10, 8, nullptr},
      {SnType::kLargerTheBetter, 0, 12, -8, nullptr},
      // B: every value equal to the ideal in force, or none read.
      {SnType::kSmallerTheBetter, 5, 5, 5,
       " YMAX =  5  , YMIN =  5   AND  YIDEAL =  5 "},
      {SnType::kLargerTheBetter, 0, 0, 0,
       " YMAX =  0  , YMIN =  0   AND  YIDEAL =  0 "},
      {SnType::kMean, 0, 0, 0, " YMAX =  0  , YMIN =  0   AND  YIDEAL =  0 "},
      {SnType::kFifth, 0, 0, 0, " YMAX =  0  , YMIN =  0   AND  YIDEAL =  0 "},
      {SnType::kLargerTheBetter, 0, -1e15f, 1e15f,
       " YMAX = -1E+15  , YMIN =  1E+15   AND  YIDEAL =  0 "},
      // Nominal-the-best is never stopped by rule B.
      {SnType::kNominalTheBest, 0, 5, 5, nullptr},
      {SnType::kNominalTheBest, 0, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    MeasuredData data;
    data.YIDEAL = c.YIDEAL;
    data.YMAX = c.YMAX;
    data.YMIN = c.YMIN;
    const std::optional<DataInconsistency> found =
        checkDataConsistency(c.snType, data);
    const std::string label = std::to_string(snTypeNumber(c.snType)) + " " +
                              std::to_string(c.YMAX) + " " +
                              std::to_string(c.YMIN);
    if (!c.third) {
      EXPECT_FALSE(found) << label;
      continue;
    }
    ASSERT_TRUE(found) << label;
    const std::vector<std::string> want = {
        "  WARNING -- DATA INCONSISTENT -- ABORTING ",
        "  PROBABLY YOU HAVE GIVEN THE WRONG CHOICE OF S/N", c.third};
    EXPECT_EQ(want, found->lines) << label;
    // The console shows the same lines.
    ScriptedConsole console;
    ConsoleChannel screen(console);
    writeDataInconsistency(*found, data, screen);
    EXPECT_EQ(want, splitLines(console.transcript())) << label;
  }
}

// Rule A stops after the last value: the rows stay without their closings
// and the work sheet without its YMAX line.
TEST_F(DataFileTest, InconsistentDataStopAfterTheRows) {
  std::vector<std::string> rows = nineRows("11, 12");
  rows[0] = "8, 12";
  auto r = read(dataFile("2, 10", rows), SnType::kSmallerTheBetter);
  ASSERT_TRUE(r->stop);
  EXPECT_EQ(kExitStopped, r->stop->status);
  // The lines are shown before the wait for a key, not again with the stop.
  EXPECT_TRUE(r->stop->lines.empty());
  EXPECT_EQ(3u, r->stop->shownLines.size());
  EXPECT_EQ(1, r->console.waits());
  std::vector<std::string> lines = r->consoleLines();
  ASSERT_EQ(13u, lines.size());
  EXPECT_EQ("EXPT NO. =  9 ", lines[9]);
  EXPECT_EQ("  WARNING -- DATA INCONSISTENT -- ABORTING ", lines[10]);
  EXPECT_EQ(" YMAX =  12  , YMIN =  8 ", lines[12]);
  EXPECT_EQ(27u, r->out.lines(7).size());
  EXPECT_EQ(" ", r->out.lines(7).back());
  EXPECT_EQ(9u, r->out.lines(2).size());
  std::vector<std::string> table44 = r->out.lines(4);
  ASSERT_EQ(9u, table44.size());
  // The 8 below the ideal shows as read, not mirrored to 12.
  EXPECT_EQ("  |  1     8        12" + std::string(59, ' ') + "|", table44[0]);
}

TEST_F(DataFileTest, Table44ShowsTheValueAsRead) {
  auto r =
      read(dataFile("2, 10", nineRows("0.94, 9.5")), SnType::kSmallerTheBetter);
  ASSERT_FALSE(r->stop);
  EXPECT_EQ(10.0f - 0.94f, r->data.TCVALUE[1][1]);
  // Derived back from the stored 9.06, the reading would show as .939999.
  EXPECT_EQ("  |  1     .94      9.5" + std::string(58, ' ') + "|",
            r->out.lines(4)[0]);
}

TEST_F(DataFileTest, ObservationCountOutsideOneToTen) {
  const struct {
    const char* countLine;
    const char* first;
  } cases[] = {
      {"11, 0", " NUMBER OF OBSERVATIONS PER EXPT = 11"},
      {"2.5, 0", " NUMBER OF OBSERVATIONS PER EXPT = 2.5"},
      {"-1, 0", " NUMBER OF OBSERVATIONS PER EXPT =-1"},
      {"70000, 0", " NUMBER OF OBSERVATIONS PER EXPT = 70000"},
      // Beyond single precision there is no number to show.
      {"1E+40, 0",
       " NUMBER OF OBSERVATIONS PER EXPT IS TOO LARGE FOR THIS PROGRAM"},
      {"-1E+40, 0",
       " NUMBER OF OBSERVATIONS PER EXPT IS TOO LARGE FOR THIS PROGRAM"},
  };
  for (const auto& c : cases) {
    // No values follow: the count alone decides.
    auto r = read(dataFile(c.countLine, {}));
    ASSERT_TRUE(r->stop) << c.countLine;
    EXPECT_EQ(kExitStopped, r->stop->status);
    const std::vector<std::string> want = {
        c.first,
        "  ONLY A WHOLE NUMBER FROM 1 TO 10 IS ALLOWED WITH THIS PROGRAM",
        kCorrect};
    EXPECT_EQ(want, r->stop->lines) << c.countLine;
    EXPECT_EQ("", r->out.files.contents("T7.OUT"));
    EXPECT_EQ("", r->out.files.contents("T2.OUT"));
  }
}

TEST_F(DataFileTest, OneAndTenObservationsAreAccepted) {
  auto one = read(dataFile("1, 0", nineRows("2.5")));
  ASSERT_FALSE(one->stop);
  EXPECT_EQ(1, one->data.NOBS);
  EXPECT_EQ(2.5f, one->data.TCVALUE[9][1]);
  auto ten = read(dataFile("10, 0", nineRows("1,2,3,4,5,6,7,8,9,10")));
  ASSERT_FALSE(ten->stop);
  EXPECT_EQ(10, ten->data.NOBS);
  EXPECT_EQ(10.0f, ten->data.TCVALUE[9][10]);
  // Two lines per experiment in Table 4.4, then the closing rule and " ".
  EXPECT_EQ(18u + 2u, ten->out.lines(4).size());
}

TEST_F(DataFileTest, ValuesTooLargeForSinglePrecision) {
  std::vector<std::string> third = nineRows("1, 2");
  third[2] = "1, 1E+40";
  std::vector<std::string> negative = nineRows("1, 2");
  negative[0] = "-1E+40, 2";
  std::vector<std::string> farBelow = nineRows("1, 2");
  farBelow[0] = "-3E+38, 2";
  const struct {
    std::string contents;
    SnType snType;
    const char* message;
    size_t worksheetLines;  // the values before the one refused
  } cases[] = {
      {dataFile("2, 0", third), SnType::kSmallerTheBetter,
       "  MEASURED VALUE FOR EXPT # 3 , OBSERVATION # 2 IS TOO LARGE FOR "
       "THIS PROGRAM",
       7},
      {dataFile("2, 0", negative), SnType::kLargerTheBetter,
       "  MEASURED VALUE FOR EXPT # 1 , OBSERVATION # 1 IS TOO LARGE FOR "
       "THIS PROGRAM",
       0},
      // The value fits, but its distance from the ideal value does not.
      {dataFile("2, 3E+38", farBelow), SnType::kSmallerTheBetter,
       "  MEASURED VALUE FOR EXPT # 1 , OBSERVATION # 1 IS TOO LARGE FOR "
       "THIS PROGRAM",
       0},
      {dataFile("2, 1E+39", nineRows("1, 2")), SnType::kSmallerTheBetter,
       "  IDEAL VALUE IS TOO LARGE FOR THIS PROGRAM", 0},
  };
  for (const auto& c : cases) {
    auto r = read(c.contents, c.snType);
    ASSERT_TRUE(r->stop) << c.message;
    EXPECT_EQ(kExitStopped, r->stop->status);
    const std::vector<std::string> want = {c.message, kCorrect};
    EXPECT_EQ(want, r->stop->lines);
    EXPECT_EQ(c.worksheetLines, r->out.lines(7).size()) << c.message;
  }
}

TEST_F(DataFileTest, FileEndingBeforeTheLastValue) {
  std::vector<std::string> rows = nineRows("1, 2");
  rows.pop_back();
  auto r = read(dataFile("2, 0", rows));
  ASSERT_TRUE(r->stop);
  EXPECT_EQ(kExitFailed, r->stop->status);
  EXPECT_EQ(std::vector<std::string>{"Input past end of file"}, r->stop->lines);
}

// The item rules read a run number, an empty line or a word as a value
// without a word; each such item is a warning naming the line and the item:
// on the error stream and as one console line per kind while the data are
// read (the dialogue), and the same from a scan of the file of its own,
// before any report is opened (a batch run).
TEST_F(DataFileTest, WarningsWhereTheItemsMisleadInBothModes) {
  using K = DataWarningKind;
  struct Expected {
    K kind;
    long line;
    std::string item;
  };
  const std::string complete = dataFile("2, 0", nineRows("1, 2"));
  std::vector<std::string> numbered;
  for (int k = 1; k <= 9; ++k) numbered.push_back(std::to_string(k) + ", 1, 2");
  std::vector<std::string> gap = nineRows("1, 2");
  gap.insert(gap.begin() + 4, "");
  std::vector<std::string> thousands = nineRows("1, 2");
  thousands[0] = "1, 2,090";
  std::vector<std::string> words = nineRows("1, 2");
  words[3] = "N/A, 2";
  words[4] = "NaN, Inf";
  words[5] = "\"2.09\", 2.09abc";
  std::vector<std::string> trailingComma = nineRows("1, 2");
  trailingComma[0] = "1, 2,";
  const struct {
    const char* what;
    std::string contents;
    std::vector<Expected> warnings;
    std::vector<std::string> consoleLines;
  } cases[] = {
      {"each run's line begins with its run number",
       dataFile("2, 0", numbered),
       {{K::kUnusedItems, 10, "7"}, {K::kRunNumbers, 4, "1"}},
       {" WARNING: 9 ITEMS AFTER THE LAST MEASURED VALUE OF T.DAT WERE NOT "
        "USED",
        " WARNING: THE LINES OF T.DAT SEEM TO BEGIN WITH RUN NUMBERS, READ AS "
        "VALUES"}},
      // Every later value moves by one, and the last is left over.
      {"an empty line between runs 4 and 5",
       dataFile("2, 0", gap),
       {{K::kEmptyLine, 8, ""}, {K::kUnusedItems, 13, "2"}},
       {" WARNING: LINE 8 OF T.DAT IS EMPTY AND WAS READ AS THE VALUE 0",
        " WARNING: 1 ITEM AFTER THE LAST MEASURED VALUE OF T.DAT WAS NOT USED"}},
      {"a thousands separator makes two values",
       dataFile("2, 0", thousands),
       {{K::kUnusedItems, 12, "2"}},
       {" WARNING: 1 ITEM AFTER THE LAST MEASURED VALUE OF T.DAT WAS NOT USED"}},
      {"words, NaN, Inf, a quoted number and a number with text after it",
       dataFile("2, 0", words),
       {{K::kNotANumber, 7, "N/A"},
        {K::kNotANumber, 8, "NaN"},
        {K::kNotANumber, 8, "Inf"},
        {K::kNotANumber, 9, "\"2.09\""},
        {K::kTextAfterNumber, 9, "2.09abc"}},
       {" WARNING: 4 NON-NUMBERS IN T.DAT WERE READ AS 0, THE FIRST 'N/A' ON "
        "LINE 7",
        " WARNING: '2.09abc' ON LINE 9 OF T.DAT WAS READ AS ITS LEADING "
        "NUMBER"}},
      {"a comma at the end of a line",
       dataFile("2, 0", trailingComma),
       {{K::kEmptyItem, 4, ""}, {K::kUnusedItems, 12, "2"}},
       {" WARNING: AN EMPTY ITEM ON LINE 4 OF T.DAT WAS READ AS THE VALUE 0",
        " WARNING: 1 ITEM AFTER THE LAST MEASURED VALUE OF T.DAT WAS NOT USED"}},
      // A line of blanks is empty too.
      {"empty lines between single values",
       dataFile("1, 0", {"1", "", "1", "", "1", "  ", "1", "", "1"}),
       {{K::kEmptyLine, 5, ""},
        {K::kEmptyLine, 7, ""},
        {K::kEmptyLine, 9, ""},
        {K::kEmptyLine, 11, ""}},
       {" WARNING: LINES 5, 7, 9 AND 11 OF T.DAT ARE EMPTY AND WERE READ AS "
        "THE VALUE 0"}},
      {"an ideal value that is a word", dataFile("2, none", nineRows("1, 2")),
       {{K::kNotANumber, 3, "none"}},
       {" WARNING: 'none' ON LINE 3 OF T.DAT IS NOT A NUMBER AND WAS READ AS "
        "0"}},
      {"a count with text after it", dataFile("2abc, 0", nineRows("1, 2")),
       {{K::kTextAfterNumber, 3, "2abc"}},
       {" WARNING: '2abc' ON LINE 3 OF T.DAT WAS READ AS ITS LEADING NUMBER"}},
      // Decimal commas: each reading becomes two, half of them left over.
      {"decimal commas", dataFile("2, 0", nineRows("0,58, 0,59")),
       {{K::kUnusedItems, 8, "0"}},
       {" WARNING: 18 ITEMS AFTER THE LAST MEASURED VALUE OF T.DAT WERE NOT "
        "USED"}},
      // Comment lines before the count and empty lines at the end are the
      // file's own.
      {"a comment line before the count, empty lines at the end",
       dataFile("MAY TRIALS\r\n\r\n2, 0", nineRows("1, 2")) + "\r\n\r\n",
       {},
       {}},
      {"the example's layout", complete, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = read(c.contents);
    ASSERT_FALSE(r->stop);
    const std::vector<DataWarning>& got = r->warnings.list;
    ASSERT_EQ(c.warnings.size(), got.size());
    std::string errors;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(c.warnings[k].kind, got[k].kind) << k;
      EXPECT_EQ(c.warnings[k].line, got[k].line) << k;
      EXPECT_EQ(c.warnings[k].item, got[k].item) << k;
      EXPECT_EQ("T.DAT", got[k].file);
      errors += "l9static: T.DAT line " + std::to_string(c.warnings[k].line) +
                ": " + got[k].text + "\n";
    }
    EXPECT_EQ(errors, r->console.errors());
    // The warning lines stand after the last experiment's line, before
    // the range of the values; the reports do not show them.
    const std::vector<std::string> lines = r->consoleLines();
    const auto range = std::find_if(
        lines.begin(), lines.end(),
        [](const std::string& line) { return line.rfind(" YMAX", 0) == 0; });
    ASSERT_NE(lines.end(), range);
    const std::vector<std::string> before(
        range - static_cast<long>(c.consoleLines.size()), range);
    EXPECT_EQ(c.consoleLines, before);
    EXPECT_EQ("EXPT NO. =  9 ",
              *(range - static_cast<long>(c.consoleLines.size()) - 1));
    EXPECT_EQ(" ", r->out.lines(7).back());

    // The scan of a batch run finds the same before anything is written.
    MemoryFileSystem files;
    files.put("T.DAT", c.contents);
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading("T.DAT", reason);
    ItemReader reader(*file, "T.DAT");
    const std::vector<DataWarning> scanned = scanDataWarnings(reader, "T.DAT");
    ASSERT_EQ(got.size(), scanned.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].kind, scanned[k].kind);
      EXPECT_EQ(got[k].line, scanned[k].line);
      EXPECT_EQ(got[k].item, scanned[k].item);
      EXPECT_EQ(got[k].text, scanned[k].text);
    }
  }
}

// The texts of the error stream, for a person who must mend the file.
TEST_F(DataFileTest, WarningTextsSayWhatWasRead) {
  std::vector<std::string> numbered;
  for (int k = 1; k <= 9; ++k) numbered.push_back(std::to_string(k) + ", 1, 2");
  auto r = read(dataFile("2, 0", numbered));
  EXPECT_EQ(
      "l9static: T.DAT line 10: 9 items after the last measured value were "
      "not used, from '7' on\n"
      "l9static: T.DAT line 4: the file looks as if each run begins with its "
      "run number: the 9 lines of values hold 3 items each, the first of them "
      "1 to 9, and the run numbers were read as measured values; give each "
      "run's line its 2 measured values only\n",
      r->console.errors());
  std::vector<std::string> rows = nineRows("1, 2");
  rows[0] = "N/A, 2.09abc";
  rows[1] = "1,";  // two items, as "1, 2" is
  r = read(dataFile("2, 0", rows) + "END\r\n");
  EXPECT_EQ(
      "l9static: T.DAT line 4: 'N/A' is not a number and was read as a "
      "measured value of 0\n"
      "l9static: T.DAT line 4: '2.09abc' was read as a measured value of the "
      "number it begins with\n"
      "l9static: T.DAT line 5: an empty item after a comma was read as a "
      "measured value of 0\n"
      "l9static: T.DAT line 13: 1 item after the last measured value was not "
      "used, from 'END' on\n",
      r->console.errors());
}

// A file whose reading stops says so by its stop; the scan says nothing.
TEST_F(DataFileTest, NoWarningsFromAScanOfAFileThatStopsTheRun) {
  for (const std::string& contents :
       {dataFile("12, 0", nineRows("N/A")),
        dataFile("2, 0", {"", "1, 2"}),
        dataFile("2, 0", {"", "1.5E+40, 2"}) + dataFile("", nineRows("1, 2"))}) {
    MemoryFileSystem files;
    files.put("T.DAT", contents);
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading("T.DAT", reason);
    ItemReader reader(*file, "T.DAT");
    EXPECT_TRUE(scanDataWarnings(reader, "T.DAT").empty()) << contents;
  }
}

// The reading itself writes nothing: it keeps the values and how far it
// got, for the echo and the tables to be written up to there.
TEST_F(DataFileTest, TheReadingRecordsHowFarItGot) {
  const struct {
    const char* what;
    std::string file;
    bool idealRead;
    int experiments;
    int lastValues;
    std::vector<std::string> stopLines;  // empty: no stop
  } cases[] = {
      {"every value", dataFile("2, 10", nineRows("11, 12")), true, 9, 2, {}},
      {"a file that ends in run 7",
       dataFile("2, 10", std::vector<std::string>(6, "11, 12")) + "13\r\n",
       true, 7, 1, {"Input past end of file"}},
      {"a value too large in run 3",
       dataFile("2, 10", {"11, 12", "11, 12", "11, 1E39", "11, 12"}), true, 3,
       1,
       {"  MEASURED VALUE FOR EXPT # 3 , OBSERVATION # 2 IS TOO LARGE FOR "
        "THIS PROGRAM",
        kCorrect}},
      {"an ideal value too large", dataFile("2, 1E39", nineRows("1, 2")),
       false, 0, 0, {"  IDEAL VALUE IS TOO LARGE FOR THIS PROGRAM", kCorrect}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.put("T.DAT", c.file);
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading("T.DAT", reason);
    ItemReader reader(*file, "T.DAT");
    RunOptions options;
    options.datFileName = "T.DAT";
    MeasuredData data;
    readDataHeader(reader, data);
    const MeasurementsRead read = readMeasurements(reader, options, data);
    EXPECT_TRUE(read.countRead);
    EXPECT_EQ(c.idealRead, read.idealRead);
    EXPECT_EQ(c.experiments, read.experiments);
    EXPECT_EQ(c.lastValues, read.lastValues);
    if (c.stopLines.empty()) {
      EXPECT_FALSE(read.stop);
      continue;
    }
    ASSERT_TRUE(read.stop);
    EXPECT_EQ(c.stopLines, read.stop->lines);
    EXPECT_TRUE(read.warnings.empty());
    // The values read before the stop are kept.
    if (c.experiments > 0) {
      EXPECT_EQ(11.0f, data.measured[1][1]);
    }
  }
}

}  // namespace

// A data file that never ends after its values (a pipe, a device): the
// items left over are counted up to a bound, and the warning says that the
// rest was not read, so that the run goes on instead of reading forever.
TEST(DataWarnings, AnEndlessStreamAfterTheValuesIsReadNoFurther) {
  class EndlessSource : public ItemSource {
   public:
    std::string readText() override {
      ++line_;
      ++texts_;
      return texts_ == 1 ? "RESPONSE" : texts_ == 2 ? "UNITS" : "0";
    }
    float readNumber() override {
      ++line_;
      ++numbers_;
      return numbers_ == 1 ? 1.0f : numbers_ == 2 ? 0.0f : 1.5f;
    }
    long lineNumber() const override { return line_; }
    bool atEnd() override { return false; }

   private:
    long line_ = 0;
    long texts_ = 0;
    long numbers_ = 0;
  };
  EndlessSource source;
  const std::vector<DataWarning> warnings = scanDataWarnings(source, "T.DAT");
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ(DataWarningKind::kUnusedItems, warnings[0].kind);
  EXPECT_EQ(4194304, warnings[0].count);
  EXPECT_EQ("more than 4194304 items after the last measured value were not "
            "used, from '0' on; the rest of the file was not read",
            warnings[0].text);
}
