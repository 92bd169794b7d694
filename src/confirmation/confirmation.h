#ifndef L9STATIC_CONFIRMATION_CONFIRMATION_H_
#define L9STATIC_CONFIRMATION_CONFIRMATION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "confirmation/confirmation_file.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "run/run_options.h"

// What the confirmation runs say of the prediction.
enum class ConfirmationVerdict {
  kConfirmed,     // their average S/N ratio inside the interval, ends included
  kNotConfirmed,  // outside it
  kCannotBeJudged,
};

// One confirmation run: its observations as read, its S/N ratio by the
// experiment's S/N type and its mean, formed as the experiment's runs'.
struct ConfirmationRun {
  int line = 0;  // its line in the confirmation file
  std::vector<float> observations;
  float snRatio = 0;
  float mean = 0;
};

// The confirmation of the settings `levels` by r runs. The interval is the
// predicted S/N ratio plus and minus
//   sqrt(F(0.05; 1, fe) x Ve x (1/NEFF + 1/r)),
// with fe and Ve the degrees of freedom and mean square of the error after
// pooling and NEFF the effective number of replications of the settings;
// `band` is the reports' plus-and-minus, 2 sqrt(Ve (1/NEFF + 1/4)), at the
// same settings. Values that cannot be formed (no error degrees of
// freedom) are NaN.
struct Confirmation {
  FactorLevels levels{};
  std::string levelText;  // "A2 B1 C2 D0"
  bool atOptimum = true;  // the settings are the analysis's optimum
  std::vector<ConfirmationRun> runs;
  float averageSnRatio = 0;
  float predictedSnRatio = 0;
  float NEFF = 0;
  int16_t DOFERR = 0;     // fe
  float MEANSQERR = 0;    // Ve
  float fQuantile = 0;    // F(0.05; 1, fe): its upper 5 % point
  float halfWidth = 0;
  float band = 0;
  ConfirmationVerdict verdict = ConfirmationVerdict::kCannotBeJudged;
  std::string reason;  // why it cannot be judged; empty otherwise
};

// The S/N ratio of one confirmation run, or the reason it has none (the
// experiment's undefined cases).
struct ConfirmationRatio {
  float snRatio = 0;
  float storedMean = 0;  // the mean of the stored deviations
  std::string undefined;  // empty when the ratio is defined
};
ConfirmationRatio confirmationRatio(const std::vector<float>& observations,
                                    float YIDEAL, SnType snType);

// The effective number of replications of the settings `levels`: one over
// 1/9 plus, for each factor at a level other than 0 and not pooled,
// 1 / NREP - 1/9.
float effectiveReplications(int factorCount, const FactorLevels& levels,
                            const FactorEffects& effects,
                            const AnovaResult& anova);

// The confirmation of `levels` by the runs read, after the analysis: every
// ratio is defined (confirmationRatio was asked first).
Confirmation confirmSettings(const ExperimentPlan& plan,
                             const MeasuredData& data, SnType snType,
                             const FactorEffects& effects,
                             const AnovaResult& anova,
                             const FactorLevels& levels,
                             const std::vector<ConfirmationLine>& lines);

// "confirmed", "not confirmed" or "cannot be judged".
const char* verdictName(ConfirmationVerdict verdict);

#endif  // L9STATIC_CONFIRMATION_CONFIRMATION_H_
