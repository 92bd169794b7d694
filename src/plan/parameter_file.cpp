#include "plan/parameter_file.h"

#include <cmath>
#include <string>
#include <vector>

#include "plan/item_reader.h"
#include "plan/orthogonal_arrays.h"
#include "platform/console.h"
#include "report/console_channel.h"
#include "report/number_forms.h"
#include "report/text_width.h"
#include "run/run_answers.h"
#include "run/run_stopped.h"

namespace {

// Echoed values stand in the first 19 columns, their labels from column 20.
constexpr int kLabelColumn = 20;

std::string indexText(int n) {
  return plainNumberText(static_cast<int16_t>(n));
}

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// One reading of one parameter file. Each reading starts from an empty
// plan, so nothing of a rejected file survives into the next one.
class ParameterFileReader {
 public:
  ParameterFileReader(ItemReader& items, bool seeMode, ConsoleChannel& screen,
                      RunAnswers& answers)
      : items_(items), seeMode_(seeMode), screen_(screen), answers_(answers) {}

  ParameterFileOutcome read();

 private:
  bool readControlFactor(int i);
  void labelFactorColumns();
  void readNoiseSection();
  void readNoiseFactor(int k, int& ownColumns);
  void chooseNoisePlan(float flag);

  // A number item that the plan keeps as a 16-bit integer. A value beyond
  // 16 bits stops the run: wrapped, it would turn into another count.
  int16_t readInteger(const std::string& itemName);
  // A number item, kept for tellWord.
  float readNumber();

  // Before a stop or a rejection that the number item read last caused:
  // when that item was a word read as 0, the error stream names the file,
  // the line and the text, and says when a comma split the title.
  void tellWord(const std::string& what);

  // Prints the lines of a rejection; the caller then asks for the file name
  // again.
  void showRejection(const std::vector<std::string>& lines);

  // The echo: value, blanks to column 20, label. Each echoed line comes
  // after a one-second pause that a key ends early, so that the user can
  // follow the file as it is read. A label is made of items (texts and the
  // numbers in it), each of which the screen moves to a new line as a whole
  // when it does not fit in the 80 columns.
  using Label = std::vector<std::string>;
  void echoText(const std::string& value, const Label& label);
  void echoNumber(float value, const Label& label);
  void echoNumber(int16_t value, const Label& label);
  void beginEcho();
  void endEcho(const Label& label);

  ItemReader& items_;
  const bool seeMode_;
  ConsoleChannel& screen_;
  RunAnswers& answers_;
  ExperimentPlan plan_;
  std::vector<std::string> rejection_;
  ItemReader::NumberItem lastNumber_;
  long titleLine_ = 0;
};

ParameterFileOutcome ParameterFileReader::read() {
  plan_.experimentTitle = items_.readText();
  titleLine_ = items_.lineNumber();
  if (seeMode_) {
    screen_.pause(1);
    screen_.writeText(plan_.experimentTitle);
    screen_.endLine();
  }

  // The count must be exactly 3 or 4: a count such as 3.5 would leave the
  // fourth column half defined.
  const float count = readNumber();
  if (count != 3.0f && count != 4.0f) {
    tellWord("the number of factors");
    stopRun({"  NUMBER OF FACTORS =  3 AND 4  ARE  ALLOWED WITH THIS PROGRAM"});
  }
  echoNumber(count, {"!NUMBER OF CONTROL FACTORS"});
  plan_.controlFactorCount = static_cast<int16_t>(count);

  for (int i = 1; i <= plan_.controlFactorCount; ++i)
    if (!readControlFactor(i)) return AskNameAgain{rejection_};
  // Slots beyond the count keep the blank factor.
  labelFactorColumns();
  // Every control factor's column is shown in the experimenter's log; noise
  // factors with columns of their own may widen it.
  plan_.logColumnCount = plan_.controlFactorCount;

  const std::string marker = items_.readText();
  if (marker == "0") return plan_;
  if (upperCase(marker) != "NOISE") {
    if (screen_.column() != 0) screen_.endLine();
    screen_.writeText(" CHAR1$  =");
    screen_.writeText(marker);
    screen_.nextZone();
    screen_.writeText(" PROCESS$ =");
    screen_.endLine();
    screen_.writeText(" PARAMETER FILE HAVING MORE DATA ???");
    screen_.endLine();
    return AskNameAgain{
        {" CHAR1$  =" + marker, " PARAMETER FILE HAVING MORE DATA ???"}};
  }
  readNoiseSection();
  return plan_;
}

bool ParameterFileReader::readControlFactor(int i) {
  ControlFactor& factor = plan_.factors[static_cast<size_t>(i)];
  const std::string index = indexText(i);

  // The letter is echoed as read, before an empty one becomes "e".
  const std::string letter = leftChars(items_.readText(), 1);
  echoText(letter, {"! CHARACTER REPRESENTING CONTROL FACTOR ", index});
  factor.letter = letter.empty() ? "e" : letter;

  std::string name = items_.readText();
  if (name.empty()) name = "empty";
  factor.name = "  " + fitWidth(name, 10);
  echoText(factor.name, {"! NAME OF CONTROL FACTOR ", index});

  const int16_t levelCount =
      readInteger("NUMBER OF LEVELS OF CONTROL FACTOR " + index);
  echoNumber(levelCount, {"! NUMBER OF LEVELS OF CONTROL FACTOR ", index});
  // Only the first factor may have two levels (its column then carries a
  // dummy level in the analysis); every factor stands on a three-level
  // column, so no factor may have more than three.
  if (levelCount == 2 && i > 1) {
    tellWord("the number of levels of control factor " + std::to_string(i));
    showRejection(
        {" ERROR IN PARAMETER FILE!  PARAMETER  " + factor.name +
             " SHOULD BE A 3-LEVEL FACTOR",
         " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR"});
    return false;
  }
  if (levelCount != 3 && levelCount != 2) {
    tellWord("the number of levels of control factor " + std::to_string(i));
    showRejection(
        {" ERROR IN PARAMETER FILE!  PARAMETER  " + factor.name + " HAS" +
             indexText(levelCount) + " LEVELS",
         " A CONTROL FACTOR MUST HAVE 3 LEVELS, OR 2 AS THE FIRST FACTOR"});
    return false;
  }
  factor.levelCount = levelCount;

  for (int j = 1; j <= levelCount; ++j) {
    std::string& levelName = factor.levelNames[static_cast<size_t>(j)];
    levelName = fitWidth(items_.readText(), 6);
    echoText(levelName, {"! NAME OF LEVEL ", indexText(j),
                         " OF CONTROL FACTOR ", index});
  }
  // A two-level first factor still stands on a three-level column: runs 7
  // to 9 are at its level 3, which has no name of its own. It is taken as a
  // dummy level repeating level 1, so that those runs enter the averages,
  // OVMEAN and the sums of squares at level 1, as with three level names
  // whose third repeats the first.
  if (levelCount == 2) {
    factor.levelCount = 3;
    factor.levelNames[3] = factor.levelNames[1];
    factor.twoLevelsGiven = true;
  }
  assignDummyLevel(plan_, i);
  return true;
}

void ParameterFileReader::labelFactorColumns() {
  for (size_t c = 1; c <= 4; ++c) {
    plan_.columnLabels[c].letter = plan_.factors[c].letter;
    plan_.columnLabels[c].name = plan_.factors[c].name;
  }
}

void ParameterFileReader::readNoiseSection() {
  const int16_t count = readInteger("NUMBER OF NOISE FACTORS");
  // There are three noise factor slots; a negative count is as wrong as
  // one above 3 and gets the same message.
  if (count > 3 || count < 0)
    stopRun({"  NUMBER OF NOISE FACTORS limited TO 1 OR 2 only ",
             "  PLEASE CORRECT IN .PAR INPUT FILE"});
  echoNumber(count, {"! NUMBER OF NOISE FACTORS "});
  plan_.noiseFactorCount = count;
  // Slots beyond the count keep their single level.
  plan_.noiseCombinationCount = 1;

  int ownColumns = 0;
  for (int k = 1; k <= count; ++k) readNoiseFactor(k, ownColumns);

  // The flag is read even when there are no noise factors.
  const float flag = readNumber();
  chooseNoisePlan(flag);
  plan_.testPointBase = static_cast<int16_t>(
      plan_.noisePlan > 9 && plan_.noiseCombinationCount > 9 ? 100 : 10);
}

void ParameterFileReader::readNoiseFactor(int k, int& ownColumns) {
  NoiseFactor& noise = plan_.noiseFactors[static_cast<size_t>(k)];
  const std::string index = indexText(k);
  const int16_t factorCount = plan_.controlFactorCount;

  const std::string name = items_.readText();
  echoText(name, {"! NAME OF NOISE FACTOR ", index});

  // The column is echoed as the file gives it, before it is placed.
  int16_t column =
      readInteger("COLUMN NUMBER ASSIGNED TO NOISE FACTOR " + index);
  echoNumber(column, {"! COLUMN NUMBER ASSIGNED TO NOISE FACTOR ", index});
  if (column > factorCount) column = static_cast<int16_t>(factorCount + 1);
  if (column <= 0) {
    tellWord("the column of noise factor " + std::to_string(k));
    stopRun({" NOISE FACTORS ASSIGNMENT  IS  LIMITED TO COLUMNS 1 TO 4 only ",
             " Please CORRECT IT IN THE .PAR FILE"});
  }
  noise.name = fitWidth(name, 12);

  // A column beyond the control factors means a column of the noise
  // factor's own, taken in the order the file asks for them. A shared
  // column keeps the control factor's labels.
  if (column > factorCount) {
    ++ownColumns;
    column = static_cast<int16_t>(factorCount + ownColumns);
    std::string digits = plainNumberText(column);
    ColumnLabel& label = plan_.columnLabels[static_cast<size_t>(column)];
    label.letter = digits.substr(digits.size() - 1);
    label.name = noise.name;
    if (column > plan_.logColumnCount) plan_.logColumnCount = column;
  }
  noise.column = column;

  const int16_t levelCount =
      readInteger("NUMBER OF LEVELS OF NOISE FACTOR " + index);
  noise.levelCount = levelCount;
  // One level is no noise at all, and noise arrays need one level count
  // for all noise factors.
  if (levelCount != plan_.noiseFactors[1].levelCount || levelCount <= 1) {
    tellWord("the number of levels of noise factor " + std::to_string(k));
    stopRun({" ALL NOISE FACTORS MUST HAVE EXACTLY 2 or 3 LEVELS ",
             " PLEASE CORRECT IN .PAR INPUT FILE"});
  }
  if (plan_.noiseFactors[1].levelCount == 2) plan_.noisePlan = 4;
  if (plan_.noiseFactors[1].levelCount == 3) plan_.noisePlan = 9;
  echoNumber(levelCount, {"! NUMBER OF LEVELS OF NOISE FACTOR ", index});
  if (levelCount > 3)
    stopRun({" NUMBER OF NOISE LEVELS MAY NOT BE MORE THAN 3",
             " PLEASE CORRECT IT IN THE .PAR INPUT FILE"});
  plan_.noiseCombinationCount =
      static_cast<int16_t>(plan_.noiseCombinationCount * levelCount);

  // Level names are kept by layout column: a later noise factor in the
  // same column replaces those of an earlier one.
  for (int l = 1; l <= levelCount; ++l) {
    std::string& levelName =
        plan_.noiseLevelNames[static_cast<size_t>(column)]
                             [static_cast<size_t>(l)];
    levelName = fitWidth(items_.readText(), 6);
    echoText(levelName, {"! NAME OF NOISE LEVEL ", indexText(l),
                         " OF NOISE FACTOR ", indexText(column)});
  }
}

void ParameterFileReader::chooseNoisePlan(float flag) {
  const bool offered = std::nearbyint(flag) != 0.0f;
  if (plan_.noiseFactorCount != 0) {
    const std::string array = printedNumberText(plan_.noisePlan);
    if (offered)
      echoNumber(flag, {"!   CHOICE BETWEEN FACTORIAL AND NOISE ARRAY   L",
                        array, "   IS TO BE MADE"});
    else
      echoNumber(flag,
                 {"!  NOISE ARRAY   L", array, "   IS AUTOMATICALLY USED"});
  }
  if (!offered || (plan_.noisePlan != 4 && plan_.noisePlan != 9)) return;

  if (screen_.column() != 0) screen_.endLine();
  screen_.writeText("*****");
  screen_.endLine();
  screen_.writeText(plan_.noisePlan == 4
                        ? " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY "
                          "L4 (DEFAULT)"
                        : " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY "
                          "L9 (DEFAULT)");
  screen_.endLine();
  screen_.writeText("        YES                        OR       <ENTER>");
  screen_.endLine();
  if (answers_.factorialNoisePlan(plan_.noisePlan)) plan_.noisePlan = 49;
}

float ParameterFileReader::readNumber() {
  lastNumber_ = items_.readNumberItem();
  return lastNumber_.value;
}

void ParameterFileReader::tellWord(const std::string& what) {
  if (lastNumber_.form != ItemReader::NumberForm::kNotANumber) return;
  // A line of a megabyte is named by its start.
  constexpr size_t kShown = 60;
  std::string phrase = lastNumber_.phrase;
  if (phrase.size() > kShown) phrase = phrase.substr(0, kShown) + "...";
  std::string line = "l9static: " + items_.name() + " line " +
                     std::to_string(lastNumber_.line) + ": " + what +
                     " was read from '" + phrase +
                     "', which is not a number";
  if (lastNumber_.line == titleLine_)
    line += ": a comma in the title splits it; put the title in double quotes";
  screen_.console().writeError(line);
}

int16_t ParameterFileReader::readInteger(const std::string& itemName) {
  const double whole = std::nearbyint(static_cast<double>(readNumber()));
  if (!(whole >= -32768.0 && whole <= 32767.0))
    stopRun({" " + itemName + " IS OUT OF RANGE",
             " PLEASE CORRECT IN .PAR INPUT FILE"});
  return static_cast<int16_t>(whole);
}

void ParameterFileReader::showRejection(
    const std::vector<std::string>& lines) {
  rejection_ = lines;
  if (screen_.column() != 0) screen_.endLine();
  for (const std::string& line : lines) {
    screen_.writeText(line);
    screen_.endLine();
  }
}

void ParameterFileReader::beginEcho() { screen_.pause(1); }

void ParameterFileReader::endEcho(const Label& label) {
  screen_.tabTo(kLabelColumn);
  for (const std::string& item : label) screen_.writeText(item);
  screen_.endLine();
}

void ParameterFileReader::echoText(const std::string& value,
                                   const Label& label) {
  if (!seeMode_) return;
  beginEcho();
  screen_.writeText(value);
  endEcho(label);
}

void ParameterFileReader::echoNumber(float value, const Label& label) {
  if (!seeMode_) return;
  beginEcho();
  screen_.writeNumber(value);
  endEcho(label);
}

void ParameterFileReader::echoNumber(int16_t value, const Label& label) {
  if (!seeMode_) return;
  beginEcho();
  screen_.writeNumber(value);
  endEcho(label);
}

}  // namespace

ParameterFileOutcome readParameterFile(ItemReader& reader, bool seeMode,
                                       ConsoleChannel& screen,
                                       RunAnswers& answers) {
  return ParameterFileReader(reader, seeMode, screen, answers).read();
}

namespace {

std::string trimmedName(const std::string& name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> twoLevelFactorLines(const ExperimentPlan& plan) {
  const ControlFactor& factor = plan.factors[1];
  if (!factor.twoLevelsGiven) return {};
  const std::string first = trimmedName(factor.levelNames[1]);
  const std::string second = trimmedName(factor.levelNames[2]);
  return {" NOTE: FACTOR " + factor.letter +
              " HAS 2 LEVELS: RUNS 7 TO 9 ARE TAKEN AT ITS LEVEL 1 (" + first +
              "),",
          " AS THE DUMMY LEVELS (1 AND 3). TO PUT THEM AT LEVEL 2 INSTEAD, "
          "GIVE 3 LEVEL",
          " NAMES, THE SECOND REPEATED: " + first + ", " + second + ", " +
              second};
}

std::string twoLevelFactorNote(const ExperimentPlan& plan) {
  const ControlFactor& factor = plan.factors[1];
  if (!factor.twoLevelsGiven) return "";
  const std::string first = trimmedName(factor.levelNames[1]);
  const std::string second = trimmedName(factor.levelNames[2]);
  return "factor " + factor.letter +
         " has 2 levels: runs 7 to 9 are taken at its level 1 (" + first +
         "), as the dummy levels (1, 3); to put them at level 2 instead, give "
         "3 level names, the second repeated: " +
         first + ", " + second + ", " + second;
}
