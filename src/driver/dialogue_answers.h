#ifndef L9STATIC_DRIVER_DIALOGUE_ANSWERS_H_
#define L9STATIC_DRIVER_DIALOGUE_ANSWERS_H_

#include "run/run_answers.h"

class ConsoleChannel;

// The answers of a dialogue run: each is asked on the console when the run
// needs it, and kept in `options` as the run's record of its choices.
class DialogueAnswers : public RunAnswers {
 public:
  DialogueAnswers(ConsoleChannel& screen, RunOptions& options)
      : screen_(screen), options_(options) {}

  // "YES" in any case takes the factorial plan; anything else the array.
  bool factorialNoisePlan(int16_t arrayPlan) override;
  // One level per factor on one line, 0 to 3; all zeros end the passes
  // after the nominal one.
  std::optional<FactorLevels> settingLevels(
      int pass, int factorCount, const FactorLevels& optimum) override;

 private:
  ConsoleChannel& screen_;
  RunOptions& options_;
};

#endif  // L9STATIC_DRIVER_DIALOGUE_ANSWERS_H_
