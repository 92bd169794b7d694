/*
 * Builds small parameter files in memory, has them read, and compares the plan, the screen, the
 * error stream and the pauses with exact expected values. The fixture's read puts the text into a
 * memory file system, runs readAndShowParameterFile on it and records how that ended: with a plan,
 * with a request to ask for the file name again, or with a stop. Tests that run several files
 * through one fixture clear these results between rounds, since read does not. The last two tests
 * call readParameterFile directly and look at the items it returns, with no console involved.
 */
#include "plan/parameter_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/dialogue_answers.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "report/console_channel.h"
#include "run/run_stopped.h"
#include "support/fake_platform.h"

namespace {

// The lines of a file, each ended with CR LF.
std::string fileOf(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, so a test file that ends too early ends after a complete
  // line and not in the middle of one.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The four control factors of the casting example; factor 1 has two levels
// and factor 4 a dummy level.
const std::vector<std::string> kCastingFactors = {
    "CASTING TRIAL SEVEN",
    "4",
    "A, TEMPERATURE, 2",
    "LOW, HIGH",
    "B, PRESSURE, 3, P1, P2, P3",
    "C, SPEED, 3, SLOW, MEDIUM, FAST",
    "D, COATING, 3, THIN, THICK, THIN",
};

const std::vector<std::string> kThreeFactors = {
    "WELD TRIAL",
    "3",
    "A, CURRENT, 3, 8 KA, 9 KA, 10 KA",
    "B, WELD TIME, 3, 6, 8, 10",
    "C, FORCE, 3, 2.0, 2.5, 3.0",
};

// The first list is taken by value, so the shared constants stay unchanged and calls can be
// nested, as withNoise does further down to add the marker first and the rest after it.
std::vector<std::string> withLines(std::vector<std::string> lines,
                                   const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A noise section of `count` factors with `levels` levels each, in the given
// columns, and the choice flag.
std::vector<std::string> noiseSection(const std::vector<int>& columns,
                                      int levels, const std::string& flag) {
  // For columns {7}, 2 levels and flag "0" the lines are NOISE / 1 / N1, 7, 2, N1L1, N1L2 / 0.
  // With no columns only NOISE, 0 and the flag are left.
  std::vector<std::string> lines = {"NOISE",
                                    std::to_string(columns.size())};
  // There are three names, so `columns` may have three entries at most. NoiseColumnPlacement
  // relies on each name being two characters long when it rebuilds the level names from the factor
  // name.
  const char* names[] = {"N1", "N2", "N3"};
  for (size_t k = 0; k < columns.size(); ++k) {
    std::string line = std::string(names[k]) + ", " +
                       std::to_string(columns[k]) + ", " +
                       std::to_string(levels);
    for (int l = 1; l <= levels; ++l)
      line += ", " + std::string(names[k]) + "L" + std::to_string(l);
    lines.push_back(line);
  }
  lines.push_back(flag);
  return lines;
}

// An echoed line: the value, blanks up to column 20, the label.
std::string echoed(const std::string& value, const std::string& label) {
  // The value may have 19 bytes at most: the subtraction is unsigned, and a longer value would ask
  // for a huge string. " 3 " gets 16 blanks, which puts the label in column 20. Bytes equal screen
  // columns only for ASCII, which is what the callers pass.
  return value + std::string(19 - value.size(), ' ') + label;
}

// gtest makes a new fixture for each TEST_F but not for each round of a loop inside one. A round
// that must not see an earlier result therefore resets plan, askedAgain or stop itself, and one
// that compares console text also assigns a new ScriptedConsole.
class ParameterFileTest : public ::testing::Test {
 protected:
  // Reads `contents` with the given answers for the noise plan question.
  void read(const std::string& contents, bool seeMode = false,
            std::vector<std::string> answers = {}) {
    // The answers are queued before the reading starts because the question comes up in the middle
    // of it. An answer of "" stands for ENTER alone, while an empty list means that no question is
    // expected.
    for (const std::string& answer : answers) console.addAnswer(answer);
    files.put("TEST.PAR", contents);
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading("TEST.PAR", reason);
    ItemReader reader(*file, "TEST.PAR");
    try {
      RunOptions options;
      DialogueAnswers dialogue(screen, options);
      // Two of the endings come back as alternatives of the outcome, the third as an exception.
      // Only RunStopped is caught below, so any other exception leaves read and fails the test.
      ParameterFileOutcome outcome =
          readAndShowParameterFile(reader, seeMode, screen, dialogue);
      if (std::holds_alternative<ExperimentPlan>(outcome))
        plan = std::get<ExperimentPlan>(outcome);
      else
        askedAgain = true;
    } catch (const RunStopped& stopped) {
      stop = stopped;
    }
  }
  void read(const std::vector<std::string>& lines, bool seeMode = false,
            std::vector<std::string> answers = {}) {
    read(fileOf(lines), seeMode, std::move(answers));
  }
  // The transcript holds the whole console output since the console was last replaced, typed
  // answers included, and not just that of the latest read.
  std::vector<std::string> screenLines() const {
    return splitLines(console.transcript());
  }

  MemoryFileSystem files;
  // Must stay declared before screen: members are built in this order, and screen is built on
  // console. Assigning a new ScriptedConsole in a test changes the content of this object but not
  // its identity, so screen still writes to it.
  ScriptedConsole console;
  ConsoleChannel screen{console};
  std::optional<ExperimentPlan> plan;
  bool askedAgain = false;
  std::optional<RunStopped> stop;
};

// The file covers both ways to a dummy level, a first factor with two levels and a factor that
// repeats a name, and both kinds of noise column, one shared with a control factor and one of its
// own.
TEST_F(ParameterFileTest, ReadsTheCastingExample) {
  read(withLines(kCastingFactors,
                 {"NOISE", "2", "AMBIENT, 2, 2, COOL, WARM",
                  "HUMIDITY, 9, 2, DRY, WET", "1"}),
       false, {""});
  ASSERT_TRUE(plan) << console.transcript();
  EXPECT_EQ("CASTING TRIAL SEVEN", plan->experimentTitle);
  EXPECT_EQ(4, plan->controlFactorCount);

  // Factors, levels and columns are all counted from 1 in the plan: factors[1] is the first factor
  // and levelNames[1] its first level.
  const ControlFactor& a = plan->factors[1];
  EXPECT_EQ("A", a.letter);
  // A control factor's name is two blanks and ten characters, 12 in all. TEMPERATURE has eleven
  // letters and loses the last one.
  EXPECT_EQ("  TEMPERATUR", a.name);
  // Two levels given: runs 7 to 9 stand at level 3, which repeats level 1
  // as a dummy level, as if the file had named LOW, HIGH, LOW.
  EXPECT_EQ(3, a.levelCount);
  // levelCount is 3 whether the file gave two names or three, so this flag is what still tells the
  // two cases apart.
  EXPECT_TRUE(a.twoLevelsGiven);
  EXPECT_EQ("LOW   ", a.levelNames[1]);
  EXPECT_EQ("HIGH  ", a.levelNames[2]);
  EXPECT_EQ("LOW   ", a.levelNames[3]);
  EXPECT_TRUE(a.hasDummyLevel);
  EXPECT_EQ((std::array<int16_t, 2>{1, 3}), a.dummyLevels);
  EXPECT_EQ((std::vector<std::string>{
                " NOTE: FACTOR A HAS 2 LEVELS: RUNS 7 TO 9 ARE TAKEN AT ITS "
                "LEVEL 1 (LOW),",
                " AS THE DUMMY LEVELS (1 AND 3). TO PUT THEM AT LEVEL 2 "
                "INSTEAD, GIVE 3 LEVEL",
                " NAMES, THE SECOND REPEATED: LOW, HIGH, HIGH"}),
            twoLevelFactorLines(*plan));
  EXPECT_FALSE(plan->factors[2].twoLevelsGiven);
  // Only two level names were read for factor 1: factor 2 follows them.
  EXPECT_EQ("B", plan->factors[2].letter);
  EXPECT_EQ("  PRESSURE  ", plan->factors[2].name);
  EXPECT_EQ("P3    ", plan->factors[2].levelNames[3]);
  EXPECT_EQ("MEDIUM", plan->factors[3].levelNames[2]);
  const ControlFactor& d = plan->factors[4];
  EXPECT_EQ("  COATING   ", d.name);
  EXPECT_TRUE(d.hasDummyLevel);
  EXPECT_EQ((std::array<int16_t, 2>{1, 3}), d.dummyLevels);

  EXPECT_EQ(2, plan->noiseFactorCount);
  // A noise factor's name also takes 12 characters, but without the two blanks in front.
  EXPECT_EQ("AMBIENT     ", plan->noiseFactors[1].name);
  EXPECT_EQ(2, plan->noiseFactors[1].column);
  EXPECT_EQ(2, plan->noiseFactors[1].levelCount);
  EXPECT_EQ("HUMIDITY    ", plan->noiseFactors[2].name);
  // The file asks for column 9. That lies beyond the four control columns, so the factor gets the
  // first free one, 5. AMBIENT asked for column 2, a control column, and stays there.
  EXPECT_EQ(5, plan->noiseFactors[2].column);
  // The unused third slot counts as one level, which agrees with the 2 x 2 x 1 = 4 combinations
  // expected below.
  EXPECT_EQ(1, plan->noiseFactors[3].levelCount);
  // The first index is the column, not the number of the noise factor: HUMIDITY is noise factor 2,
  // but its level names stand under 5.
  EXPECT_EQ("COOL  ", plan->noiseLevelNames[2][1]);
  EXPECT_EQ("WARM  ", plan->noiseLevelNames[2][2]);
  EXPECT_EQ("DRY   ", plan->noiseLevelNames[5][1]);
  EXPECT_EQ("WET   ", plan->noiseLevelNames[5][2]);

  // A control column keeps the letter and name of its control factor even when a noise factor
  // shares it, as AMBIENT shares column 2. A column that belongs to a noise factor alone has its
  // own number as the letter.
  EXPECT_EQ("A", plan->columnLabels[1].letter);
  EXPECT_EQ("  TEMPERATUR", plan->columnLabels[1].name);
  EXPECT_EQ("B", plan->columnLabels[2].letter);
  EXPECT_EQ("  PRESSURE  ", plan->columnLabels[2].name);
  EXPECT_EQ("D", plan->columnLabels[4].letter);
  EXPECT_EQ("5", plan->columnLabels[5].letter);
  EXPECT_EQ("HUMIDITY    ", plan->columnLabels[5].name);
  EXPECT_EQ(" ", plan->columnLabels[6].letter);

  // Flag 1 offers the choice and the empty answer takes the default array L4, hence 4. The
  // combination count comes from the levels, 2 x 2, and not from the array chosen.
  EXPECT_EQ(4, plan->noisePlan);
  EXPECT_EQ(4, plan->noiseCombinationCount);
  // Four control columns and the own column 5 of HUMIDITY; the shared column of AMBIENT adds
  // nothing.
  EXPECT_EQ(5, plan->logColumnCount);
  EXPECT_EQ(10, plan->testPointBase);

  // Without the echo, the noise plan question is all the screen shows.
  EXPECT_EQ((std::vector<std::string>{
                "*****",
                " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY L4 "
                "(DEFAULT)",
                "        YES                        OR       <ENTER>",
                "? "}),
            screenLines());
  // The pauses belong to the echo, which is off here.
  EXPECT_TRUE(console.pauses().empty());
}

TEST_F(ParameterFileTest, ThreeFactorsLeaveTheBlankFactorInSlot4) {
  read(withLines(kThreeFactors, {"0"}));
  ASSERT_TRUE(plan);
  EXPECT_EQ(3, plan->controlFactorCount);
  // With three factors, slot 4 still holds a factor with three levels and blank names. Those names
  // are equal to one another, yet the slot must not be reported as having a dummy level.
  const ControlFactor& blank = plan->factors[4];
  EXPECT_EQ(" ", blank.letter);
  EXPECT_EQ(std::string(12, ' '), blank.name);
  EXPECT_EQ(3, blank.levelCount);
  for (int j = 1; j <= 3; ++j)
    EXPECT_EQ(std::string(6, ' '), blank.levelNames[j]);
  EXPECT_FALSE(blank.hasDummyLevel);
  EXPECT_EQ(" ", plan->columnLabels[4].letter);
  EXPECT_EQ(std::string(12, ' '), plan->columnLabels[4].name);
  EXPECT_EQ("C", plan->columnLabels[3].letter);
  EXPECT_EQ("  FORCE     ", plan->columnLabels[3].name);
}

// A control factor's name keeps 10 characters, a noise factor's 12 and a level name 6. Level names
// are compared after the cut, so two that differ only from the seventh character on count as the
// same setting.
TEST_F(ParameterFileTest, NamesAreCutAndPaddedByCharacters) {
  read({"CUTS", "3",
        // A 12-character name keeps 10; an 8-character level name keeps 6.
        "A, ROLL PRESSUR, 3, PRESSURE, MEDIUM1, MEDIUM2",
        // An empty letter is "e", an empty name "empty".
        ", , 3, X, Y, Z",
        // Characters, not bytes: "µ" and "°" are one character each.
        "C, \xC2\xB5M FINISH GRADE, 3, 20 \xC2\xB0" "C, 25 \xC2\xB0" "CX, "
        "\xC3\x84\xC3\x96\xC3\x9C\xC3\x84\xC3\x96\xC3\x9C\xC3\x84",
        "NOISE", "1",
        "AMBIENT TEMPERATURE, 1, 2, LOWEST, HIGHEST", "0"});
  ASSERT_TRUE(plan) << console.transcript();
  EXPECT_EQ("  ROLL PRESS", plan->factors[1].name);
  EXPECT_EQ("PRESSU", plan->factors[1].levelNames[1]);
  // Both cut to "MEDIUM": one setting at two levels.
  EXPECT_EQ("MEDIUM", plan->factors[1].levelNames[2]);
  EXPECT_TRUE(plan->factors[1].hasDummyLevel);
  EXPECT_EQ((std::array<int16_t, 2>{2, 3}), plan->factors[1].dummyLevels);

  EXPECT_EQ("e", plan->factors[2].letter);
  EXPECT_EQ("  empty     ", plan->factors[2].name);
  EXPECT_EQ("e", plan->columnLabels[2].letter);

  // Ten characters of the name reach just past the blank after FINISH. With the two blanks in
  // front that makes 12 characters in 13 bytes.
  EXPECT_EQ("  \xC2\xB5M FINISH ", plan->factors[3].name);
  // "20 °C" is five characters in six bytes, so it still gets one blank; "25 °CX" is six
  // characters in seven bytes and stays whole. The literals are split after \xB0 because a hex
  // escape takes in every hex digit that follows, and C is one.
  EXPECT_EQ("20 \xC2\xB0" "C ", plan->factors[3].levelNames[1]);
  EXPECT_EQ("25 \xC2\xB0" "CX", plan->factors[3].levelNames[2]);
  EXPECT_EQ("\xC3\x84\xC3\x96\xC3\x9C\xC3\x84\xC3\x96\xC3\x9C",
            plan->factors[3].levelNames[3]);

  EXPECT_EQ("AMBIENT TEMP", plan->noiseFactors[1].name);
  EXPECT_EQ("LOWEST", plan->noiseLevelNames[1][1]);
  EXPECT_EQ("HIGHES", plan->noiseLevelNames[1][2]);
}

// A marker of 0 may have a blank in front or stand in quotes, and NOISE may be in any case with
// blanks after it. The lines behind the marker are the same in each round, so after a 0 the test
// also shows that they have no effect on the plan.
TEST_F(ParameterFileTest, NoiseMarkers) {
  const struct {
    const char* marker;
    int16_t noiseFactorCount;
  } cases[] = {
      {"0", 0}, {" 0", 0}, {"\"0\"", 0},
      {"NOISE", 1}, {"noise", 1}, {"Noise  ", 1},
  };
  for (const auto& c : cases) {
    plan.reset();
    read(withLines(kThreeFactors, {c.marker, "1", "DUST, 1, 2, LOW, HIGH",
                                   "0"}));
    ASSERT_TRUE(plan) << c.marker;
    EXPECT_EQ(c.noiseFactorCount, plan->noiseFactorCount) << c.marker;
    // A single noise factor with two levels already uses the L4 array, with 2 combinations.
    // Without noise factors the plan is 0 and one combination remains.
    EXPECT_EQ(c.noiseFactorCount == 0 ? 0 : 4, plan->noisePlan) << c.marker;
    EXPECT_EQ(c.noiseFactorCount == 0 ? 1 : 2, plan->noiseCombinationCount)
        << c.marker;
    EXPECT_EQ(10, plan->testPointBase) << c.marker;
    // Every control column is shown, with or without noise factors.
    EXPECT_EQ(3, plan->logColumnCount) << c.marker;
  }
}

// These files lead back to the question for a file name, with the reason on the screen and no
// stop. A fourth factor after a count of 3 is noticed because its letter D stands where the noise
// marker is due. The file with 32767 levels ends right after that number, so the count has to be
// checked before any level name is read; otherwise the reading would run into the end of the file.
TEST_F(ParameterFileTest, RejectionsAskForTheNameAgain) {
  const struct {
    const char* what;
    std::vector<std::string> file;
    std::vector<std::string> lines;
  } cases[] = {
      {"a marker that is neither 0 nor NOISE",
       withLines(kThreeFactors, {"X"}),
       {" CHAR1$  =X    PROCESS$ =", " PARAMETER FILE HAVING MORE DATA ???"}},
      {"more factors than the count says",
       withLines(kThreeFactors, {"D, CLAMPING, 3, LOW, MEDIUM, HIGH", "0"}),
       {" CHAR1$  =D    PROCESS$ =", " PARAMETER FILE HAVING MORE DATA ???"}},
      {"a third factor with two levels",
       {"T", "4", "A, TEMP, 3, 1, 2, 3", "B, PRESSURE, 3, 1, 2, 3",
        "C, SPEED, 2, SLOW, FAST", "D, COAT, 3, 1, 2, 3", "0"},
       {" ERROR IN PARAMETER FILE!  PARAMETER    SPEED      SHOULD BE A "
        "3-LEVEL FACTOR",
        " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR"}},
      {"a factor with four levels",
       {"T", "3", "A, TEMP, 3, 1, 2, 3", "B, PRESSURE, 4, 1, 2, 3, 4",
        "C, SPEED, 3, 1, 2, 3", "0"},
       {" ERROR IN PARAMETER FILE!  PARAMETER    PRESSURE   HAS 4 LEVELS",
        " A CONTROL FACTOR MUST HAVE 3 LEVELS, OR 2 AS THE FIRST FACTOR"}},
      {"a first factor with one level",
       {"T", "3", "A, TEMPERATURE, 1, HOT", "B, P, 3, 1, 2, 3",
        "C, S, 3, 1, 2, 3", "0"},
       {" ERROR IN PARAMETER FILE!  PARAMETER    TEMPERATUR HAS 1 LEVELS",
        " A CONTROL FACTOR MUST HAVE 3 LEVELS, OR 2 AS THE FIRST FACTOR"}},
      {"the largest 16-bit level count",
       {"T", "3", "A, TEMP, 32767"},
       {" ERROR IN PARAMETER FILE!  PARAMETER    TEMP       HAS 32767 "
        "LEVELS",
        " A CONTROL FACTOR MUST HAVE 3 LEVELS, OR 2 AS THE FIRST FACTOR"}},
  };
  for (const auto& c : cases) {
    // Without a new console the transcript would still hold the lines of the earlier cases, and
    // the comparison of the whole screen would fail.
    console = ScriptedConsole();
    plan.reset();
    askedAgain = false;
    stop.reset();
    read(c.file);
    EXPECT_TRUE(askedAgain) << c.what;
    EXPECT_FALSE(stop) << c.what;
    EXPECT_EQ(c.lines, screenLines()) << c.what;
  }
}

// These files end the run, and the message travels in the RunStopped object. The exact lines show
// which check applies: 4 noise factors get the message about their number, 70000 the one about the
// range. Likewise 32767 levels of a control factor fit in 16 bits and are rejected in the test
// above, while 40000 do not fit and stop the run.
TEST_F(ParameterFileTest, Stops) {
  // The number of control factors has this one message for every bad value: 3.5, a word and 1E30
  // get it too, not the out-of-range lines.
  const std::vector<std::string> factorCount = {
      "  NUMBER OF FACTORS =  3 AND 4  ARE  ALLOWED WITH THIS PROGRAM"};
  const std::vector<std::string> noiseCount = {
      "  NUMBER OF NOISE FACTORS limited TO 1 OR 2 only ",
      "  PLEASE CORRECT IN .PAR INPUT FILE"};
  const std::vector<std::string> noiseColumn = {
      " NOISE FACTORS ASSIGNMENT  IS  LIMITED TO COLUMNS 1 TO 4 only ",
      " Please CORRECT IT IN THE .PAR FILE"};
  // Stands for two kinds of mistake: a factor with fewer than two levels, and factors whose level
  // counts differ, 2 and 3 in one file. A first factor with four levels gets tooManyNoiseLevels
  // instead.
  const std::vector<std::string> noiseLevels = {
      " ALL NOISE FACTORS MUST HAVE EXACTLY 2 or 3 LEVELS ",
      " PLEASE CORRECT IN .PAR INPUT FILE"};
  const std::vector<std::string> tooManyNoiseLevels = {
      " NUMBER OF NOISE LEVELS MAY NOT BE MORE THAN 3",
      " PLEASE CORRECT IT IN THE .PAR INPUT FILE"};
  // The item is worded like the label of the echo without its "! ", including the two blanks
  // before the number, as in "CONTROL FACTOR  1".
  auto outOfRange = [](const std::string& item) {
    return std::vector<std::string>{" " + item + " IS OUT OF RANGE",
                                    " PLEASE CORRECT IN .PAR INPUT FILE"};
  };
  // The given lines start with the number of noise factors. {"4"} alone is enough for a stop,
  // because the number is judged before the first noise factor is read.
  auto withNoise = [](const std::vector<std::string>& noise) {
    return withLines(withLines(kThreeFactors, {"NOISE"}), noise);
  };
  const struct {
    const char* what;
    std::vector<std::string> file;
    std::vector<std::string> lines;
  } cases[] = {
      {"two control factors", {"T", "2"}, factorCount},
      {"five control factors", {"T", "5"}, factorCount},
      {"a count that is not whole", {"T", "3.5"}, factorCount},
      {"a comment where the count belongs", {"T", "COUNT"}, factorCount},
      {"a huge count", {"T", "1E30"}, factorCount},
      {"four noise factors", withNoise({"4"}), noiseCount},
      {"a negative noise factor count", withNoise({"-1"}), noiseCount},
      {"noise column 0", withNoise({"1", "DUST, 0, 2, A, B", "0"}),
       noiseColumn},
      {"a negative noise column", withNoise({"1", "DUST, -3, 2, A, B", "0"}),
       noiseColumn},
      {"noise factors with 2 and 3 levels",
       withNoise({"2", "DUST, 1, 2, A, B", "HEAT, 2, 3, A, B, C", "0"}),
       noiseLevels},
      {"a noise factor with one level", withNoise({"1", "DUST, 1, 1, A", "0"}),
       noiseLevels},
      {"a noise factor without levels", withNoise({"1", "DUST, 1, 0", "0"}),
       noiseLevels},
      {"a first noise factor with four levels",
       withNoise({"1", "DUST, 1, 4, A, B, C, D", "0"}), tooManyNoiseLevels},
      {"a level count beyond 16 bits",
       {"T", "3", "A, TEMP, 40000"},
       outOfRange("NUMBER OF LEVELS OF CONTROL FACTOR  1")},
      {"a level count that reads as an infinity",
       {"T", "3", "A, TEMP, 3, 1, 2, 3", "B, TIME, -1E99"},
       outOfRange("NUMBER OF LEVELS OF CONTROL FACTOR  2")},
      {"a noise factor count beyond 16 bits", withNoise({"70000"}),
       outOfRange("NUMBER OF NOISE FACTORS")},
      {"a noise column beyond 16 bits",
       withNoise({"1", "DUST, 99999, 2, A, B", "0"}),
       outOfRange("COLUMN NUMBER ASSIGNED TO NOISE FACTOR  1")},
      {"a noise level count beyond 16 bits",
       withNoise({"2", "DUST, 1, 2, A, B", "HEAT, 2, -40000", "0"}),
       outOfRange("NUMBER OF LEVELS OF NOISE FACTOR  2")},
  };
  for (const auto& c : cases) {
    plan.reset();
    askedAgain = false;
    stop.reset();
    read(c.file);
    // ASSERT and not EXPECT, because the lines below read through stop, which is empty when the
    // file was accepted or rejected.
    ASSERT_TRUE(stop) << c.what;
    EXPECT_EQ(kExitStopped, stop->status) << c.what;
    EXPECT_EQ(c.lines, stop->lines) << c.what;
  }
}

// Each file ends where one more item is due: the number of factors, a third level name, the noise
// marker, the choice flag. The status is kExitFailed here, in contrast to the kExitStopped of a
// wrong value.
TEST_F(ParameterFileTest, AFileThatEndsTooEarlyFails) {
  // This local hides the fixture's files for the rest of the test. read is a member function and
  // still puts the text into the fixture's one.
  const std::vector<std::vector<std::string>> files = {
      {"T"},
      {"T", "3", "A, TEMP, 3, 1, 2"},
      kThreeFactors,
      withLines(kThreeFactors, {"NOISE", "1", "DUST, 1, 2, A, B"}),
  };
  for (const std::vector<std::string>& file : files) {
    stop.reset();
    read(file);
    ASSERT_TRUE(stop) << file.size();
    EXPECT_EQ(kExitFailed, stop->status);
    EXPECT_EQ(std::vector<std::string>{"Input past end of file"},
              stop->lines);
  }
}

// A noise factor that asks for a control column shares it. One that asks for a higher column gets
// the next free one after the control columns, in file order, whatever number it asked for: {5, 2,
// 9} after four factors becomes 5, 2 and 6. The log shows the control columns and every own
// column, here 6 in all.
TEST_F(ParameterFileTest, NoiseColumnPlacement) {
  const struct {
    const char* what;
    // A reference, which is sound because each case names one of the constants at namespace scope,
    // and these outlive the table.
    const std::vector<std::string>& factors;
    std::vector<int> asked;
    std::vector<int16_t> columns;
    int16_t logColumnCount;
  } cases[] = {
      {"four factors: column 7 becomes 5", kCastingFactors, {7}, {5}, 5},
      {"three factors: column 7 becomes 4", kThreeFactors, {7}, {4}, 4},
      {"own columns in the order asked", kCastingFactors, {5, 2, 9},
       {5, 2, 6}, 6},
      {"three own columns after three factors", kThreeFactors, {4, 4, 4},
       {4, 5, 6}, 6},
      // An own column stays in the log when a later factor shares one.
      {"an own column, then a shared one", kCastingFactors, {6, 3}, {5, 3},
       5},
      // Shared columns only: every control column is still shown.
      {"shared columns of a four-factor plan", kCastingFactors, {1, 2},
       {1, 2}, 4},
  };
  for (const auto& c : cases) {
    plan.reset();
    read(withLines(c.factors, noiseSection(c.asked, 2, "0")));
    ASSERT_TRUE(plan) << c.what << "\n" << console.transcript();
    const int16_t factorCount = plan->controlFactorCount;
    // k counts from 1 like the plan's slots, whereas the expected columns are a plain vector
    // counted from 0, hence the k - 1.
    for (size_t k = 1; k <= c.columns.size(); ++k) {
      const NoiseFactor& noise = plan->noiseFactors[k];
      const int16_t column = c.columns[k - 1];
      EXPECT_EQ(column, noise.column) << c.what << ", noise factor " << k;
      // The name is "N1" padded with blanks, so its first two characters give "N1L" and the first
      // level name is "N1L1  ". This works because the factors of each case end up in different
      // columns; in a shared one only the last factor's names would be found.
      std::string levelPrefix = noise.name.substr(0, 2) + "L";
      EXPECT_EQ(levelPrefix + "1  ", plan->noiseLevelNames[column][1])
          << c.what;
      // The letter is a single digit, so this way of building it holds for columns up to 9; the
      // cases go up to 6.
      if (column > factorCount) {
        EXPECT_EQ(std::string(1, static_cast<char>('0' + column)),
                  plan->columnLabels[column].letter)
            << c.what;
        EXPECT_EQ(noise.name, plan->columnLabels[column].name) << c.what;
      } else {
        EXPECT_EQ(plan->factors[column].letter,
                  plan->columnLabels[column].letter)
            << c.what;
      }
    }
    EXPECT_EQ(c.logColumnCount, plan->logColumnCount) << c.what;
  }
}

TEST_F(ParameterFileTest, ALaterNoiseFactorInTheSameColumnReplacesNames) {
  read(withLines(kCastingFactors,
                 {"NOISE", "2", "DUST, 2, 2, NONE, SOME",
                  "HEAT, 2, 2, COLD, HOT", "0"}));
  ASSERT_TRUE(plan);
  // Level names are kept once per column, so those of HEAT take the place of NONE and SOME. The
  // column's label still belongs to control factor B, and no column is added to the log.
  EXPECT_EQ("COLD  ", plan->noiseLevelNames[2][1]);
  EXPECT_EQ("HOT   ", plan->noiseLevelNames[2][2]);
  EXPECT_EQ("B", plan->columnLabels[2].letter);
  EXPECT_EQ(4, plan->logColumnCount);
}

// The question is asked when there are noise factors and the flag, rounded to a whole number, is
// not 0; -1 asks just as 1 does. Yes counts in any case and with blanks around it, while Y keeps
// the array. The plan is 49 after a yes, otherwise 4 or 9 by the number of levels. Combinations
// multiply the levels, 3 x 3 x 3 = 27, whatever was chosen, but testPointBase is 100 only when
// those 27 go with a yes.
TEST_F(ParameterFileTest, NoisePlanChoice) {
  const struct {
    const char* what;
    int noiseFactors;
    int levels;
    const char* flag;
    std::vector<std::string> answers;  // empty: no question
    NoisePlan noisePlan;
    int16_t combinations;
    int16_t testPointBase;
  } cases[] = {
      {"two 3-level factors, factorial", 2, 3, "1", {"yes"}, 49, 9, 10},
      {"three 3-level factors, factorial", 3, 3, "1", {"YES"}, 49, 27, 100},
      {"three 3-level factors, L9 kept", 3, 3, "1", {""}, 9, 27, 10},
      {"three 2-level factors, factorial", 3, 2, "1", {" Yes "}, 49, 8, 10},
      {"one 3-level factor, factorial", 1, 3, "1", {"yEs"}, 49, 3, 10},
      {"an answer other than yes", 2, 2, "1", {"Y"}, 4, 4, 10},
      {"no choice offered", 3, 3, "0", {}, 9, 27, 10},
      {"a flag that rounds to 0", 2, 2, "0.4", {}, 4, 4, 10},
      {"a half rounds to the even 0", 2, 2, "0.5", {}, 4, 4, 10},
      {"a flag that rounds to 1", 2, 2, "0.6", {"yes"}, 49, 4, 10},
      {"a negative flag", 2, 2, "-1", {"yes"}, 49, 4, 10},
      {"no noise factors", 0, 2, "1", {}, 0, 1, 10},
  };
  for (const auto& c : cases) {
    console = ScriptedConsole();
    plan.reset();
    // As many entries as there are noise factors, each of them 1. They all share control column 1,
    // which the reading accepts and which does not affect the combination count.
    std::vector<int> columns(static_cast<size_t>(c.noiseFactors), 1);
    read(withLines(kThreeFactors, noiseSection(columns, c.levels, c.flag)),
         false, c.answers);
    ASSERT_TRUE(plan) << c.what << "\n" << console.transcript();
    EXPECT_EQ(c.noisePlan, plan->noisePlan) << c.what;
    EXPECT_EQ(c.combinations, plan->noiseCombinationCount) << c.what;
    EXPECT_EQ(c.testPointBase, plan->testPointBase) << c.what;
    // An empty list and a list with one empty answer are different cases: the first demands a
    // silent console, the second the full question followed by ENTER.
    if (c.answers.empty()) {
      EXPECT_EQ("", console.transcript()) << c.what;
    } else {
      const std::string array = c.levels == 2 ? "L4" : "L9";
      EXPECT_EQ("*****\n"
                " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY " +
                    array + " (DEFAULT)\n"
                            "        YES                        OR       "
                            "<ENTER>\n"
                            "? " + c.answers[0] + "\n",
                console.transcript())
          << c.what;
    }
  }
}

// The echo shows items in the order they are read but leaves out the noise marker: the number of
// noise factors follows the last control level directly. Factor 1 has two level lines, although
// the plan later holds three levels for it. A whole number of 0 or more appears with a blank on
// each side.
TEST_F(ParameterFileTest, EchoShowsEveryItem) {
  read({"ECHO TEST", "3", "A, SPEED, 2, LO, HI", ", , 3, X1, X2, X3",
        "C, LONG NAME OF FACTOR, 3, ABCDEFGH, B, C", "NOISE", "2",
        "AMBIENT TEMPERATURE, 1, 3, COLD, MILD, HOT",
        "DUST AND FINE PARTICLES, 7, 3, NONE, SOME, LOTS", "0"},
       true);
  ASSERT_TRUE(plan) << console.transcript();
  const std::vector<std::string> expected = {
      "ECHO TEST",
      echoed(" 3 ", "!NUMBER OF CONTROL FACTORS"),
      echoed("A", "! CHARACTER REPRESENTING CONTROL FACTOR  1"),
      echoed("  SPEED     ", "! NAME OF CONTROL FACTOR  1"),
      echoed(" 2 ", "! NUMBER OF LEVELS OF CONTROL FACTOR  1"),
      echoed("LO    ", "! NAME OF LEVEL  1 OF CONTROL FACTOR  1"),
      echoed("HI    ", "! NAME OF LEVEL  2 OF CONTROL FACTOR  1"),
      // The letter is echoed empty before it becomes "e".
      echoed("", "! CHARACTER REPRESENTING CONTROL FACTOR  2"),
      echoed("  empty     ", "! NAME OF CONTROL FACTOR  2"),
      echoed(" 3 ", "! NUMBER OF LEVELS OF CONTROL FACTOR  2"),
      echoed("X1    ", "! NAME OF LEVEL  1 OF CONTROL FACTOR  2"),
      echoed("X2    ", "! NAME OF LEVEL  2 OF CONTROL FACTOR  2"),
      echoed("X3    ", "! NAME OF LEVEL  3 OF CONTROL FACTOR  2"),
      echoed("C", "! CHARACTER REPRESENTING CONTROL FACTOR  3"),
      echoed("  LONG NAME ", "! NAME OF CONTROL FACTOR  3"),
      echoed(" 3 ", "! NUMBER OF LEVELS OF CONTROL FACTOR  3"),
      echoed("ABCDEF", "! NAME OF LEVEL  1 OF CONTROL FACTOR  3"),
      echoed("B     ", "! NAME OF LEVEL  2 OF CONTROL FACTOR  3"),
      echoed("C     ", "! NAME OF LEVEL  3 OF CONTROL FACTOR  3"),
      echoed(" 2 ", "! NUMBER OF NOISE FACTORS "),
      // Noise names are echoed as read; 19 characters just fit.
      "AMBIENT TEMPERATURE! NAME OF NOISE FACTOR  1",
      echoed(" 1 ", "! COLUMN NUMBER ASSIGNED TO NOISE FACTOR  1"),
      echoed(" 3 ", "! NUMBER OF LEVELS OF NOISE FACTOR  1"),
      echoed("COLD  ", "! NAME OF NOISE LEVEL  1 OF NOISE FACTOR  1"),
      echoed("MILD  ", "! NAME OF NOISE LEVEL  2 OF NOISE FACTOR  1"),
      echoed("HOT   ", "! NAME OF NOISE LEVEL  3 OF NOISE FACTOR  1"),
      // A longer one pushes its label to column 20 of the next line.
      "DUST AND FINE PARTICLES",
      echoed("", "! NAME OF NOISE FACTOR  2"),
      // The column as the file gives it; the level names stand under the
      // column it became.
      echoed(" 7 ", "! COLUMN NUMBER ASSIGNED TO NOISE FACTOR  2"),
      echoed(" 3 ", "! NUMBER OF LEVELS OF NOISE FACTOR  2"),
      echoed("NONE  ", "! NAME OF NOISE LEVEL  1 OF NOISE FACTOR  4"),
      echoed("SOME  ", "! NAME OF NOISE LEVEL  2 OF NOISE FACTOR  4"),
      echoed("LOTS  ", "! NAME OF NOISE LEVEL  3 OF NOISE FACTOR  4"),
      echoed(" 0 ", "!  NOISE ARRAY   L 9    IS AUTOMATICALLY USED"),
  };
  // The screen has 34 lines but only 33 items: the noise factor name that is too long for its line
  // takes two, with a single pause.
  EXPECT_EQ(expected, screenLines());
  // One pause of a second before each echoed line.
  EXPECT_EQ(std::vector<int>(33, 1), console.pauses());
}

TEST_F(ParameterFileTest, EchoOfTheChoiceFlag) {
  const std::vector<std::string> question = {
      "*****",
      " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY L4 (DEFAULT)",
      "        YES                        OR       <ENTER>", "? "};
  const struct {
    const char* flag;
    std::vector<std::string> lines;  // after the last noise level name
  } cases[] = {
      // 86 columns: the last item of the label does not fit in 80 and goes
      // to the next screen line.
      {"1",
       {echoed(" 1 ", "!   CHOICE BETWEEN FACTORIAL AND NOISE ARRAY   L 4 "),
        "   IS TO BE MADE"}},
      {"0", {echoed(" 0 ", "!  NOISE ARRAY   L 4    IS AUTOMATICALLY USED")}},
      {"0.4",
       {echoed(" .4 ", "!  NOISE ARRAY   L 4    IS AUTOMATICALLY USED")}},
  };
  for (const auto& c : cases) {
    // A new console also drops the answer queued below, which is left over when the flag does not
    // lead to a question.
    console = ScriptedConsole();
    plan.reset();
    read(withLines(kThreeFactors, noiseSection({1, 2}, 2, c.flag)), true,
         {""});
    ASSERT_TRUE(plan) << c.flag;
    std::vector<std::string> lines = screenLines();
    // Everything before this line is the same for each flag and is checked in the test above.
    // Noise factor 2 asked for column 2, a control column, so its level names carry the number 2.
    auto last = std::find(lines.begin(), lines.end(),
                          echoed("N2L2  ", "! NAME OF NOISE LEVEL  2 OF "
                                           "NOISE FACTOR  2"));
    ASSERT_NE(lines.end(), last) << c.flag;
    // Only the entry for flag 1 has two lines, so that size picks out the case with the question.
    // The echo of .4 shows the flag as read, while the decision uses the rounded 0.
    std::vector<std::string> expected = c.lines;
    // Only the flag that offers the choice asks the question.
    if (c.lines.size() == 2)
      expected.insert(expected.end(), question.begin(), question.end());
    EXPECT_EQ(expected, std::vector<std::string>(last + 1, lines.end()))
        << c.flag;
  }
}

TEST_F(ParameterFileTest, NoEchoOfTheFlagWithoutNoiseFactors) {
  // Flag 1 would offer the choice, but without noise factors it is neither echoed nor followed by
  // the question, so the number of noise factors is the last line on the screen.
  read(withLines(kThreeFactors, {"NOISE", "0", "1"}), true);
  ASSERT_TRUE(plan);
  std::vector<std::string> lines = screenLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(echoed(" 0 ", "! NUMBER OF NOISE FACTORS "), lines.back());
  EXPECT_EQ(0, plan->noisePlan);
}

// A stop or a rejection that comes from a word read as 0 names, on the
// error stream, the file, the line and the text read; a word on the
// title's line comes from a comma in the title.
TEST_F(ParameterFileTest, AWordReadAsZeroIsNamedOnTheErrorStream) {
  const struct {
    const char* what;
    std::vector<std::string> file;
    const char* errors;
  } cases[] = {
      {"a comma in the title",
       withLines({"SOYBEAN FERTILIZER L9, C ON COLUMN 3", "3"},
                 {"A, N, 3, 1, 2, 3", "B, P, 3, 1, 2, 3", "C, K, 3, 1, 2, 3",
                  "0"}),
       "l9static: TEST.PAR line 1: the number of factors was read from 'C ON "
       "COLUMN 3', which is not a number: a comma in the title splits it; put "
       "the title in double quotes\n"},
      {"a word for the number of factors",
       {"SOY", "FOUR", "A, N, 3, 1, 2, 3"},
       "l9static: TEST.PAR line 2: the number of factors was read from "
       "'FOUR', which is not a number\n"},
      {"a word for a level count",
       withLines({"WELD TRIAL", "3", "A, CURRENT, 3, 8 KA, 9 KA, 10 KA"},
                 {"B, WELD TIME, THREE, 6, 8, 10"}),
       "l9static: TEST.PAR line 4: the number of levels of control factor 2 "
       "was read from 'THREE', which is not a number\n"},
      {"a word for a noise factor's column",
       withLines(kThreeFactors, {"NOISE", "1", "DUST, FIRST, 2, A, B", "0"}),
       "l9static: TEST.PAR line 8: the column of noise factor 1 was read from "
       "'FIRST', which is not a number\n"},
      {"a word for a noise factor's level count",
       withLines(kThreeFactors, {"NOISE", "1", "DUST, 1, TWO, A, B", "0"}),
       "l9static: TEST.PAR line 8: the number of levels of noise factor 1 was "
       "read from 'TWO', which is not a number\n"},
      // A number that is refused is the file's own word.
      {"five factors", {"SOY", "5"}, ""},
      {"a level count of 4",
       withLines({"WELD TRIAL", "3"}, {"A, CURRENT, 4, 1, 2, 3, 4"}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console = ScriptedConsole();
    stop.reset();
    askedAgain = false;
    read(c.file);
    // Either ending will do, since this test is about the note alone: a wrong number of factors
    // stops the run, while a wrong level count of a control factor can lead back to the file name.
    EXPECT_TRUE(stop || askedAgain);
    EXPECT_EQ(c.errors, console.errors());
  }
}

// The reading itself writes nothing: it records the items read, up to
// where it ended, and how it ended, for the echo and the stop to be shown
// from.
TEST(ParameterFileRead, RecordsTheItemsUpToWhereTheReadingEnded) {
  // The title and the count make 2 items and each factor 6: letter, name, level count and three
  // level names. The three factors thus give 2 + 18 = 20.
  const std::vector<std::string> factors = {
      "WELD TRIAL", "3", "A, CURRENT, 3, 8 KA, 9 KA, 10 KA",
      "B, WELD TIME, 3, 6, 8, 10", "C, FORCE, 3, 2.0, 2.5, 3.0"};
  const struct {
    const char* what;
    std::vector<std::string> lines;
    size_t items;           // the items read
    std::string lastText;   // the last item's value, for a text item
    std::vector<std::string> stopLines;  // empty: no stop
    std::string wordNote;
  } cases[] = {
      {"four noise factors", withLines(factors, {"NOISE", "4"}), 20, "3.0   ",
       {"  NUMBER OF NOISE FACTORS limited TO 1 OR 2 only ",
        "  PLEASE CORRECT IN .PAR INPUT FILE"},
       ""},
      {"a file that ends in the second factor",
       {"WELD TRIAL", "3", "A, CURRENT, 3, 8 KA, 9 KA, 10 KA", "B, WELD TIME"},
       10, "  WELD TIME ", {"Input past end of file"}, ""},
      {"a word for a noise factor's column",
       withLines(factors, {"NOISE", "1", "DUST, NONE, 2, LOW, HIGH"}), 23, "",
       {" NOISE FACTORS ASSIGNMENT  IS  LIMITED TO COLUMNS 1 TO 4 only ",
        " Please CORRECT IT IN THE .PAR FILE"},
       "l9static: T.PAR line 8: the column of noise factor 1 was read from "
       "'NONE', which is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.put("T.PAR", fileOf(c.lines));
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading("T.PAR", reason);
    ItemReader reader(*file, "T.PAR");
    const ParameterFileRead read = readParameterFile(reader, "T.PAR");
    // The refused noise factor count is not among the 20 items of the first case, whereas the
    // column in the third is: 20, then the count, the name and the column make 23. ASSERT also
    // keeps front and back below from being used on an empty list.
    ASSERT_EQ(c.items, read.items.size());
    EXPECT_EQ(ReadItem::Form::kTitle, read.items.front().form);
    EXPECT_EQ("WELD TRIAL", read.items.front().text);
    // An empty lastText skips the check, for the case whose last item is a number and not text.
    if (!c.lastText.empty()) {
      EXPECT_EQ(c.lastText, read.items.back().text);
    }
    const RunStopped* stop = std::get_if<RunStopped>(&read.ending);
    ASSERT_NE(nullptr, stop);
    EXPECT_EQ(c.stopLines, stop->lines);
    // The note has no line end here; on the error stream of the fixture's tests it is followed by
    // one.
    EXPECT_EQ(c.wordNote, read.wordNote);
    // None of the files gets as far as the choice flag, so no choice may be reported as offered.
    EXPECT_FALSE(read.noisePlanOffered);
  }
}

// The column read as 0 is kept with its label, the last item before the
// stop.
TEST(ParameterFileRead, TheItemThatStoppedTheReadingIsKeptWhenItWasRead) {
  // Here the 0 stands in the file itself. Its value can only be shown in an echo if the item is
  // recorded before the column is checked.
  MemoryFileSystem files;
  files.put("T.PAR", fileOf({"WELD TRIAL", "3", "A, CURRENT, 3, 8, 9, 10",
                             "B, TIME, 3, 6, 8, 10", "C, FORCE, 3, 2, 3, 4",
                             "NOISE", "1", "DUST, 0, 2, LOW, HIGH"}));
  std::string reason;
  std::unique_ptr<InputFile> file = files.openForReading("T.PAR", reason);
  ItemReader reader(*file, "T.PAR");
  const ParameterFileRead read = readParameterFile(reader, "T.PAR");
  ASSERT_TRUE(std::holds_alternative<RunStopped>(read.ending));
  const ReadItem& last = read.items.back();
  EXPECT_EQ(ReadItem::Form::kInteger, last.form);
  EXPECT_EQ(0, last.integer);
  // The label is kept in parts, the text and the number. The text ends in a blank and the number
  // starts with one, which gives the two blanks of "NOISE FACTOR  1" on the screen.
  EXPECT_EQ((std::vector<std::string>{
                "! COLUMN NUMBER ASSIGNED TO NOISE FACTOR ", " 1"}),
            last.label);
}

}  // namespace
