#include "plan/parameter_file.h"

#include <cmath>
#include <string>
#include <vector>

#include "plan/item_source.h"
#include "plan/orthogonal_arrays.h"
#include "run/number_forms.h"
#include "run/run_stopped.h"
#include "run/text_width.h"

namespace {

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
  ParameterFileReader(ItemSource& items, const std::string& fileName)
      : items_(items), fileName_(fileName) {}

  ParameterFileRead read();

 private:
  ParameterFileOutcome readPlan();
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
  // when that item was a word read as 0, the error stream is to name the
  // file, the line and the text, and say when a comma split the title.
  void tellWord(const std::string& what);

  // The items as read, each with its label.
  using Label = std::vector<std::string>;
  void keepText(const std::string& value, const Label& label);
  void keepNumber(float value, const Label& label);
  void keepNumber(int16_t value, const Label& label);

  ItemSource& items_;
  const std::string& fileName_;
  ExperimentPlan plan_;
  ParameterFileRead read_;
  std::vector<std::string> rejection_;
  ItemSource::NumberItem lastNumber_;
  long titleLine_ = 0;
};

ParameterFileRead ParameterFileReader::read() {
  try {
    ParameterFileOutcome outcome = readPlan();
    if (AskNameAgain* rejected = std::get_if<AskNameAgain>(&outcome))
      read_.ending = std::move(*rejected);
    else
      read_.ending = std::get<ExperimentPlan>(std::move(outcome));
  } catch (RunStopped& stop) {
    read_.ending = std::move(stop);
  }
  return std::move(read_);
}

ParameterFileOutcome ParameterFileReader::readPlan() {
  plan_.experimentTitle = items_.readText();
  titleLine_ = items_.lineNumber();
  ReadItem title;
  title.form = ReadItem::Form::kTitle;
  title.text = plan_.experimentTitle;
  read_.items.push_back(std::move(title));

  // The count must be exactly 3 or 4: a count such as 3.5 would leave the
  // fourth column half defined.
  const float count = readNumber();
  if (count != 3.0f && count != 4.0f) {
    tellWord("the number of factors");
    stopRun({"  NUMBER OF FACTORS =  3 AND 4  ARE  ALLOWED WITH THIS PROGRAM"});
  }
  keepNumber(count, {"!NUMBER OF CONTROL FACTORS"});
  plan_.controlFactorCount = static_cast<int16_t>(count);

  for (int i = 1; i <= plan_.controlFactorCount; ++i)
    if (!readControlFactor(i)) return AskNameAgain{rejection_, std::nullopt};
  // Slots beyond the count keep the blank factor.
  labelFactorColumns();
  // Every control factor's column is shown in the experimenter's log; noise
  // factors with columns of their own may widen it.
  plan_.logColumnCount = plan_.controlFactorCount;

  const std::string marker = items_.readText();
  if (marker == "0") return plan_;
  if (upperCase(marker) != "NOISE")
    return AskNameAgain{
        {" CHAR1$  =" + marker, " PARAMETER FILE HAVING MORE DATA ???"},
        marker};
  readNoiseSection();
  return plan_;
}

bool ParameterFileReader::readControlFactor(int i) {
  ControlFactor& factor = plan_.factors[static_cast<size_t>(i)];
  const std::string index = indexText(i);

  // The letter is echoed as read, before an empty one becomes "e".
  const std::string letter = leftChars(items_.readText(), 1);
  keepText(letter, {"! CHARACTER REPRESENTING CONTROL FACTOR ", index});
  factor.letter = letter.empty() ? "e" : letter;

  std::string name = items_.readText();
  if (name.empty()) name = "empty";
  factor.name = "  " + fitWidth(name, 10);
  keepText(factor.name, {"! NAME OF CONTROL FACTOR ", index});

  const int16_t levelCount =
      readInteger("NUMBER OF LEVELS OF CONTROL FACTOR " + index);
  keepNumber(levelCount, {"! NUMBER OF LEVELS OF CONTROL FACTOR ", index});
  // Only the first factor may have two levels (its column then carries a
  // dummy level in the analysis); every factor stands on a three-level
  // column, so no factor may have more than three.
  if (levelCount == 2 && i > 1) {
    tellWord("the number of levels of control factor " + std::to_string(i));
    rejection_ = {" ERROR IN PARAMETER FILE!  PARAMETER  " + factor.name +
             " SHOULD BE A 3-LEVEL FACTOR",
         " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR"};
    return false;
  }
  if (levelCount != 3 && levelCount != 2) {
    tellWord("the number of levels of control factor " + std::to_string(i));
    rejection_ = {" ERROR IN PARAMETER FILE!  PARAMETER  " + factor.name + " HAS" +
             indexText(levelCount) + " LEVELS",
         " A CONTROL FACTOR MUST HAVE 3 LEVELS, OR 2 AS THE FIRST FACTOR"};
    return false;
  }
  factor.levelCount = levelCount;

  for (int j = 1; j <= levelCount; ++j) {
    std::string& levelName = factor.levelNames[static_cast<size_t>(j)];
    levelName = fitWidth(items_.readText(), 6);
    keepText(levelName, {"! NAME OF LEVEL ", indexText(j),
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
  for (size_t c = 1; c <= kFactorSlots; ++c) {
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
  keepNumber(count, {"! NUMBER OF NOISE FACTORS "});
  plan_.noiseFactorCount = count;
  // Slots beyond the count keep their single level.
  plan_.noiseCombinationCount = 1;

  int ownColumns = 0;
  for (int k = 1; k <= count; ++k) readNoiseFactor(k, ownColumns);

  // The flag is read even when there are no noise factors.
  const float flag = readNumber();
  chooseNoisePlan(flag);
  applyNoisePlanChoice(plan_, false);
}

void ParameterFileReader::readNoiseFactor(int k, int& ownColumns) {
  NoiseFactor& noise = plan_.noiseFactors[static_cast<size_t>(k)];
  const std::string index = indexText(k);
  const int16_t factorCount = plan_.controlFactorCount;

  const std::string name = items_.readText();
  keepText(name, {"! NAME OF NOISE FACTOR ", index});

  // The column is echoed as the file gives it, before it is placed.
  int16_t column =
      readInteger("COLUMN NUMBER ASSIGNED TO NOISE FACTOR " + index);
  keepNumber(column, {"! COLUMN NUMBER ASSIGNED TO NOISE FACTOR ", index});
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
  keepNumber(levelCount, {"! NUMBER OF LEVELS OF NOISE FACTOR ", index});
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
    keepText(levelName, {"! NAME OF NOISE LEVEL ", indexText(l),
                         " OF NOISE FACTOR ", indexText(column)});
  }
}

void ParameterFileReader::chooseNoisePlan(float flag) {
  const bool offered = std::nearbyint(flag) != 0.0f;
  if (plan_.noiseFactorCount != 0) {
    const std::string array = printedNumberText(plan_.noisePlan);
    if (offered)
      keepNumber(flag, {"!   CHOICE BETWEEN FACTORIAL AND NOISE ARRAY   L",
                        array, "   IS TO BE MADE"});
    else
      keepNumber(flag,
                 {"!  NOISE ARRAY   L", array, "   IS AUTOMATICALLY USED"});
  }
  read_.noisePlanOffered =
      offered && (plan_.noisePlan == 4 || plan_.noisePlan == 9);
}

float ParameterFileReader::readNumber() {
  lastNumber_ = items_.readNumberItem();
  return lastNumber_.value;
}

void ParameterFileReader::tellWord(const std::string& what) {
  if (lastNumber_.form != ItemSource::NumberForm::kNotANumber) return;
  // A line of a megabyte is named by its start.
  constexpr size_t kShown = 60;
  std::string phrase = lastNumber_.phrase;
  if (phrase.size() > kShown) phrase = phrase.substr(0, kShown) + "...";
  std::string line = "l9static: " + fileName_ + " line " +
                     std::to_string(lastNumber_.line) + ": " + what +
                     " was read from '" + phrase +
                     "', which is not a number";
  if (lastNumber_.line == titleLine_)
    line += ": a comma in the title splits it; put the title in double quotes";
  read_.wordNote = line;
}

int16_t ParameterFileReader::readInteger(const std::string& itemName) {
  const double whole = std::nearbyint(static_cast<double>(readNumber()));
  if (!(whole >= -32768.0 && whole <= 32767.0))
    stopRun({" " + itemName + " IS OUT OF RANGE",
             " PLEASE CORRECT IN .PAR INPUT FILE"});
  return static_cast<int16_t>(whole);
}

void ParameterFileReader::keepText(const std::string& value,
                                   const Label& label) {
  ReadItem item;
  item.form = ReadItem::Form::kText;
  item.text = value;
  item.label = label;
  read_.items.push_back(std::move(item));
}

void ParameterFileReader::keepNumber(float value, const Label& label) {
  ReadItem item;
  item.form = ReadItem::Form::kNumber;
  item.number = value;
  item.label = label;
  read_.items.push_back(std::move(item));
}

void ParameterFileReader::keepNumber(int16_t value, const Label& label) {
  ReadItem item;
  item.form = ReadItem::Form::kInteger;
  item.integer = value;
  item.label = label;
  read_.items.push_back(std::move(item));
}

}  // namespace

ParameterFileRead readParameterFile(ItemSource& reader,
                                    const std::string& fileName) {
  return ParameterFileReader(reader, fileName).read();
}

void applyNoisePlanChoice(ExperimentPlan& plan, bool factorial) {
  if (factorial) plan.noisePlan = 49;
  plan.testPointBase = static_cast<int16_t>(
      plan.noisePlan > 9 && plan.noiseCombinationCount > 9 ? 100 : 10);
}

std::vector<std::string> twoLevelFactorLines(const ExperimentPlan& plan) {
  const ControlFactor& factor = plan.factors[1];
  if (!factor.twoLevelsGiven) return {};
  const std::string first = trimmed(factor.levelNames[1]);
  const std::string second = trimmed(factor.levelNames[2]);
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
  const std::string first = trimmed(factor.levelNames[1]);
  const std::string second = trimmed(factor.levelNames[2]);
  return "factor " + factor.letter +
         " has 2 levels: runs 7 to 9 are taken at its level 1 (" + first +
         "), as the dummy levels (1, 3); to put them at level 2 instead, give "
         "3 level names, the second repeated: " +
         first + ", " + second + ", " + second;
}
