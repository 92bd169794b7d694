/*
 * Answers the run's questions from the console and writes each accepted choice into the shared
 * RunOptions, which must outlive this object.
 */
#include "driver/dialogue_answers.h"

#include <string>
#include <vector>

#include "driver/questions.h"
#include "driver/settings_dialogue.h"

bool DialogueAnswers::factorialNoisePlan(int16_t arrayPlan) {
  (void)arrayPlan;
  std::string answer = askText(screen_);
  for (char& c : answer)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const bool factorial = answer == "YES";
  options_.noisePlan =
      factorial ? NoisePlanChoice::kFactorial : NoisePlanChoice::kArray;
  return factorial;
}

std::optional<FactorLevels> DialogueAnswers::settingLevels(
    int pass, int factorCount, const FactorLevels& optimum) {
  (void)optimum;
  const std::vector<int16_t> answer =
      askIntegers(screen_, factorCount, levelRefusal);
  // Levels are indexed from 1 and the typed numbers from 0, so element 0 stays 0.
  FactorLevels levels{};
  bool allZero = true;
  for (int f = 1; f <= factorCount; ++f) {
    levels[static_cast<size_t>(f)] = answer[static_cast<size_t>(f - 1)];
    if (answer[static_cast<size_t>(f - 1)] != 0) allZero = false;
  }
  // This comes before the record below, so the closing line of zeros adds no entry to
  // settingsPasses. In pass 0 zeros are levels like others and are kept.
  if (pass > 0 && allZero) return std::nullopt;
  std::string text;
  for (int f = 1; f <= factorCount; ++f)
    text += (f > 1 ? "," : "") +
            std::to_string(levels[static_cast<size_t>(f)]);
  options_.settingsPasses.push_back(SettingsPass{false, text});
  return levels;
}
