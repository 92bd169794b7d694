/*
 * Runs the settings dialogue on fixed analysis data and checks what it asks on the screen, what it
 * writes to file 7 and which passes it hands to a callback. The dialogue takes the nominal levels
 * first, then the optimum levels, then new ones again and again. Zeros for every factor end it
 * after the nominal question, where they are an ordinary answer, and so does an answer source that
 * has nothing more to give. Most tests queue typed lines in the fixture's scripted console; two
 * put a prepared list of levels in its place. Expected figures follow from the small table of
 * level averages.
 */
#include "driver/settings_dialogue.h"

#include <gtest/gtest.h>

#include "driver/dialogue_answers.h"
#include "report/channel.h"
#include "run/run_answers.h"
#include "report/console_channel.h"
#include "settings/scripted_random.h"
#include "support/fake_platform.h"

namespace {

using Lines = std::vector<std::string>;

// The same text is expected as the result of levelRefusal and as a screen line before "Redo from
// start", so the leading blank counts in both places.
const char kLevelRefusal[] =
    " LEVELS ARE 0 TO 3 (0 LEAVES A FACTOR AT THE OVERALL MEAN)";

// Factors are numbered from 1, so the empty string only fills slot 0 of the letters. The count
// must not exceed 4, the last letter there is; 0 gives a plan without factors.
ExperimentPlan planWith(int factorCount) {
  ExperimentPlan plan;
  plan.controlFactorCount = static_cast<int16_t>(factorCount);
  const char* letters[] = {"", "A", "B", "C", "D"};
  for (int f = 1; f <= factorCount; ++f) plan.factors[f].letter = letters[f];
  return plan;
}

// Level averages around an overall mean of 20 dB; level 0 holds the mean.
FactorEffects effects() {
  // A prediction is the overall mean plus each chosen level's distance from it. Level 1 for all
  // four factors gives 20 + 20 + 6 + 1 + 5 = 52 dB, and level 2 gives 20 - 20 - 6 - 1 - 5 = -12
  // dB. Changing one average shifts the expected values of several tests below.
  FactorEffects e;
  e.MEANFACT[1] = {20, 40, 0, 30};
  e.MEANFACT[2] = {20, 26, 14, 20};
  e.MEANFACT[3] = {20, 21, 19, 20};
  e.MEANFACT[4] = {20, 25, 15, 20};
  return e;
}

TEST(SettingsDialogue, LevelRefusal) {
  EXPECT_EQ(std::nullopt, levelRefusal({0, 1, 2, 3}));
  // One bad level is enough, wherever it stands: just above the range, just below it, last after
  // good ones, or at the top of int16_t. The first vector names its type so that the bare braces
  // after it can be deduced.
  for (std::vector<int16_t> levels :
       {std::vector<int16_t>{4}, {-1}, {3, 3, 3, 7}, {0, 0, 32767}})
    EXPECT_EQ(kLevelRefusal, levelRefusal(levels)) << levels.back();
}

TEST(SettingsDialogue, LevelText) {
  const struct {
    int factorCount;
    FactorLevels levels;
    const char* text;
  } cases[] = {
      {4, {0, 1, 2, 3, 1}, "A1 B2 C3 D1 "},
      {3, {0, 2, 0, 1, 0}, "A2 B0 C1 "},
      // Only the last character of a level's plain form is kept.
      {2, {0, 12, -1, 0, 0}, "A2 B1 "},
  };
  // The plan has four factors in every case, so it is the count passed beside it that leaves out D
  // in the second case and C and D in the third.
  for (const auto& c : cases)
    EXPECT_EQ(c.text, levelText(planWith(4), c.factorCount, c.levels));
}

class SettingsDialogueTest : public ::testing::Test {
 protected:
  SettingsDialogueTest() {
    // Name and unit are padded with blanks to 12 characters, and the report prints them with the
    // padding, so expected lines must be built from these exact strings.
    data.QCNAME = "  WEIGHT    ";
    data.QCUNITS = " G/M2       ";
    anova.OVMEAN = 20;
    anova.PREDERR = 40;
    anova.PREDERRRATIO = 2;
    // This is only the text shown on the OPTIMUM line. The levels themselves are in OPTLEVEL,
    // which a test must set for itself when its answers refer to the optimum.
    anova.OPTLEVELTEXT = "A2 B1 C3 D0";
  }
  void run(int factorCount, SnType type, const Lines& answers) {
    // All answers are queued before the dialogue starts, since it runs to its end within one call.
    for (const std::string& line : answers) console.addAnswer(line);
    RunOptions options;
    DialogueAnswers dialogue(screen, options);
    runSettingsDialogue(planWith(factorCount), type, data, effects(), anova,
                        screen, file7, clock, random, dialogue);
    // An answer left over means that the dialogue ended sooner than the test planned, even where
    // the output looks right.
    EXPECT_EQ(0u, console.answersLeft());
  }
  Lines screenLines() const { return splitLines(console.transcript()); }
  Lines fileLines() const { return splitLines(file7.text(), "\r\n"); }

  MeasuredData data;
  AnovaResult anova;
  ScriptedConsole console;
  // Members are built in the order they are declared, so the console has to stand before the
  // channel made from it.
  ConsoleChannel screen{console};
  StringChannel file7{"\r\n"};
  FixedClock clock;
  ScriptedRandom random{{0.75f}};
};

// Zeros at the optimum question end the dialogue before anything is
// evaluated: file 7 gets nothing.
TEST_F(SettingsDialogueTest, QuestionsAndZerosAtTheOptimum) {
  run(4, SnType::kMean, {"1,2,3,1", "0,0,0,0"});
  EXPECT_EQ(
      " GIVE  NOMINAL  SETTINGS\n"
      " NOMA?, NOMB?, NOMC?, NOMD?; \n"
      "? 1,2,3,1\n"
      " GIVE THE OPTIMUM SETTINGS\n"
      " OPTA?, OPTB?, OPTC?, OPTD? else 0,0,0,0\n"
      "? 0,0,0,0\n",
      console.transcript());
  EXPECT_EQ("", file7.text());
}

TEST_F(SettingsDialogueTest, ThreeFactorQuestions) {
  // With three factors the closing hint shrinks to three zeros as well, and three zeros are what
  // ends the dialogue.
  run(3, SnType::kMean, {"1,2,3", "0,0,0"});
  EXPECT_EQ(
      " GIVE  NOMINAL  SETTINGS\n"
      " NOMA?, NOMB?, NOMC?; \n"
      "? 1,2,3\n"
      " GIVE THE OPTIMUM SETTINGS\n"
      " OPTA?, OPTB?, OPTC? else 0,0,0\n"
      "? 0,0,0\n",
      console.transcript());
  EXPECT_EQ("", file7.text());
}

TEST_F(SettingsDialogueTest, RefusedAnswers) {
  // The first seven answers go to the nominal question, and only "1,,3,1" is accepted. A wrong
  // number of items or a letter brings just "Redo from start"; a level out of range brings the
  // refusal first. The optimum question refuses 4 in the same way. The last answer, "0,,,", counts
  // as four zeros and ends the dialogue.
  run(4, SnType::kFifth,
      {"", "1,2,3", "1,2,7,1", "-1,0,0,0", "1,2,3,1,2", "x,1,1,1", "1,,3,1",
       "1,1,1,4", "1,1,1,1", "0,,,"});
  const Lines expected = {
      " GIVE  NOMINAL  SETTINGS",
      " NOMA?, NOMB?, NOMC?, NOMD?; ",
      "? ",
      "Redo from start",
      "? 1,2,3",
      "Redo from start",
      "? 1,2,7,1",
      kLevelRefusal,
      "Redo from start",
      "? -1,0,0,0",
      kLevelRefusal,
      "Redo from start",
      "? 1,2,3,1,2",
      "Redo from start",
      "? x,1,1,1",
      "Redo from start",
      "? 1,,3,1",
      " GIVE THE OPTIMUM SETTINGS",
      " OPTA?, OPTB?, OPTC?, OPTD? else 0,0,0,0",
      "? 1,1,1,4",
      kLevelRefusal,
      "Redo from start",
      "? 1,1,1,1",
  };
  Lines lines = screenLines();
  ASSERT_GE(lines.size(), expected.size());
  // Only the beginning of the screen is compared, up to the accepted optimum answer; the settings
  // block and the next question follow it.
  EXPECT_EQ(expected, Lines(lines.begin(), lines.begin() + expected.size()));
  // The empty item between two commas is level 0.
  EXPECT_EQ(" NOMINAL = (A1 B0 C3 D1 )", fileLines()[3]);
}

// The fifth S/N type shows the settings block and nothing else, which lays
// bare the passes.
TEST_F(SettingsDialogueTest, SettingsBlockInEveryPass) {
  // Four answers give two blocks: the nominal levels have no block of their own, and the closing
  // zeros write none.
  run(4, SnType::kFifth, {"1,2,3,1", "2,1,3,0", "1,1,1,1", "0,0,0,0"});
  const Lines firstBlock = {"",
                            " *******",
                            " ",
                            " NOMINAL = (A1 B2 C3 D1 )",
                            " OPTIMUM = (A2 B1 C3 D0)",
                            " NEW SETTINGS = (A2 B1 C3 D0 )",
                            ""};
  // The OPTIMUM line keeps the optimum of the analysis in a new pass.
  const Lines secondBlock = {"",
                             " *******",
                             " ",
                             " NOMINAL = (A1 B2 C3 D1 )",
                             " OPTIMUM = (A2 B1 C3 D0)",
                             " NEW SETTINGS = (A1 B1 C1 D1 )",
                             ""};
  Lines file = firstBlock;
  file.insert(file.end(), secondBlock.begin(), secondBlock.end());
  EXPECT_EQ(file, fileLines());

  // The dashes and the questions go to the screen alone, which is why the file is just the two
  // blocks end to end.
  const std::string dashes(53, '-');
  Lines screen = {" GIVE  NOMINAL  SETTINGS",
                  " NOMA?, NOMB?, NOMC?, NOMD?; ",
                  "? 1,2,3,1",
                  " GIVE THE OPTIMUM SETTINGS",
                  " OPTA?, OPTB?, OPTC?, OPTD? else 0,0,0,0",
                  "? 2,1,3,0"};
  screen.insert(screen.end(), firstBlock.begin(), firstBlock.end());
  for (const char* line :
       {dashes.c_str(), "", " GIVE THE NEW SETTINGS",
        " NEWA?, NEWB?, NEWC?, NEWD? else 0,0,0,0", "? 1,1,1,1"})
    screen.push_back(line);
  screen.insert(screen.end(), secondBlock.begin(), secondBlock.end());
  for (const char* line :
       {dashes.c_str(), "", " GIVE THE NEW SETTINGS",
        " NEWA?, NEWB?, NEWC?, NEWD? else 0,0,0,0", "? 0,0,0,0"})
    screen.push_back(line);
  EXPECT_EQ(screen, screenLines());
}

// The nominal levels all at 0 predict the overall mean, 20 dB: a mean of
// 10. Level A1 predicts 40 dB (100) and A2 0 dB (1). A prediction error of
// 40 dB with draws of 0.75 (r = 0.5) puts every reading 20 dB higher.
TEST_F(SettingsDialogueTest, EachPassReportsItsPrediction) {
  run(4, SnType::kMean, {"0,0,0,0", "1,0,0,0", "2,0,0,0", "0,0,0,0"});
  const std::string Q = data.QCNAME;
  const std::string U = data.QCUNITS;
  Lines lines = fileLines();
  // Each pass takes 19 lines, 7 for the settings block and 12 for the report, so a line of the
  // second pass stands 19 below its counterpart in the first.
  ASSERT_EQ(38u, lines.size());
  EXPECT_EQ(" NOMINAL = (A0 B0 C0 D0 )", lines[3]);
  EXPECT_EQ(" NEW SETTINGS = (A1 B0 C0 D0 )", lines[5]);
  EXPECT_EQ(" " + Q + " FOR NOMINAL = " + "   10.00" + " " + U, lines[7]);
  EXPECT_EQ(" " + Q + " FOR OPTIMUM = " + " 100    " + U, lines[8]);
  // The error ratio of 2 halves and doubles the predicted 100.
  EXPECT_EQ("        RANGE ==> (  50      -TO- 200     ) ", lines[9]);
  // A reading is 40 + 20 = 60 dB, which is 1000. Only the first two of the eight are compared.
  EXPECT_EQ(0u, lines[14].find(" 1000      1000     "));
  EXPECT_EQ("  INCREASE = OPTIMUM-NOMINAL =  90       G/M2       ", lines[16]);

  EXPECT_EQ(" NEW SETTINGS = (A2 B0 C0 D0 )", lines[24]);
  EXPECT_EQ(" " + Q + " FOR NOMINAL = " + "   10.00" + " " + U, lines[26]);
  EXPECT_EQ(" " + Q + " FOR OPTIMUM = " + " 1      " + U, lines[27]);
  // Here it is 0 + 20 = 20 dB, which is 10.
  EXPECT_EQ(0u, lines[33].find(" 10        10       "));
  // The difference keeps its sign when the new settings do worse: 1 - 10 = -9.
  EXPECT_EQ(
      "  INCREASE = OPTIMUM-NOMINAL = " + std::string("-9      ") + " " + U,
      lines[35]);
  EXPECT_EQ("  MEAN " + Q + " =" + " 10     " + " " + U, lines[37]);
  // Each block of readings is seeded with the clock's seconds.
  EXPECT_EQ((std::vector<double>{30, 30}), random.seeds);
}

TEST_F(SettingsDialogueTest, NoFactorCountAsksNothing) {
  // Both headings still appear, but no question is put and no answer is read.
  run(0, SnType::kMean, {});
  EXPECT_EQ(" GIVE  NOMINAL  SETTINGS\n GIVE THE OPTIMUM SETTINGS\n",
            console.transcript());
  EXPECT_EQ("", file7.text());
}

// Answers that come from elsewhere than the console: the passes given in
// advance, "optimum" standing for the levels of the analysis.
class ListedAnswers : public RunAnswers {
 public:
  explicit ListedAnswers(std::vector<std::optional<FactorLevels>> passes)
      : passes_(std::move(passes)) {}
  bool factorialNoisePlan(int16_t) override { return false; }
  std::optional<FactorLevels> settingLevels(
      int pass, int factorCount, const FactorLevels& optimum) override {
    // Recorded before the end of the list is checked, so the call that ends the dialogue is
    // counted too.
    asked.push_back(pass);
    counts.push_back(factorCount);
    optimumSeen = optimum;
    // Past the end, an empty result tells the dialogue to stop. A negative pass would become a
    // huge number in the cast and stop it as well.
    if (static_cast<size_t>(pass) >= passes_.size()) return std::nullopt;
    const std::optional<FactorLevels>& levels = passes_[pass];
    // An empty entry inside the list means something else: it is replaced by the optimum levels
    // and never returned empty.
    return levels ? levels : std::optional<FactorLevels>(optimum);
  }
  std::vector<int> asked;
  std::vector<int> counts;
  FactorLevels optimumSeen{};

 private:
  std::vector<std::optional<FactorLevels>> passes_;
};

TEST_F(SettingsDialogueTest, PassesFromOtherAnswers) {
  // Slot 0 is unused, so this reads A2 B1 C3 D0 and agrees with the fixture's OPTLEVELTEXT.
  anova.OPTLEVEL = {0, 2, 1, 3, 0};
  // Nominal, then the optimum levels (nothing in the list), then new ones.
  ListedAnswers answers(
      {FactorLevels{0, 1, 2, 3, 1}, std::nullopt, FactorLevels{0, 1, 1, 1, 1}});
  runSettingsDialogue(planWith(4), SnType::kFifth, data, effects(), anova,
                      screen, file7, clock, random, answers);
  // Three passes are listed, and the fourth request, number 3, finds nothing and ends the
  // dialogue.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), answers.asked);
  EXPECT_EQ((std::vector<int>{4, 4, 4, 4}), answers.counts);
  EXPECT_EQ((FactorLevels{0, 2, 1, 3, 0}), answers.optimumSeen);
  const Lines lines = fileLines();
  // Two blocks of 7 lines, for the optimum and the new levels; the second one's NEW SETTINGS line
  // is therefore 7 + 5 = 12.
  ASSERT_EQ(14u, lines.size());
  EXPECT_EQ(" NOMINAL = (A1 B2 C3 D1 )", lines[3]);
  EXPECT_EQ(" NEW SETTINGS = (A2 B1 C3 D0 )", lines[5]);
  EXPECT_EQ(" NEW SETTINGS = (A1 B1 C1 D1 )", lines[12]);
}

// Nothing for the nominal settings: no pass at all, file 7 stays empty.
TEST_F(SettingsDialogueTest, NoNominalSettingsEndsAtOnce) {
  ListedAnswers answers({});
  runSettingsDialogue(planWith(3), SnType::kSmallerTheBetter, data, effects(),
                      anova, screen, file7, clock, random, answers);
  EXPECT_EQ((std::vector<int>{0}), answers.asked);
  EXPECT_EQ("", file7.text());
}

}  // namespace

// Each pass is handed on with the values its report shows: the nominal
// settings first, then the optimum pass and a new pass (mean type: the
// value is 10^(S/N / 20), the range divides and multiplies it by
// PREDERRRATIO, the readings take S/N + PREDERR x 0.5 for the draw 0.75).
TEST_F(SettingsDialogueTest, PassesHandedOnInOrder) {
  for (const char* line : {"2,2,2,2", "1,1,1,1", "3,0,0,0", "0,0,0,0"})
    console.addAnswer(line);
  std::vector<SettingsPassResult> passes;
  RunOptions options;
  DialogueAnswers dialogue(screen, options);
  runSettingsDialogue(
      planWith(4), SnType::kMean, data, effects(), anova, screen, file7, clock,
      random, dialogue,
      [&](const SettingsPassResult& pass) { passes.push_back(pass); });
  // The closing zeros are not handed on as a pass.
  ASSERT_EQ(3u, passes.size());
  EXPECT_EQ(0, passes[0].number);
  EXPECT_EQ((FactorLevels{0, 2, 2, 2, 2}), passes[0].levels);
  EXPECT_FLOAT_EQ(-12, passes[0].snRatio);
  // The nominal pass carries levels and S/N ratio but no report; its value turns up as
  // nominalValue in the next pass.
  EXPECT_FALSE(passes[0].outcome.reported);
  EXPECT_EQ(1, passes[1].number);
  EXPECT_FLOAT_EQ(52, passes[1].snRatio);
  const SettingsOutcome& optimum = passes[1].outcome;
  EXPECT_TRUE(optimum.reported);
  // 10^(-12 / 20) for the nominal levels, against 10^(52 / 20) = 398.1072 for the optimum ones.
  EXPECT_NEAR(0.2511886f, optimum.nominalValue, 1e-6);
  EXPECT_NEAR(398.1072f, optimum.settingsValue, 1e-3);
  EXPECT_NEAR(199.0536f, optimum.rangeLow, 1e-3);
  EXPECT_NEAR(796.2143f, optimum.rangeHigh, 1e-3);
  EXPECT_NEAR(398.1072f - 0.2511886f, optimum.improvement, 1e-3);
  EXPECT_NEAR(10, optimum.overallMeanValue, 1e-5);
  ASSERT_EQ(8u, optimum.readings.size());
  // 52 + 40 x 0.5 = 72 dB, and 10^(72 / 20) is 3981.072.
  EXPECT_NEAR(3981.072f, optimum.readings[0], 1e-2);
  EXPECT_EQ(2, passes[2].number);
  EXPECT_EQ((FactorLevels{0, 3, 0, 0, 0}), passes[2].levels);
  // Only A leaves the mean: 20 + (30 - 20) = 30 dB.
  EXPECT_FLOAT_EQ(30, passes[2].snRatio);
}
