#ifndef L9STATIC_RUN_RUN_ANSWERS_H_
#define L9STATIC_RUN_RUN_ANSWERS_H_

#include <cstdint>
#include <optional>

#include "run/run_options.h"
#include "run/sizes.h"

// The choices a run needs once it has begun. The phases show their own
// prompts, then take the answer from here: the dialogue asks the user, a
// run from the command line takes them from its options.
class RunAnswers {
 public:
  virtual ~RunAnswers() = default;

  // Whether every factorial combination of the noise levels is taken where
  // the parameter file offers the choice against its noise array
  // (arrayPlan 4 or 9).
  virtual bool factorialNoisePlan(int16_t arrayPlan) = 0;

  // The levels of settings pass `pass` for `factorCount` factors (3 or 4):
  // 0 is the nominal settings, 1 the optimum pass, 2 on new settings.
  // Nothing ends the settings (the dialogue's all zeros). `optimum` holds
  // the optimum levels of the analysis.
  virtual std::optional<FactorLevels> settingLevels(
      int pass, int factorCount, const FactorLevels& optimum) = 0;
};

#endif  // L9STATIC_RUN_RUN_ANSWERS_H_
