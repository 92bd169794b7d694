// Runs the built program from the command line, as a script or a CI job
// runs it: in a folder of its own holding the shipped examples, with the
// clock frozen, and looks at what it leaves on the real file system and on
// its output streams.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/sn_types.h"
#include "driver/command_line.h"
#include "support/spreadsheet_files.h"
#include "support/test_files.h"

namespace {

// The program built beside the tests, unless L9STATIC_WHOLE_RUN_PROGRAM
// names another, started by L9STATIC_WHOLE_RUN_LAUNCHER when that is set
// (scripts/test-windows runs these with "wine" and l9static.exe).
const std::string kProgram =
    fromEnvironment("L9STATIC_WHOLE_RUN_PROGRAM", L9STATIC_PROGRAM);
const std::string kLauncher =
    fromEnvironment("L9STATIC_WHOLE_RUN_LAUNCHER", "");

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A folder of its own under /tmp with a copy of the examples, removed at the
// end.
class Folder : public TempFolder {
 public:
  Folder() : TempFolder("batch") {
    // Only the experiments' inputs: the README's run leaves the example's
    // reports and results beside them.
    for (const std::string& name : exampleInputs())
      put(name, readFile(examplesFolder() + "/" + name));
  }
  void makeFolder(const std::string& name) const {
    ASSERT_EQ(0, mkdir(at(name).c_str(), 0755)) << name;
  }

  // Runs the program here with `arguments`, the answers (if any) on its
  // standard input, else an empty input.
  // Standard output goes to `output` when one is named.
  Outcome run(const std::vector<std::string>& arguments,
              const std::string& answers = "",
              const std::string& output = "") const {
    const std::string in = at(".stdin"),
                      out = output.empty() ? at(".stdout") : output,
                      err = at(".stderr");
    std::ofstream(in, std::ios::binary) << answers;
    std::vector<std::string> words = {kProgram};
    if (!kLauncher.empty()) words.insert(words.begin(), kLauncher);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Outcome outcome;
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(path().c_str()) != 0) _exit(127);
      const int input = open(in.c_str(), O_RDONLY);
      const int toOutput =
          open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(input, 0);
      dup2(toOutput, 1);
      dup2(error, 2);
      setenv("SOURCE_DATE_EPOCH", "866383530", 1);
      setenv("TZ", "UTC", 1);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = output.empty() ? readFile(out) : "";
    outcome.err = readFile(err);
    unlink(in.c_str());
    if (output.empty()) unlink(out.c_str());
    unlink(err.c_str());
    return outcome;
  }
};

std::vector<std::string> reportNames(const std::string& base) {
  std::vector<std::string> names;
  for (int n = 1; n <= 9; ++n)
    names.push_back(base + std::to_string(n) + ".OUT");
  names.push_back("USERNAME.OUT");
  return names;
}

// The report files and the two results files.
std::vector<std::string> writtenNames(const std::string& base) {
  std::vector<std::string> names = reportNames(base);
  names.push_back(base + ".JSON");
  names.push_back(base + ".HTML");
  return names;
}

// The same choices once as dialogue answers, once as options: the report
// files, the results files and the picture, where there is one, agree byte
// for byte, and so does the exit status.
TEST(BatchRun, ReportsEqualThoseOfTheDialogue) {
  const struct {
    const char* what;
    const char* answers;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> files;
  } cases[] = {
      {"the example with the plot and two passes",
       "no\n1\n\n\n1\n\n2,2,2,2\n2,1,1,2\n1,1,1,1\n0,0,0,0\n",
       {"--plot", "--nominal", "2,2,2,2", "--evaluate", "2,1,1,2",
        "--evaluate", "1,1,1,1", "SPLD4"},
       0,
       [] {
         std::vector<std::string> names = writtenNames("SPLD4");
         names.push_back("SPLD4PLOT.SVG");
         return names;
       }()},
      {"paint: all factorial combinations, nominal-the-best, the optimum",
       "no\n\nPAINT.PAR\nYES\n\n3\n2,2,2,2\n1,2,3,1\n0,0,0,0\n",
       {"--noise-plan", "factorial", "--sn", "nominal", "--nominal",
        "2,2,2,2", "--evaluate", "1,2,3,1", "PAINT.PAR"},
       0, writtenNames("PAINT")},
      // The settings-answer rules: an empty item is 0, one comma may end
      // the list; "optimum" stands for the levels of Table 4.9.
      // A1 B0 C3 D0 is the optimum of Table 4.9 of this run.
      {"paint with levels in other forms",
       "no\n\nPAINT.PAR\n\n\n3\n2,0,2,2\n1,2,3,0\n1,0,3,0\n0,0,0,0\n",
       {"--sn", "3", "--nominal", "2,,2,2", "--evaluate", "1,2,3,",
        "--evaluate", "optimum", "PAINT"},
       0, writtenNames("PAINT")},
      // --nominal alone ends the settings where the dialogue ends at zeros
      // for the optimum; without it there are no passes at all, and the
      // report files are the same.
      {"nominal settings alone", "no\n\n\n\n1\n\n2,2,2,2\n0,0,0,0\n",
       {"--nominal", "2,2,2,2", "SPLD4"}, 0, writtenNames("SPLD4")},
      {"no settings", "no\n\n\n\n1\n\n2,2,2,2\n0,0,0,0\n", {"SPLD4"}, 0,
       reportNames("SPLD4")},
      // Smaller-the-better with the ideal value inside the measured range:
      // the data contradict it and the run stops after the data are read.
      {"paint stopped by the data", "no\n\nPAINT.PAR\n\n\n1\n\n",
       {"PAINT"}, 1, writtenNames("PAINT")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder dialogue, batch;
    const Outcome asked = dialogue.run({}, c.answers);
    const Outcome given = batch.run(c.arguments);
    EXPECT_EQ(c.status, asked.status) << asked.err;
    EXPECT_EQ(c.status, given.status) << given.err;
    for (const std::string& name : c.files) {
      ASSERT_TRUE(exists(dialogue.at(name))) << name;
      EXPECT_TRUE(dialogue.contents(name) == batch.contents(name)) << name;
    }
  }
}

// An operand with a letter beyond ASCII names that file (on Windows the
// command line is read in UTF-16 for it), and the reports take its name.
TEST(BatchRun, AnOperandWithAnAccentedLetter) {
  const std::string base = "PR\xC3\x9C" "F4";  // PRÜF4
  Folder dialogue, batch;
  for (const Folder* folder : {&dialogue, &batch}) {
    folder->put(base + ".PAR", readFile(examplesFolder() + "/SPLD4.PAR"));
    folder->put(base + ".DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
  }
  const Outcome asked =
      dialogue.run({}, "no\n\n" + base + "\n\n1\n\n2,2,2,2\n0,0,0,0\n");
  const Outcome given = batch.run({"--nominal", "2,2,2,2", base});
  EXPECT_EQ(0, asked.status) << asked.err;
  EXPECT_EQ(0, given.status) << given.err;
  for (const std::string& name : writtenNames(base)) {
    ASSERT_TRUE(exists(batch.at(name))) << name;
    EXPECT_TRUE(dialogue.contents(name) == batch.contents(name)) << name;
  }
}

// A stop's lines go to the error stream, each naming the parameter file;
// nothing of the dialogue reaches standard output.
TEST(BatchRun, AStopIsToldOnTheErrorStream) {
  Folder folder;
  const Outcome outcome = folder.run({"PAINT"});
  EXPECT_EQ(1, outcome.status);
  EXPECT_EQ("", outcome.out);
  EXPECT_EQ(
      "l9static: PAINT.PAR: WARNING -- DATA INCONSISTENT -- ABORTING\n"
      "l9static: PAINT.PAR: PROBABLY YOU HAVE GIVEN THE WRONG CHOICE OF S/N\n"
      "l9static: PAINT.PAR: YMAX =  49.8  , YMIN =  29.3\n",
      outcome.err);

  // A parameter file that the dialogue would refuse and ask for again is a
  // stop here: nobody is there to name another.
  folder.put("TWO.PAR",
             "TWO LEVELS SECOND\r\n3\r\nA, FIRST, 3, A1, A2, A3\r\n"
             "B, SECOND, 2, B1, B2\r\n");
  const Outcome refused = folder.run({"TWO"});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(
      "l9static: TWO.PAR: ERROR IN PARAMETER FILE!  PARAMETER    SECOND     "
      "SHOULD BE A 3-LEVEL FACTOR\n"
      "l9static: TWO.PAR: ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE "
      "FIRST FACTOR\n",
      refused.err);
  EXPECT_FALSE(exists(folder.at("TWO1.OUT")));
}

// Output that cannot be written (a full disk) is said once and fails the
// run; the reports are written all the same.
TEST(BatchRun, LostOutputFails) {
  Folder folder;
  const Outcome outcome = folder.run({"SPLD4"}, "", "/dev/full");
  EXPECT_EQ(2, outcome.status);
  EXPECT_EQ(
      "l9static: cannot write the console output: No space left on device\n",
      outcome.err);
  EXPECT_TRUE(exists(folder.at("SPLD49.OUT")));
}

// --data names another data file, read as given.
TEST(BatchRun, DataFileAsGiven) {
  Folder folder;
  folder.makeFolder("readings");
  folder.put("readings/june.txt", folder.contents("SPLD4.DAT"));
  const Outcome here = folder.run({"--quiet", "SPLD4"});
  const std::string reports = folder.contents("SPLD41.OUT");
  ASSERT_EQ(0, here.status);
  ASSERT_EQ(0, unlink(folder.at("SPLD4.DAT").c_str()));
  const Outcome given =
      folder.run({"--quiet", "--data", "readings/june.txt", "SPLD4"});
  EXPECT_EQ(0, given.status) << given.err;
  EXPECT_TRUE(reports == folder.contents("SPLD41.OUT"));
}

// The example as a spreadsheet's table, found beside the parameter file or
// given with --data, gives the data file's reports, picture and page; the
// JSON differs in the data file's name only.
TEST(BatchRun, ReadsTheRunsFromASpreadsheet) {
  const std::vector<std::string> arguments = {"--plot", "--nominal",
                                              "2,2,2,2"};
  Folder reference;
  std::vector<std::string> withOperand = arguments;
  withOperand.push_back("SPLD4");
  ASSERT_EQ(0, reference.run(withOperand).status);
  std::vector<std::string> names = reportNames("SPLD4");
  names.push_back("SPLD4PLOT.SVG");
  const auto expectReferenceFiles = [&](const Folder& folder,
                                        const std::string& dataFile) {
    for (const std::string& name : names)
      EXPECT_TRUE(reference.contents(name) == folder.contents(name)) << name;
    std::string json = reference.contents("SPLD4.JSON");
    const std::string field = "\"dataFile\": \"SPLD4.DAT\"";
    json.replace(json.find(field), field.size(),
                 "\"dataFile\": \"" + dataFile + "\"");
    EXPECT_EQ(json, folder.contents("SPLD4.JSON"));
  };

  Folder beside;
  ASSERT_EQ(0, unlink(beside.at("SPLD4.DAT").c_str()));
  beside.put("SPLD4.CSV", sheetText(kSpld4SheetLines));
  const Outcome found = beside.run(withOperand);
  EXPECT_EQ(0, found.status) << found.err;
  EXPECT_EQ("l9static: SPLD4.PAR: no SPLD4.DAT: the data are read from "
            "SPLD4.CSV",
            linesOf(found.err).at(0));
  expectReferenceFiles(beside, "SPLD4.CSV");

  Folder given;
  given.put("june.csv",
            "\xEF\xBB\xBF" +
                sheetText(semicolonSheet(kSpld4SheetLines), "\r\n"));
  std::vector<std::string> withData = {"--data", "june.csv"};
  withData.insert(withData.end(), withOperand.begin(), withOperand.end());
  const Outcome read = given.run(withData);
  EXPECT_EQ(0, read.status) << read.err;
  expectReferenceFiles(given, "june.csv");

  // Both beside the parameter file: the data file is read.
  Folder both;
  both.put("SPLD4.CSV", "not read");
  const Outcome either = both.run(withOperand);
  EXPECT_EQ(0, either.status) << either.err;
  EXPECT_EQ("l9static: SPLD4.PAR: SPLD4.CSV was not read: SPLD4.DAT is the "
            "data file (--data SPLD4.CSV reads the table)",
            linesOf(either.err).at(0));
  expectReferenceFiles(both, "SPLD4.DAT");

  // A factor C cell that is not the L9's level: no report is written.
  Folder wrong;
  std::vector<std::string> lines = kSpld4SheetLines;
  lines[12] = "4,680 C,2 M/S,260 C,A380,1.03,1.17,1.15,1.15";
  wrong.put("wrong.csv", sheetText(lines));
  withData[1] = "wrong.csv";
  const Outcome stopped = wrong.run(withData);
  EXPECT_EQ(2, stopped.status);
  EXPECT_EQ("l9static: wrong.csv: row 13 (run 4), column D (factor C): "
            "'260 C' is not the level of C in run 4, which the L9 sets to "
            "level 2 (220 C)",
            linesOf(stopped.err).at(0));
  for (int n = 1; n <= 9; ++n)
    EXPECT_FALSE(exists(wrong.at("SPLD4" + std::to_string(n) + ".OUT"))) << n;
}

// The run sheet: nine runs with their levels and the empty observation
// columns asked for, beside the parameter file; never overwritten.
TEST(BatchRun, WritesTheRunSheet) {
  Folder folder;
  const Outcome written = folder.run({"--csv-template", "4", "SPLD4"});
  EXPECT_EQ(0, written.status) << written.err;
  EXPECT_EQ("l9static: SPLD4.CSV written: the run sheet of SPLD4.PAR, 9 runs "
            "with 4 observation columns to fill in\n",
            written.err);
  const std::string sheet = folder.contents("SPLD4.CSV");
  const std::vector<std::string> rows = linesOf(sheet);
  ASSERT_EQ(14u, rows.size());
  EXPECT_EQ("Run,A MELT TEMPE,B INJECTION,C DIE TEMPER,D ALLOY,1,2,3,4\r",
            rows[4]);
  EXPECT_EQ("9,700 C,4 M/S,220 C,A380,,,,\r", rows[13]);

  const Outcome again = folder.run({"--csv-template", "2", "SPLD4"});
  EXPECT_EQ(2, again.status);
  EXPECT_EQ("l9static: SPLD4.CSV is there already: it is not overwritten\n",
            again.err);
  EXPECT_TRUE(sheet == folder.contents("SPLD4.CSV"));

  // With noise conditions the columns come in their multiples.
  const Outcome uneven = folder.run(
      {"--csv-template", "6", "--csv-delimiter", ";", "PAINT"});
  EXPECT_EQ(2, uneven.status);
  EXPECT_EQ("l9static: PAINT.PAR: --csv-template 6: the 4 noise conditions "
            "take a multiple of 4 observation columns (their repetitions in "
            "turn)\n",
            uneven.err);
  EXPECT_FALSE(exists(folder.at("PAINT.CSV")));
  EXPECT_EQ(0, folder.run({"--csv-template", "8", "--csv-delimiter", ";",
                           "--noise-plan", "factorial", "PAINT"})
                   .status);
  EXPECT_NE(std::string::npos,
            folder.contents("PAINT.CSV").find(";N4 rep 2\r\n1;200 MM;"));

  // A file without the choice says so, as a batch run does.
  ASSERT_EQ(0, unlink(folder.at("SPLD4.CSV").c_str()));
  const Outcome ignored =
      folder.run({"--csv-template", "4", "--noise-plan", "factorial", "SPLD4"});
  EXPECT_EQ(0, ignored.status);
  EXPECT_EQ("l9static: SPLD4.PAR: --noise-plan is ignored: the file offers no "
            "choice of noise plan\n"
            "l9static: SPLD4.CSV written: the run sheet of SPLD4.PAR, 9 runs "
            "with 4 observation columns to fill in\n",
            ignored.err);
}

// The example with each run's line begun by its run number, as a
// spreadsheet saves it: the dialogue reads it without a stop, but the
// values it gives are not the experiment's. A batch run says why and stops
// before it opens a report; --accept-data-warnings runs it as read.
TEST(BatchRun, DataWarningsStopTheExperimentBeforeItsReports) {
  Folder folder;
  ASSERT_EQ(0, folder.run({"--quiet", "SPLD4"}).status);
  const std::string earlier = folder.contents("SPLD44.OUT");
  const std::vector<std::string> rows = linesOf(folder.contents("SPLD4.DAT"));
  std::string numbered;
  for (size_t k = 0; k < rows.size(); ++k)
    numbered += (k < 3 ? "" : std::to_string(k - 2) + ", ") + rows[k] + "\n";
  folder.put("SPLD4.DAT", numbered);

  const Outcome stopped = folder.run({"SPLD4"});
  EXPECT_EQ(1, stopped.status);
  EXPECT_EQ("", stopped.out);
  const std::string warnings =
      "l9static: SPLD4.DAT line 11: 9 items after the last measured value "
      "were not used, from '2.41' on\n"
      "l9static: SPLD4.DAT line 4: the file looks as if each run begins with "
      "its run number: the 9 lines of values hold 5 items each, the first of "
      "them 1 to 9, and the run numbers were read as measured values; give "
      "each run's line its 4 measured values only\n";
  EXPECT_EQ(warnings +
                "l9static: SPLD4.PAR: SPLD4.DAT has warnings: its values may "
                "not be what it means, so the experiment was not run "
                "(--accept-data-warnings runs it as read)\n",
            stopped.err);
  // The reports of the earlier run are left as they were.
  EXPECT_TRUE(earlier == folder.contents("SPLD44.OUT"));
  const nlohmann::json doc =
      nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  EXPECT_EQ("stopped", doc["status"]);
  EXPECT_EQ(1, doc["exitStatus"]);
  EXPECT_EQ("data warnings", doc["stop"]["kind"]);
  EXPECT_EQ(nlohmann::json::array({"USERNAME.OUT"}), doc["run"]["reportFiles"]);
  ASSERT_EQ(2u, doc["warnings"].size());
  EXPECT_EQ("unused items", doc["warnings"][0]["kind"]);
  EXPECT_EQ(11, doc["warnings"][0]["line"]);
  EXPECT_EQ("2.41", doc["warnings"][0]["item"]);
  EXPECT_EQ("run numbers", doc["warnings"][1]["kind"]);
  EXPECT_EQ("SPLD4.DAT", doc["warnings"][1]["file"]);
  EXPECT_EQ(4, doc["warnings"][1]["line"]);
  EXPECT_EQ("1", doc["warnings"][1]["item"]);
  const std::string page = folder.contents("SPLD4.HTML");
  EXPECT_NE(std::string::npos, page.find("<div class=\"warnings\""));
  EXPECT_NE(std::string::npos,
            page.find("SPLD4.DAT line 4: the file looks as if each run begins "
                      "with its run number"));

  // The lock was let go: the next run takes it. Read as the dialogue reads
  // it, the file gives other S/N ratios, a poor additivity and another
  // optimum than the example's.
  const Outcome accepted = folder.run({"--accept-data-warnings", "SPLD4"});
  EXPECT_EQ(0, accepted.status);
  EXPECT_EQ(warnings, accepted.err);
  const std::vector<std::string> summary = linesOf(accepted.out);
  ASSERT_GE(summary.size(), 6u);
  EXPECT_EQ(
      "  Warnings    SPLD4.DAT line 11: 9 items after the last measured value "
      "were not used, from '2.41' on",
      summary[2]);
  EXPECT_EQ(0u, summary[3].find("              SPLD4.DAT line 4: the file "
                                "looks as if each run begins with its run "
                                "number"));
  EXPECT_EQ(0u, summary[5].find("       -5.58   -4.95   -7.59"));
  EXPECT_NE(std::string::npos, accepted.out.find("  Additivity  poor: "));
  EXPECT_NE(std::string::npos, accepted.out.find(" 20.0 % "));
  EXPECT_NE(std::string::npos, accepted.out.find("  Optimum     A1 B2 C3 D0"));
  EXPECT_FALSE(earlier == folder.contents("SPLD44.OUT"));
  const nlohmann::json ran =
      nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  EXPECT_EQ("completed", ran["status"]);
  EXPECT_EQ(2u, ran["warnings"].size());
}

// What a person reads: the values of the reports, the response table with
// Delta and Rank worked out by hand from Table 4.9 of the example, the
// verdict, the optimum and the passes.
TEST(BatchRun, SummaryOfTheExample) {
  Folder folder;
  const Outcome outcome = folder.run(
      {"--nominal", "2,2,2,2", "--evaluate", "optimum", "SPLD4.PAR"});
  ASSERT_EQ(0, outcome.status) << outcome.err;
  EXPECT_EQ("", outcome.err);
  const std::vector<std::string> want = {
      "SPLD4.PAR: DIE CASTING TRIAL - GEARBOX COVER POROSITY",
      "  S/N type    1 smaller-the-better",
      "  S/N ratios  dB, experiments 1 to 9",
      "       -6.48   -3.50   -9.38   -1.03   -3.44   -7.38   -2.37   -7.44"
      "   -7.09",
      "  Response    mean S/N ratio (dB) of each level",
      "    factor          level 1  level 2  level 3    Delta  Rank",
      // B: -3.30 - -7.95 = 4.65, the largest Delta; C: 3.22; A: 2.51.
      "    A MELT TEMPE      -6.46    -3.95    -5.64     2.51     3",
      "    B INJECTION       -3.30    -4.80    -7.95     4.65     1",
      "    C DIE TEMPER      -7.10    -3.88    -5.07     3.22     2",
      // The alloy's third level is its first again (a dummy level).
      "    D ALLOY           -5.81    -4.42    -5.81     1.39     4  pooled",
      "  Additivity  excellent: the error mean square is 0.2 % of the "
      "factors' sum of squares",
      // -.4316673 plus and minus 2.883.
      "  Optimum     A2 B1 C2 D0, predicted S/N -0.43 dB, band -3.32 to 2.45"
      " dB",
      "  Nominal     A2 B2 C2 D2, predicted S/N -1.93 dB",
      "  Evaluated   A2 B1 C2 D0, predicted S/N -0.43 dB, +1.50 dB against"
      " nominal",
      "  Files       SPLD41.OUT to SPLD49.OUT, USERNAME.OUT, SPLD4.JSON, "
      "SPLD4.HTML",
  };
  EXPECT_EQ(want, linesOf(outcome.out));
  // The same numbers as the report files.
  EXPECT_NE(std::string::npos,
            folder.contents("SPLD49.OUT").find("OPTIMUM S/N RATIO =-.4316673"));
}

// Confirmation runs of the example's optimum (fe = 2, Ve = 2.0229537,
// neff = 9/7, F(0.05; 1, 2) = 18.5128): four runs near the predicted
// -0.43 dB confirm it; run 3's observations once (-9.38 dB) do not.
TEST(BatchRun, ConfirmationRunsOfTheExample) {
  Folder folder;
  folder.put("GOOD.TXT",
             "1.05, 1.04, 1.06, 1.05\n"
             "\n"
             "1.04 1.05 1.05 1.06\r\n"
             "1.05\t1.05\t1.04\t1.06\n"
             "1.06,1.04,1.05,1.05\n");
  folder.put("RUN3.TXT", "3.03, 2.91, 2.93, 2.90\n");
  auto confirmLine = [](const Outcome& outcome) {
    for (const std::string& line : linesOf(outcome.out))
      if (line.compare(0, 13, "  Confirm run") == 0) return line;
    return std::string();
  };

  Outcome outcome = folder.run({"--confirm", "GOOD.TXT", "SPLD4"});
  EXPECT_EQ(0, outcome.status) << outcome.err;
  // sqrt(18.5128 x 2.0229537 x (7/9 + 1/4)) = 6.204 about -0.4317.
  EXPECT_EQ(
      "  Confirm run A2 B1 C2 D0, 4 runs, average S/N -0.42 dB; predicted "
      "-0.43 dB, interval -6.64 to 5.77 dB (half-width 6.204), band -3.32 to "
      "2.45 dB: confirmed",
      confirmLine(outcome));
  nlohmann::json json = nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  EXPECT_EQ(0, json["exitStatus"]);
  const nlohmann::json& c = json["confirmation"];
  EXPECT_EQ("confirmed", c["verdict"]);
  EXPECT_EQ(4u, c["runs"].size());
  EXPECT_EQ(3, c["runs"][1]["line"]);
  EXPECT_NEAR(9.0 / 7, c["effectiveReplications"].get<double>(), 1e-6);
  EXPECT_NEAR(6.204, c["interval"]["halfWidth"].get<double>(), 5e-4);
  EXPECT_NEAR(-6.636, c["interval"]["low"].get<double>(), 1e-3);
  EXPECT_NEAR(5.772, c["interval"]["high"].get<double>(), 1e-3);
  // The band of the reports beside it: OPTSN plus and minus PREDERR.
  EXPECT_EQ(json["optimum"]["band"][0], c["band"]["low"]);

  outcome = folder.run({"--confirm", "RUN3.TXT", "SPLD4"});
  EXPECT_EQ(3, outcome.status) << outcome.err;
  // sqrt(18.5128 x 2.0229537 x (7/9 + 1)) = 8.160.
  EXPECT_EQ(
      "  Confirm run A2 B1 C2 D0, 1 run, average S/N -9.38 dB; predicted "
      "-0.43 dB, interval -8.59 to 7.73 dB (half-width 8.160), band -3.32 to "
      "2.45 dB: not confirmed",
      confirmLine(outcome));
  json = nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  EXPECT_EQ("completed", json["status"]);
  EXPECT_EQ(3, json["exitStatus"]);
  EXPECT_EQ("not confirmed", json["confirmation"]["verdict"]);
  // A failure outweighs it: the summary that cannot be written gives 2.
  EXPECT_EQ(2, folder.run({"--confirm", "RUN3.TXT", "SPLD4"}, "", "/dev/full")
                   .status);

  // The results files with a confirmation and a loss: the JSON as its
  // schema says, the page well-formed XML.
  outcome = folder.run({"--confirm", "RUN3.TXT", "--loss", "10,1", "SPLD4"});
  EXPECT_EQ(3, outcome.status) << outcome.err;
  const std::string validate = "python3 '" +
                               std::string(L9STATIC_RESULTS_VALIDATOR) +
                               "' '" + L9STATIC_RESULTS_SCHEMA + "' '" +
                               folder.at("SPLD4.JSON") + "'";
  const int schema = system(validate.c_str());
  if (WIFEXITED(schema) && WEXITSTATUS(schema) != 3 &&
      WEXITSTATUS(schema) != 127) {
    EXPECT_EQ(0, WEXITSTATUS(schema)) << "see the lines above";
  }
  if (system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(0, system(("xmllint --noout '" + folder.at("SPLD4.HTML") + "'")
                            .c_str()));
  }

  // At other settings: A1 alone, neff 3, its own prediction.
  outcome = folder.run(
      {"--confirm", "RUN3.TXT", "--confirm-at", "1,0,0,0", "SPLD4"});
  EXPECT_EQ(0, outcome.status) << outcome.err;
  json = nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  EXPECT_EQ(false, json["confirmation"]["atOptimum"]);
  EXPECT_EQ("A1 B0 C0 D0", json["confirmation"]["text"]);
  EXPECT_NEAR(3, json["confirmation"]["effectiveReplications"].get<double>(),
              1e-6);
}

// Four factors with strong, additive effects (S/N ratios of 0 less
// 0, 2, 4.5; 0, 3, 6; 0, 2.5, 5 and 0, 3.5, 7.5 dB): none is pooled, the
// error keeps no degree of freedom, and confirmation runs cannot be judged.
TEST(BatchRun, ConfirmationWithoutErrorDegreesOfFreedom) {
  Folder folder;
  folder.put("FOUR.PAR",
             "FOUR STRONG FACTORS\n4\nA, SPEED, 3, LOW, MID, HIGH\n"
             "B, FEED, 3, LOW, MID, HIGH\nC, DEPTH, 3, LOW, MID, HIGH\n"
             "D, TOOL, 3, T1, T2, T3\n0\n");
  folder.put("FOUR.DAT",
             "WEAR\nMM\n1, 0\n1.0000\n2.8184\n8.4140\n3.9811\n3.1623\n"
             "3.7584\n4.4668\n5.6234\n4.4668\n");
  folder.put("ONE.TXT", "2\n");
  const Outcome outcome = folder.run({"--confirm", "ONE.TXT", "FOUR"});
  EXPECT_EQ(0, outcome.status) << outcome.err;
  // -20 log10 2 = -6.02 dB.
  EXPECT_NE(std::string::npos,
            outcome.out.find(
                "  Confirm run A1 B1 C1 D1, 1 run, average S/N -6.02 dB; "
                "predicted -0.01 dB: cannot be judged: the error has no "
                "degrees of freedom"))
      << outcome.out;
  const nlohmann::json json =
      nlohmann::json::parse(folder.contents("FOUR.JSON"));
  const nlohmann::json& c = json["confirmation"];
  EXPECT_EQ("cannot be judged", c["verdict"]);
  EXPECT_EQ(0, c["errorDegreesOfFreedom"]);
  EXPECT_TRUE(c["interval"].is_null());
  EXPECT_TRUE(c["band"].is_null());
  EXPECT_TRUE(c["fQuantile"].is_null());
  EXPECT_TRUE(c["reason"].is_string());
}

// A confirmation file that cannot be used fails the experiment (exit 2)
// with one line naming the file, the line and the item.
TEST(BatchRun, AFaultyConfirmationFileFails) {
  const struct {
    const char* contents;  // nullptr: no such file
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {"1.05, 1.04, 1.06, 1.05\n1.05, N/A, 1.06, 1.05\n", {},
       "C.TXT: line 2: item 2, 'N/A', is not a number"},
      {"1.05, 1.04, 1.06\n", {},
       "C.TXT: line 1: 3 observations, expected 4 observations (as many as "
       "each run of the experiment has)"},
      {"\n\n", {}, "C.TXT: no confirmation run: the file holds no line of "
                   "observations"},
      // Smaller-the-better: every value at the ideal value 0.
      {"1, 1, 1, 1\n0, 0, 0, 0\n", {},
       "C.TXT: line 2: the S/N ratio of this confirmation run is undefined: "
       "its mean square is 0 (every observation equals the ideal value): the "
       "logarithm of zero"},
      {"1, 1, 1, 1\n", {"--sn", "nominal"},
       "C.TXT: line 1: the S/N ratio of this confirmation run is undefined: "
       "its variance is 0 (all its observations are equal): a division by "
       "zero"},
      {"1, 1, 1, 1\n", {"--confirm-at", "1,1,1"},
       "SPLD4.PAR: --confirm-at '1,1,1': expected 4 levels, one for each "
       "factor of the file"},
      {nullptr, {}, "cannot open C.TXT: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Folder folder;
    if (c.contents != nullptr) folder.put("C.TXT", c.contents);
    std::vector<std::string> arguments = {"--confirm", "C.TXT"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("SPLD4");
    const Outcome outcome = folder.run(arguments);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("", outcome.out);
    EXPECT_NE(std::string::npos,
              outcome.err.find("l9static: " + std::string(c.message) + "\n"))
        << outcome.err;
  }
}

// The loss in money of the example, --loss 10,1: k = 10, the optimum's
// 10 x 10^(0.0432) = 11.05 per part against the nominal's 15.60.
TEST(BatchRun, LossOfTheExample) {
  Folder folder;
  const Outcome outcome =
      folder.run({"--nominal", "2,2,2,2", "--evaluate", "2,1,1,2", "--loss",
                  "10,1", "SPLD4"});
  ASSERT_EQ(0, outcome.status) << outcome.err;
  const std::vector<std::string> lines = linesOf(outcome.out);
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("  Optimum     A2 B1 C2 D0, predicted S/N -0.43 dB, band "
                  "-3.32 to 2.45 dB, loss 11.05 per part (saving 4.56, ratio "
                  "0.708)"))
      << outcome.out;
  EXPECT_TRUE(has("  Nominal     A2 B2 C2 D2, predicted S/N -1.93 dB, loss "
                  "15.60 per part"));
  // -3.6517 dB: 10 x 10^0.36517 = 23.18, 1.486 times the nominal's 15.60.
  EXPECT_TRUE(has("  Evaluated   A2 B1 C1 D2, predicted S/N -3.65 dB, -1.72 dB "
                  "against nominal, loss 23.18 per part (saving -7.58, ratio "
                  "1.486)"))
      << outcome.out;
  const nlohmann::json json =
      nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  EXPECT_NEAR(11.05, json["loss"]["optimum"]["perPart"].get<double>(), 0.005);
  EXPECT_NEAR(15.60, json["loss"]["settings"][0]["perPart"].get<double>(),
              0.005);
  EXPECT_NEAR(0.708, json["loss"]["optimum"]["ratio"].get<double>(), 5e-4);
}

// A larger-the-better loss computed again in R from the raw data: the S/N
// ratio of each run, -10 log10 of the mean of 1 / y^2; the level averages
// cut to two decimals as the reports cut them (the alloy's levels 1 and 3
// then merged into their mean), the overall mean of those averages; the
// additive model at each pass without the pooled factors; k = COST x
// LIMIT^2 and the loss k x 10^(-S/N / 10). The program's single precision
// and R's double agree to a relative 1e-4.
TEST(BatchRun, LargerTheBetterLossAgreesWithR) {
  if (system("command -v Rscript >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R (Rscript) is not installed";
  Folder folder;
  const Outcome outcome =
      folder.run({"--sn", "larger", "--nominal", "2,2,2,2", "--evaluate",
                  "1,3,1,1", "--evaluate", "3,2,2,1", "--loss", "100,1.2",
                  "SPLD4"});
  ASSERT_EQ(0, outcome.status) << outcome.err;
  const nlohmann::json json =
      nlohmann::json::parse(folder.contents("SPLD4.JSON"));
  std::string pooled;
  for (const nlohmann::json& factor : json["experiment"]["factors"])
    pooled += factor["pooled"].get<bool>() ? "TRUE," : "FALSE,";
  pooled.pop_back();
  folder.put("loss.R",
             "y <- as.matrix(read.csv('SPLD4.DAT', header = FALSE, skip = 3))\n"
             "sn <- -10 * log10(rowMeans(1 / y^2))\n"
             "L9 <- cbind(c(1,1,1,2,2,2,3,3,3), c(1,2,3,1,2,3,1,2,3),\n"
             "            c(1,2,3,2,3,1,3,1,2), c(1,2,3,3,1,2,2,3,1))\n"
             "M <- outer(1:4, 1:3, Vectorize(function(f, l)\n"
             "  floor(mean(sn[L9[, f] == l]) * 100) / 100))\n"
             "M[4, c(1, 3)] <- mean(M[4, c(1, 3)])  # A380, ADC12, A380\n"
             "pooled <- c(" + pooled + ")\n"
             "m <- mean(M)\n"
             "predict <- function(levels) {\n"
             "  p <- m\n"
             "  for (f in 1:4)\n"
             "    if (levels[f] != 0 && !pooled[f]) p <- p + M[f, levels[f]] - m\n"
             "  p\n"
             "}\n"
             "k <- 100 * 1.2^2\n"
             "for (levels in list(c(2,2,2,2), c(1,3,1,1), c(3,2,2,1)))\n"
             "  cat(sprintf('%.10g\\n', k * 10^(-predict(levels) / 10)))\n");
  ASSERT_EQ(0, system(("cd '" + folder.path() +
                       "' && Rscript loss.R > loss.txt 2> loss.err")
                          .c_str()))
      << folder.contents("loss.err");
  std::istringstream r(folder.contents("loss.txt"));
  const nlohmann::json& passes = json["loss"]["settings"];
  ASSERT_EQ(3u, passes.size());
  double nominal = 0;
  for (size_t p = 0; p < 3; ++p) {
    double want = 0;
    ASSERT_TRUE(r >> want) << folder.contents("loss.txt");
    if (p == 0) nominal = want;
    const double got = passes[p]["perPart"].get<double>();
    EXPECT_NEAR(want, got, 1e-4 * want) << "pass " << p;
    EXPECT_NEAR(nominal - want, passes[p]["saving"].get<double>(),
                1e-4 * nominal) << "pass " << p;
  }
  EXPECT_FLOAT_EQ(144, json["loss"]["k"].get<float>());
}

// Four three-level factors, none weak enough to pool: the error has no
// degrees of freedom, so the summary gives neither a verdict nor a band.
TEST(BatchRun, SummaryWithoutErrorDegreesOfFreedom) {
  Folder folder;
  folder.put("SAT.PAR",
             "SATURATED\r\n4\r\nA, MELT, 3, 1, 2, 3\r\n"
             "B, SPEED, 3, 1, 2, 3\r\nC, DIE, 3, 1, 2, 3\r\n"
             "D, ALLOY, 3, 1, 2, 3\r\n0\r\n");
  folder.put("SAT.DAT",
             "GAP\r\nMM\r\n2, 0\r\n2.5119, 2.5621\r\n3.1623, 3.2255\r\n"
             "3.1623, 3.2255\r\n3.5481, 3.6191\r\n3.9811, 4.0607\r\n"
             "3.5481, 3.6191\r\n3.9811, 4.0607\r\n7.9433, 8.1021\r\n"
             "3.1623, 3.2255\r\n");
  const Outcome outcome = folder.run({"SAT"});
  ASSERT_EQ(0, outcome.status) << outcome.err;
  const std::vector<std::string> lines = linesOf(outcome.out);
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(),
                      "  Additivity  not estimable: the error has no degrees "
                      "of freedom"));
  // The best level of each factor; B1 and B3 are equal, and B1 wins.
  EXPECT_NE(std::string::npos,
            outcome.out.find("  Optimum     A1 B1 C2 D1, predicted S/N "));
  EXPECT_NE(std::string::npos,
            outcome.out.find(" dB, no band: the error has no degrees of "
                             "freedom\n"));
  // The reports judge it as before.
  EXPECT_NE(std::string::npos,
            folder.contents("SAT8.OUT").find("DEG-FREE FOR ERR = 0"));
}

// Flat data: 36 values of 2, and four values that every run holds in
// another order, give every run the same S/N ratio and every level the
// same average; the run stops as flat data, not as an additivity failure
// on the last bit of the overall mean.
TEST(BatchRun, FlatDataStopsAsFlatData) {
  const char* const runs[] = {
      "2, 2, 2, 2\r\n2, 2, 2, 2\r\n2, 2, 2, 2\r\n2, 2, 2, 2\r\n"
      "2, 2, 2, 2\r\n2, 2, 2, 2\r\n2, 2, 2, 2\r\n2, 2, 2, 2\r\n"
      "2, 2, 2, 2\r\n",
      "2.09, 2.17, 1.42, 1.47\r\n2.17, 1.42, 1.47, 2.09\r\n"
      "1.42, 1.47, 2.09, 2.17\r\n1.47, 2.09, 2.17, 1.42\r\n"
      "2.17, 2.09, 1.47, 1.42\r\n2.09, 1.42, 2.17, 1.47\r\n"
      "1.47, 1.42, 2.17, 2.09\r\n1.42, 2.17, 2.09, 1.47\r\n"
      "2.09, 2.17, 1.42, 1.47\r\n",
  };
  for (const char* values : runs) {
    Folder folder;
    folder.put("SPLD4.DAT", std::string("POROSITY\r\nPERCENT\r\n4, 0\r\n") +
                                values);
    const Outcome outcome = folder.run({"SPLD4"});
    EXPECT_EQ(1, outcome.status) << values;
    EXPECT_EQ(
        "l9static: SPLD4.PAR: ANALYSIS OF VARIANCE IS UNDEFINED: TOTFACTSQ = "
        "0\n"
        "l9static: SPLD4.PAR: (ALL FACTOR-LEVEL AVERAGES ARE EQUAL: DIVISION "
        "BY ZERO)\n",
        outcome.err)
        << values;
  }
}

// A two-level first factor is the same experiment as one whose three
// level names repeat the first as the third: the same reports, results
// files and exit status, byte for byte; the error stream says once how
// runs 7 to 9 were taken and how to put them at level 2.
TEST(BatchRun, TwoLevelFirstFactorIsADummyLevel) {
  const std::string data =
      "YIELD\r\nPERCENT\r\n3, 100\r\n87.7, 86.8, 88.1\r\n"
      "93.8, 93.4, 94.0\r\n90.8, 90.2, 91.1\r\n93.3, 92.8, 93.5\r\n"
      "95.1, 94.8, 95.3\r\n93.3, 92.8, 93.6\r\n89.6, 88.9, 90.0\r\n"
      "92.0, 91.5, 92.3\r\n92.3, 91.8, 92.6\r\n";
  const std::string rest =
      "B, TEMPERATURE, 3, 150 C, 165 C, 180 C\r\n"
      "C, REACTION TIME, 3, 2 H, 3 H, 4 H\r\n"
      "D, STIRRER, 3, SLOW, MEDIUM, FAST\r\n0\r\n";
  const std::string title = "BATCH REACTOR YIELD\r\n4\r\n";
  Folder two, three;
  two.put("YIELD.PAR", title + "A, CATALYST, 2, TYPE X, TYPE Y\r\n" + rest);
  three.put("YIELD.PAR",
            title + "A, CATALYST, 3, TYPE X, TYPE Y, TYPE X\r\n" + rest);
  two.put("YIELD.DAT", data);
  three.put("YIELD.DAT", data);
  const std::vector<std::string> options = {"--nominal", "1,2,2,2",
                                            "--plot", "YIELD"};
  const Outcome given = two.run(options);
  const Outcome named = three.run(options);
  ASSERT_EQ(0, given.status) << given.err;
  EXPECT_EQ(named.status, given.status);
  EXPECT_EQ(named.out, given.out);
  EXPECT_EQ(
      "l9static: YIELD.PAR: factor A has 2 levels: runs 7 to 9 are taken at "
      "its level 1 (TYPE X), as the dummy levels (1, 3); to put them at level "
      "2 instead, give 3 level names, the second repeated: TYPE X, TYPE Y, "
      "TYPE Y\n" +
          named.err,
      given.err);
  std::vector<std::string> files = writtenNames("YIELD");
  files.push_back("YIELDPLOT.SVG");
  for (const std::string& name : files)
    EXPECT_TRUE(two.contents(name) == three.contents(name)) << name;
  EXPECT_NE(std::string::npos,
            two.contents("YIELD8.OUT").find("HAS DUMMY LEVELS ( 1  AND  3 )"));

  // The run sheet fixes the level runs 7 to 9 are run at: it says so too.
  const std::string note = given.err.substr(0, given.err.find('\n') + 1);
  const Outcome sheet = two.run({"--csv-template", "3", "YIELD"});
  EXPECT_EQ(0, sheet.status);
  EXPECT_EQ(note +
                "l9static: YIELD.CSV written: the run sheet of YIELD.PAR, 9 "
                "runs with 3 observation columns to fill in\n",
            sheet.err);
}

// Usage errors are found before anything runs: one line naming the option
// and what it expects, exit status 2, nothing written.
TEST(BatchRun, UsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--sn", "x", "SPLD4"},
       "--sn: expected smaller, larger, nominal, mean or 1 to 5, got 'x'"},
      {{"--sn", "6", "SPLD4"},
       "--sn: expected smaller, larger, nominal, mean or 1 to 5, got '6'"},
      {{"--sn", "1", "--sn", "2", "SPLD4"}, "--sn: given more than once"},
      {{"SPLD4", "--sn"}, "--sn: expected a value"},
      {{"--noise-plan", "l4", "PAINT"},
       "--noise-plan: expected array or factorial, got 'l4'"},
      {{"--csv-template", "0", "SPLD4"},
       "--csv-template: expected the number of observation columns, 1 to "
       "10, got '0'"},
      {{"--csv-template", "4", "SPLD4", "PAINT"},
       "--csv-template: expected one parameter file, got 2"},
      {{"--csv-template", "4", "--plot", "SPLD4"},
       "--csv-template: only with --csv-delimiter and --noise-plan"},
      {{"--csv-delimiter", ";", "SPLD4"},
       "--csv-delimiter: only with --csv-template"},
      {{"--csv-template", "4", "--csv-delimiter", ".", "SPLD4"},
       "--csv-delimiter: expected ',', ';' or tab, got '.'"},
      // An unknown option points to the help, and to the option meant
      // where one is close: one letter off, two swapped, the start of only
      // one; three dashes are no option either.
      {{"--frobnicate", "SPLD4"},
       "unknown option '--frobnicate'. Try 'l9static --help'."},
      {{"-p", "SPLD4"}, "unknown option '-p'. Try 'l9static --help'."},
      {{"--nomnal", "2,2,2,2", "SPLD4"},
       "unknown option '--nomnal': did you mean --nominal? Try 'l9static "
       "--help'."},
      {{"--hlep"},
       "unknown option '--hlep': did you mean --help? Try 'l9static --help'."},
      {{"SPLD4", "--evaluat=1,1,1,1"},
       "unknown option '--evaluat=1,1,1,1': did you mean --evaluate? Try "
       "'l9static --help'."},
      {{"--no", "SPLD4"}, "unknown option '--no'. Try 'l9static --help'."},
      {{"---sn", "1", "SPLD4"},
       "unknown option '---sn': did you mean --sn? Try 'l9static --help'."},
      {{"SPLD4", "---"}, "unknown option '---'. Try 'l9static --help'."},
      {{"--plot=yes", "SPLD4"}, "--plot: takes no value"},
      {{"--plot"}, "expected one or more parameter files, got none"},
      {{"--nominal", "1,4,1,1", "SPLD4"},
       "--nominal: expected levels 0 to 3 separated by commas, one per "
       "factor, or optimum, got '1,4,1,1'"},
      {{"--nominal", "1,x,1,1", "SPLD4"},
       "--nominal: expected levels 0 to 3 separated by commas, one per "
       "factor, or optimum, got '1,x,1,1'"},
      {{"--nominal", "", "SPLD4"},
       "--nominal: expected levels 0 to 3 separated by commas, one per "
       "factor, or optimum, got ''"},
      {{"--nominal", "1,1,1,1", "--evaluate", "0,,0,0", "SPLD4"},
       "--evaluate: expected a level other than 0 (all zeros end the "
       "settings), got '0,,0,0'"},
      {{"--evaluate", "1,1,1,1", "SPLD4"},
       "--evaluate: only with --nominal, which gives the settings to compare "
       "with"},
      {{"--nominal", "1,1,1,1", "--nominal", "2,2,2,2", "SPLD4"},
       "--nominal: given more than once"},
      {{"--json", "out.json", "SPLD4"},
       "--json: expected '-' for standard output, got 'out.json'"},
      {{"--quiet", "--json", "-", "SPLD4"},
       "--quiet: not with --json -, which writes to standard output"},
      // The option would take the next option as its folder.
      {{"--out", "--plot", "SPLD4"},
       "--out: expected a folder name, got '--plot'"},
      {{"--data", "SPLD4.DAT", "SPLD4", "PAINT"},
       "--data: only with one parameter file, got 2"},
      {{"--data", "SPLD41.OUT", "SPLD4"},
       "--data: SPLD41.OUT is one of the files the run writes"},
      {{"--data", "./USERNAME.OUT", "SPLD4"},
       "--data: ./USERNAME.OUT is one of the files the run writes"},
      {{"--out", "reports", "--data", "reports/../reports/SPLD4PLOT.SVG",
        "SPLD4"},
       "--data: reports/../reports/SPLD4PLOT.SVG is one of the files the run "
       "writes"},
      {{"--data", "D\x01.DAT", "SPLD4"},
       "--data: D\\x01.DAT: the name holds a control character"},
      {{"--data", "D\t.DAT", "SPLD4"},
       "--data: D\\x09.DAT: the name holds a control character"},
      {{"SPLD4", "A\tB"}, "A\\x09B: the name holds a control character"},
      // A data file where a parameter file belongs, named by its
      // parameter file where there is one beside it.
      {{"SPLD4.DAT"},
       "SPLD4.DAT looks like a data file: give its parameter file, "
       "SPLD4.PAR"},
      {{"PAINT", "trials/paint.dat"},
       "trials/paint.dat looks like a data file: give its parameter file"},
      {{"SPLDFOUR"}, "SPLDFOUR: the base name SPLDFOUR is longer than 7 "
                     "characters"},
      {{"trials/LONGNAME.par"}, "trials/LONGNAME.par: the base name LONGNAME "
                                "is longer than 7 characters"},
      {{".PAR"}, ".PAR: expected a parameter file NAME.PAR, got no NAME"},
      {{"trials/"}, "trials/: expected a parameter file, got a folder name"},
      {{""}, "'': expected a parameter file name"},
      {{"SPLD4", "PAINT", "trials/SPLD4.par"},
       "SPLD4.PAR and trials/SPLD4.par: two parameter files with the base "
       "name SPLD4"},
      // X1.OUT is the first report file of X.
      {{"X1.OUT", "X"}, "X1.OUT: a parameter file that is one of the files "
                        "the run writes"},
      {{"--confirm", "C.TXT", "SPLD4", "PAINT"},
       "--confirm: only with one parameter file, got 2"},
      {{"--confirm-at", "2,1,2,0", "SPLD4"},
       "--confirm-at: only with --confirm, which gives the confirmation runs"},
      {{"--confirm", "C.TXT", "--confirm-at", "2,1,4,0", "SPLD4"},
       "--confirm-at: expected levels 0 to 3 separated by commas, one per "
       "factor, or optimum, got '2,1,4,0'"},
      {{"--confirm", "SPLD4.JSON", "SPLD4"},
       "--confirm: SPLD4.JSON is one of the files the run writes"},
      {{"--confirm", "--plot", "SPLD4"},
       "--confirm: expected a file name, got '--plot'"},
      {{"--loss", "10", "SPLD4"},
       "--loss: expected COST,LIMIT, two numbers above 0 such as 10,1, got "
       "'10'"},
      {{"--loss", "10,0", "SPLD4"},
       "--loss: expected COST,LIMIT, two numbers above 0 such as 10,1, got "
       "'10,0'"},
      {{"--loss", "10,1,2", "SPLD4"},
       "--loss: expected COST,LIMIT, two numbers above 0 such as 10,1, got "
       "'10,1,2'"},
      {{"--loss", "ten,1", "SPLD4"},
       "--loss: expected COST,LIMIT, two numbers above 0 such as 10,1, got "
       "'ten,1'"},
      {{"--sn", "nominal", "--loss", "10,1", "PAINT"},
       "--loss: the loss in money is formed for smaller-the-better and "
       "larger-the-better only, not for --sn nominal"},
  };
  for (const auto& c : cases) {
    const std::string shown =
        c.arguments.empty() ? "" : c.arguments.front() + " ...";
    SCOPED_TRACE(shown);
    Folder folder;
    const std::vector<std::string> before = entries(folder.path());
    const Outcome outcome = folder.run(c.arguments);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("", outcome.out);
    EXPECT_EQ("l9static: " + std::string(c.message) + "\n", outcome.err);
    EXPECT_EQ(before, entries(folder.path()));
  }
}

// Whether the program under test is the Windows one (run by Wine), whose
// system folds case in file names.
bool windowsProgram() {
  const std::string ending = ".exe";
  return kProgram.size() > ending.size() &&
         kProgram.compare(kProgram.size() - ending.size(), ending.size(),
                          ending) == 0;
}

// Base names that differ only in case are one base name where the system
// folds case in file names (Windows, letters beyond ASCII too): refused
// before anything runs, where the second run would overwrite the reports
// of the first. Elsewhere they are two experiments with reports of their
// own.
TEST(BatchRun, BaseNamesDifferingInCase) {
  const struct {
    std::string first, second;  // base names; the second in sub/
  } cases[] = {
      {"SPLD4", "spld4"},
      {"PR\xC3\x9C" "F4", "pr\xC3\xBC" "f4"},  // PRÜF4 and prüf4
  };
  const std::string example = readFile(examplesFolder() + "/SPLD4.PAR");
  const std::string data = readFile(examplesFolder() + "/SPLD4.DAT");
  const std::string otherTitle = "ANOTHER TRIAL";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    Folder folder;
    folder.makeFolder("sub");
    folder.put(c.first + ".PAR", example);
    folder.put(c.first + ".DAT", data);
    folder.put("sub/" + c.second + ".par",
               otherTitle + example.substr(example.find('\r')));
    // The data file's name is the base name with ".DAT", which Linux reads
    // in that case only.
    folder.put("sub/" + c.second + ".DAT", data);
    const std::vector<std::string> before = entries(folder.path());
    const Outcome outcome = folder.run(
        {"--nominal", "2,2,2,2", c.first, "sub/" + c.second + ".par"});
    if (windowsProgram()) {
      EXPECT_EQ(2, outcome.status);
      EXPECT_EQ("l9static: " + c.first + ".PAR and sub/" + c.second +
                    ".par: two parameter files with one base name, " +
                    c.first + " and " + c.second + " differing only in case\n",
                outcome.err);
      EXPECT_EQ(before, entries(folder.path()));
    } else {
      EXPECT_EQ(0, outcome.status) << outcome.err;
      EXPECT_EQ(std::string::npos,
                folder.contents(c.first + "1.OUT").find(otherTitle));
      EXPECT_NE(std::string::npos,
                folder.contents(c.second + "1.OUT").find(otherTitle));
    }
  }
}

// --data naming one of the run's files in another case: on Windows that
// file, refused before anything runs, whether it exists already or not;
// elsewhere another name, which does not open.
TEST(BatchRun, DataFileNamingAnOutputInAnotherCase) {
  for (const bool earlierRun : {false, true}) {
    SCOPED_TRACE(earlierRun ? "after an earlier run" : "in a fresh folder");
    Folder folder;
    if (earlierRun) {
      ASSERT_EQ(0, folder.run({"SPLD4"}).status);
    }
    const std::vector<std::string> before = entries(folder.path());
    const Outcome outcome = folder.run({"--data", "spld41.out", "SPLD4"});
    EXPECT_EQ(2, outcome.status);
    if (windowsProgram()) {
      EXPECT_EQ("l9static: --data: spld41.out is one of the files the run "
                "writes\n",
                outcome.err);
      EXPECT_EQ(before, entries(folder.path()));
    } else {
      EXPECT_NE(std::string::npos,
                outcome.err.find("l9static: cannot open spld41.out: "))
          << outcome.err;
    }
  }
}

// Existing files are known by their identity, whatever name reaches them:
// a hard link, a symbolic link, a linked folder.
TEST(BatchRun, InputsWrittenKnownByTheirIdentity) {
  const struct {
    const char* what;
    std::vector<std::string> links;  // target, link, symbolic or hard
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {"a symbolic link to a report",
       {"SPLD41.OUT", "OLD.DAT", "symbolic"},
       {"--data", "OLD.DAT", "SPLD4"},
       "--data: OLD.DAT is one of the files the run writes"},
      {"a parameter file hard-linked to another experiment's page",
       {"SPLD4.HTML", "HARD.PAR", "hard"},
       {"SPLD4", "HARD"},
       "HARD.PAR: a parameter file that is one of the files the run writes"},
      {"the reports of two experiments hard-linked",
       {"SPLD41.OUT", "PAINT1.OUT", "hard"},
       {"SPLD4", "PAINT"},
       "SPLD4.PAR and PAINT.PAR: two parameter files whose runs write one "
       "file, PAINT1.OUT"},
      {"--out through a linked folder, the report not written yet",
       {"reports", "linked", "symbolic"},
       {"--out", "linked", "--data", "reports/SPLD42.OUT", "SPLD4"},
       "--data: reports/SPLD42.OUT is one of the files the run writes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    ASSERT_EQ(0, folder.run({"SPLD4"}).status);
    folder.makeFolder("reports");
    const std::string target = folder.at(c.links[0]),
                      link = folder.at(c.links[1]);
    if (c.links[1] == "PAINT1.OUT" || c.links[1] == "HARD.PAR")
      unlink(link.c_str());
    ASSERT_EQ(0, c.links[2] == "hard" ? ::link(target.c_str(), link.c_str())
                                      : symlink(target.c_str(), link.c_str()));
    const std::vector<std::string> before = entries(folder.path());
    const Outcome outcome = folder.run(c.arguments);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("l9static: " + std::string(c.message) + "\n", outcome.err);
    EXPECT_EQ(before, entries(folder.path()));
    EXPECT_EQ(std::vector<std::string>{}, entries(folder.at("reports")));
  }
}

// --help names every option, on standard output, in sections under their
// headings that each fit a screen of 24 rows with the prompt; -h is the
// same, and -V is --version.
TEST(BatchRun, HelpListsEveryOption) {
  Folder folder;
  const Outcome outcome = folder.run({"--help"});
  EXPECT_EQ(0, outcome.status);
  EXPECT_EQ(0u, outcome.out.find("Usage: l9static "));
  const Outcome shortly = folder.run({"-h"});
  EXPECT_EQ(0, shortly.status);
  EXPECT_EQ(outcome.out, shortly.out);
  const Outcome version = folder.run({"-V"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(folder.run({"--version"}).out, version.out);
  EXPECT_EQ(0u, version.out.find("l9static "));

  // A section starts at a line at the left edge after a blank line.
  std::vector<std::vector<std::string>> sections;
  std::string previous;
  for (const std::string& line : linesOf(outcome.out)) {
    EXPECT_LE(line.size(), 79u) << line;
    if (sections.empty() ||
        (previous.empty() && !line.empty() && line[0] != ' '))
      sections.emplace_back();
    if (!line.empty()) sections.back().push_back(line);
    previous = line;
  }
  std::vector<std::string> headings;
  for (const std::vector<std::string>& section : sections) {
    EXPECT_LE(section.size(), 22u) << section.front();
    headings.push_back(section.front());
  }
  for (const char* heading : {"The dialogue:", "Batch runs:", "Batch options:",
                              "Exit statuses:", "Files:"})
    EXPECT_NE(headings.end(),
              std::find(headings.begin(), headings.end(), heading))
        << heading;
  for (const char* option :
       {"--sn", "--noise-plan", "--data", "--nominal", "--evaluate", "--plot",
        "--echo", "--out", "--json -", "--quiet", "--help", "--version",
        "--confirm", "--confirm-at", "--loss", "--csv-template",
        "--csv-delimiter", "--accept-data-warnings"})
    EXPECT_NE(std::string::npos, outcome.out.find(option)) << option;
  // The S/N types' entry, which the table of types words, in the column of
  // the texts like the rest.
  EXPECT_NE(std::string::npos,
            outcome.out.find(
                "\n  --sn TYPE          S/N ratio: smaller, larger, nominal, "
                "mean, or 1 to 5\n                     (default 1, "
                "smaller-the-better)\n  --noise-plan PLAN  "));
}

// The README's option table lists the values --sn takes, one row of the
// table of S/N types after another, and its example of a bad command line
// quotes the program's own refusal.
TEST(BatchRun, TheReadmeListsTheSnValues) {
  const std::string readme = readFile(examplesFolder() + "/../README.md");
  ASSERT_FALSE(readme.empty());
  std::string values;
  for (const SnTypeRow& row : snTypeRows())
    if (row.optionWord) values += std::string(row.optionWord) + "\\|";
  values += "1 to " + std::to_string(snTypeRows().size());
  EXPECT_NE(std::string::npos, readme.find("| `--sn " + values + "` |"))
      << values;
  Folder folder;
  const Outcome refused = folder.run({"--sn", "x", "SPLD4"});
  ASSERT_EQ(2, refused.status);
  const std::string line = refused.err.substr(0, refused.err.find('\n'));
  EXPECT_NE(std::string::npos, readme.find("`" + line + "`")) << line;
}

// A data file given where the parameter file belongs, by its name or by how
// it begins, as an operand or as the answer to the parameter file question:
// one line on the error stream, exit status 2, no report. As after every
// parameter file named, USERNAME.OUT holds its base name; a bad operand
// writes nothing at all.
TEST(BatchRun, ADataFileGivenForTheParameterFile) {
  const struct {
    std::vector<std::string> arguments;
    const char* answers;
    const char* message;
    const char* userName;  // the base name in USERNAME.OUT, if any
  } cases[] = {
      {{"PAINT.dat"}, "",
       "PAINT.dat looks like a data file: give its parameter file, PAINT.PAR",
       nullptr},
      {{"--nominal", "2,2,2,2", "TRIAL"}, "",
       "TRIAL.PAR looks like a data file: give its parameter file", "TRIAL"},
      {{}, "no\n\nSPLD4.DAT\n",
       "SPLD4.DAT looks like a data file: give its parameter file, SPLD4.PAR",
       "SPLD4.D"},
      {{}, "no\n\nTRIAL\n",
       "TRIAL.PAR looks like a data file: give its parameter file", "TRIAL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Folder folder;
    // A data file that was renamed: a parameter file holds the count of
    // factors second, a data file its units.
    folder.put("TRIAL.PAR", folder.contents("PAINT.DAT"));
    std::vector<std::string> after = entries(folder.path());
    const Outcome outcome = folder.run(c.arguments, c.answers);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("l9static: " + std::string(c.message) + "\n", outcome.err);
    if (c.userName != nullptr) {
      EXPECT_EQ(std::string(c.userName) + "\r\n",
                folder.contents("USERNAME.OUT"));
      after.push_back("USERNAME.OUT");
      std::sort(after.begin(), after.end());
    }
    EXPECT_EQ(after, entries(folder.path()));
  }
}

// A folder given to --out that takes no files is named once, before any
// experiment runs.
TEST(BatchRun, AnOutFolderThatTakesNoFiles) {
  if (windowsProgram()) GTEST_SKIP() << "/proc is Linux's";
  Folder folder;
  const std::vector<std::string> before = entries(folder.path());
  const Outcome outcome =
      folder.run({"--out", "/proc", "--nominal", "2,2,2,2", "SPLD4", "PAINT"});
  EXPECT_EQ(2, outcome.status);
  EXPECT_EQ("l9static: --out: cannot write in the folder /proc: No such file "
            "or directory\n",
            outcome.err);
  EXPECT_EQ("", outcome.out);
  EXPECT_EQ(before, entries(folder.path()));
}

// Several experiments in one call: a missing one fails, a stopped one
// stops, the others complete; the highest status is the program's.
TEST(BatchRun, SeveralOperandsOneFailing) {
  Folder folder;
  const Outcome outcome = folder.run({"SPLD4", "MISSING", "PAINT"});
  EXPECT_EQ(2, outcome.status);
  const std::vector<std::string> errors = linesOf(outcome.err);
  ASSERT_EQ(5u, errors.size()) << outcome.err;
  EXPECT_EQ("l9static: cannot open MISSING.PAR: No such file or directory",
            errors[0]);
  EXPECT_EQ("l9static: PAINT.PAR: WARNING -- DATA INCONSISTENT -- ABORTING",
            errors[1]);
  EXPECT_EQ("l9static: 3 experiments: 1 completed, 1 stopped, 1 failed",
            errors.back());
  for (const std::string& name : reportNames("SPLD4"))
    EXPECT_TRUE(exists(folder.at(name))) << name;
  EXPECT_EQ(0u, outcome.out.find("SPLD4.PAR: DIE CASTING TRIAL"));
  EXPECT_EQ(std::string::npos, outcome.out.find("PAINT"));
  // The last experiment's base name, as after a dialogue.
  EXPECT_EQ("PAINT\r\n", folder.contents("USERNAME.OUT"));

  const Outcome stoppedOnly = folder.run({"PAINT", "SPLD4"});
  EXPECT_EQ(1, stoppedOnly.status);
  EXPECT_EQ("l9static: 2 experiments: 1 completed, 1 stopped, 0 failed",
            linesOf(stoppedOnly.err).back());
}

// --out puts everything the run writes into a new folder (made with its
// parents); an operand in another folder is read there with its data file
// beside it. Input files are only read.
TEST(BatchRun, OutFolderAndOperandElsewhere) {
  Folder folder;
  folder.makeFolder("trials");
  folder.put("trials/SPLD4.PAR", folder.contents("SPLD4.PAR"));
  folder.put("trials/SPLD4.DAT", folder.contents("SPLD4.DAT"));
  const std::vector<std::string> before = entries(folder.path());
  const Outcome outcome = folder.run(
      {"--out", "reports/june", "--plot", "trials/SPLD4.PAR"});
  ASSERT_EQ(0, outcome.status) << outcome.err;
  std::vector<std::string> want = writtenNames("SPLD4");
  want.push_back("SPLD4PLOT.SVG");
  want.push_back(".SPLD4.lock");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, entries(folder.at("reports/june")));
  std::vector<std::string> now = entries(folder.path());
  now.erase(std::remove(now.begin(), now.end(), "reports"), now.end());
  EXPECT_EQ(before, now);
  EXPECT_EQ((std::vector<std::string>{"SPLD4.DAT", "SPLD4.PAR"}),
            entries(folder.at("trials")));
  EXPECT_NE(std::string::npos,
            outcome.out.find("  Files       in reports/june: SPLD41.OUT to "
                             "SPLD49.OUT, USERNAME.OUT, SPLD4PLOT.SVG, "
                             "SPLD4.JSON, SPLD4.HTML\n"))
      << outcome.out;
  // The error stream names the picture where it is.
  EXPECT_NE(std::string::npos,
            outcome.err.find("l9static: factor effect plot saved as "
                             "reports/june/SPLD4PLOT.SVG\n"))
      << outcome.err;

  const Outcome here = folder.run({"--plot", "SPLD4"});
  ASSERT_EQ(0, here.status);
  // The same reports as a run in the folder of the files; the results name
  // the input files as given, so they differ.
  std::vector<std::string> same = reportNames("SPLD4");
  same.push_back("SPLD4PLOT.SVG");
  for (const std::string& name : same) {
    EXPECT_TRUE(folder.contents(name) ==
                folder.contents("reports/june/" + name))
        << name;
  }

  // A folder that cannot be made: a file stands in its way.
  const Outcome blocked = folder.run({"--out", "SPLD4.PAR/x", "SPLD4"});
  EXPECT_EQ(2, blocked.status);
  EXPECT_EQ(0u, blocked.err.find("l9static: --out: cannot make the folder "
                                 "SPLD4.PAR/x: "))
      << blocked.err;
}

// --json -: one JSON document a line, each the results file of its
// experiment; a stopped one says so. Standard output holds nothing else,
// with the echo on as well.
TEST(BatchRun, JsonOnStandardOutput) {
  Folder folder;
  const Outcome outcome = folder.run({"--json", "-", "SPLD4", "PAINT"});
  EXPECT_EQ(1, outcome.status);
  const std::vector<std::string> lines = linesOf(outcome.out);
  ASSERT_EQ(2u, lines.size()) << outcome.out;
  const auto spld4 = nlohmann::json::parse(lines[0]);
  const auto paint = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(nlohmann::json::parse(folder.contents("SPLD4.JSON")), spld4);
  EXPECT_EQ(nlohmann::json::parse(folder.contents("PAINT.JSON")), paint);
  EXPECT_EQ("completed", spld4["status"]);
  EXPECT_EQ("SPLD4", spld4["run"]["baseName"]);
  EXPECT_EQ("stopped", paint["status"]);
  EXPECT_EQ(1, paint["exitStatus"]);

  const Outcome echoed = folder.run({"--echo", "--json", "-", "SPLD4"});
  EXPECT_EQ(0, echoed.status);
  ASSERT_EQ(1u, linesOf(echoed.out).size()) << echoed.out;
  EXPECT_EQ(spld4, nlohmann::json::parse(echoed.out));
  EXPECT_NE(std::string::npos,
            echoed.err.find("!NUMBER OF CONTROL FACTORS\n"));
}

// --quiet: nothing on standard output, the reports all the same.
TEST(BatchRun, QuietPrintsNothing) {
  Folder folder;
  const Outcome outcome = folder.run({"--quiet", "--plot", "SPLD4"});
  EXPECT_EQ(0, outcome.status);
  EXPECT_EQ("", outcome.out);
  EXPECT_EQ("l9static: factor effect plot saved as SPLD4PLOT.SVG\n",
            outcome.err);
  EXPECT_TRUE(exists(folder.at("SPLD49.OUT")));
}

// --echo: the items of both files on the error stream, as the dialogue's
// echo shows them; standard output keeps only the summary.
TEST(BatchRun, EchoGoesToTheErrorStream) {
  Folder folder;
  const Outcome plain = folder.run({"SPLD4"});
  const Outcome echoed = folder.run({"--echo", "SPLD4"});
  EXPECT_EQ(0, echoed.status);
  EXPECT_EQ(plain.out, echoed.out);
  for (const char* item :
       {"DIE CASTING TRIAL - GEARBOX COVER POROSITY\n",
        "!NUMBER OF CONTROL FACTORS\n", " DATA FILE BEGINS\n",
        "'NUMBER OF VALUES FOR EACH EXPT and IDEAL VALUE, if any\n",
        " DATA FILE OVER\n"})
    EXPECT_NE(std::string::npos, echoed.err.find(item)) << item;
}

// Checks that need the parameter file: a level list that does not fit its
// factors fails the experiment before a report is written; a noise plan
// for a file without the choice is a note.
TEST(BatchRun, ChecksAgainstTheParameterFile) {
  Folder folder;
  const Outcome counted =
      folder.run({"--nominal", "1,1,1", "SPLD4"});
  EXPECT_EQ(2, counted.status);
  EXPECT_EQ("l9static: SPLD4.PAR: --nominal '1,1,1': expected 4 levels, one "
            "for each factor of the file\n",
            counted.err);
  EXPECT_FALSE(exists(folder.at("SPLD41.OUT")));

  const Outcome noted = folder.run({"--noise-plan", "factorial", "SPLD4"});
  EXPECT_EQ(0, noted.status);
  EXPECT_EQ("l9static: SPLD4.PAR: --noise-plan is ignored: the file offers "
            "no choice of noise plan\n",
            noted.err);
}

// A picture asked for and not saved makes the status 2; the reports are
// written all the same.
TEST(BatchRun, APictureThatCannotBeSavedFails) {
  Folder folder;
  folder.makeFolder("SPLD4PLOT.SVG");
  const Outcome outcome = folder.run({"--plot", "SPLD4"});
  EXPECT_EQ(2, outcome.status);
  EXPECT_NE(std::string::npos,
            outcome.err.find("l9static: the factor effect plot was not saved "
                             "as SPLD4PLOT.SVG: "));
  EXPECT_TRUE(exists(folder.at("SPLD47.OUT")));
  EXPECT_EQ(std::string::npos, outcome.out.find("SPLD4PLOT.SVG"));

  // In another folder the lines name the files there.
  folder.makeFolder("out");
  folder.makeFolder("out/SPLD4PLOT.SVG");
  folder.makeFolder("out/SPLD4.HTML");
  const Outcome elsewhere = folder.run({"--plot", "--out", "out", "SPLD4"});
  EXPECT_EQ(2, elsewhere.status);
  EXPECT_NE(std::string::npos,
            elsewhere.err.find("l9static: the factor effect plot was not "
                               "saved as out/SPLD4PLOT.SVG: "))
      << elsewhere.err;
  EXPECT_NE(std::string::npos,
            elsewhere.err.find("l9static: the results were not saved as "
                               "out/SPLD4.HTML: "))
      << elsewhere.err;
}

// What the command line turns into, for the lines that run.
// --sn reads a type's number as one digit: every type must read back by
// its number, which a tenth type would not until the reader takes two.
TEST(CommandLine, EverySnTypeByItsNumber) {
  for (const SnTypeRow& row : snTypeRows()) {
    const std::string number = std::to_string(snTypeNumber(row.type));
    const CommandLine line = readCommandLine({"--sn", number, "SPLD4"});
    ASSERT_EQ(CommandLine::Action::kBatch, line.action)
        << number << ": " << line.error;
    EXPECT_TRUE(row.type == line.batch.options.snType) << number;
  }
}

TEST(CommandLine, NamesAndChoices) {
  EXPECT_EQ(CommandLine::Action::kDialogue, readCommandLine({}).action);
  EXPECT_EQ(CommandLine::Action::kVersion,
            readCommandLine({"--version"}).action);
  const CommandLine line = readCommandLine(
      {"--sn", "Nominal", "trials/spld4.par", "--evaluate", "2,2,2,",
       "--nominal", "optimum", "PAINT", "--evaluate", "1,1,1,1", "other.txt"});
  ASSERT_EQ(CommandLine::Action::kBatch, line.action) << line.error;
  const BatchRequest& batch = line.batch;
  EXPECT_EQ(SnType::kNominalTheBest, batch.options.snType);
  ASSERT_EQ(3u, batch.experiments.size());
  EXPECT_EQ("trials/spld4.par", batch.experiments[0].parFileName);
  EXPECT_EQ("spld4", batch.experiments[0].baseName);
  EXPECT_EQ("trials/spld4.DAT", batch.experiments[0].datFileName);
  EXPECT_EQ("PAINT.PAR", batch.experiments[1].parFileName);
  EXPECT_EQ("PAINT.DAT", batch.experiments[1].datFileName);
  EXPECT_EQ("other.txt", batch.experiments[2].parFileName);
  EXPECT_EQ("other", batch.experiments[2].baseName);
  // A repeatable option does not take the operand after it; the passes
  // keep their order, the nominal one first.
  ASSERT_EQ(3u, batch.options.settingsPasses.size());
  EXPECT_TRUE(batch.options.settingsPasses[0].optimum);
  EXPECT_EQ("2,2,2,", batch.options.settingsPasses[1].levels);
  EXPECT_EQ("1,1,1,1", batch.options.settingsPasses[2].levels);
}

}  // namespace
