#ifndef L9STATIC_RUN_RUN_OPTIONS_H_
#define L9STATIC_RUN_RUN_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

// The S/N ratio types by the numbers the user chooses them by. Their
// names and formulas stand in one table, analysis/sn_types.h.
enum class SnType : int16_t {
  kSmallerTheBetter = 1,
  kLargerTheBetter = 2,
  kNominalTheBest = 3,
  kMean = 4,   // for an adjustment factor
  kFifth = 5,  // accepted, not on the menu
};

// The levels of one settings pass as they were given: a list such as
// "1,2,3,1", or the optimum levels of the analysis. Whether a list fits the
// factors is known only once the parameter file has been read.
struct SettingsPass {
  bool optimum = false;
  std::string levels;
};

// Where a parameter file offers the choice: the noise array of the file, or
// every factorial combination of the noise levels.
enum class NoisePlanChoice { kArray, kFactorial };

// The choices of one run. The opening dialogue fills the first ones; the
// rest are asked while the run goes on (RunAnswers). A run from the command
// line has them all before it starts.
struct RunOptions {
  bool seeMode = false;    // echo the input files
  // 0: no plot; any other value (the dialogue's answer 1 gives 2): the
  // factor effect plot on the console, and its picture.
  int16_t plotMode = 0;
  std::string baseName;    // 0 to 7 characters, stem of the report files
  std::string parFileName;
  std::string datFileName;
  SnType snType = SnType::kSmallerTheBetter;
  NoisePlanChoice noisePlan = NoisePlanChoice::kArray;
  // The settings passes: nominal first, then the optimum pass, then new
  // settings. No pass at all ends the settings at once.
  std::vector<SettingsPass> settingsPasses;
  // The folder the run writes into, as the user named it, for the lines
  // that name a written file; empty for the current directory.
  std::string outFolder;
  // A run from the command line may check confirmation runs: the file of
  // their observations ("" for none) and the settings they were run at.
  std::string confirmFileName;
  SettingsPass confirmAt{true, ""};
  // The quality loss in money: the cost of a part at the limit and the
  // limit, when it was asked for.
  bool lossGiven = false;
  float lossCost = 0;
  float lossLimit = 0;
};

// mm-dd-yy from the clock's mm-dd-yyyy.
inline std::string todayTextFrom(const std::string& dateText) {
  if (dateText.size() < 8) return dateText;
  return dateText.substr(0, 6) + dateText.substr(dateText.size() - 2);
}

#endif  // L9STATIC_RUN_RUN_OPTIONS_H_
