#include "analysis/prediction.h"

#include <cmath>
#include <string>

#include "analysis/single_math.h"
#include "report/console_channel.h"
#include "report/number_forms.h"
#include "report/report_files.h"

namespace {

constexpr float kExperiments = 9;
const std::string kAsterisks = " " + std::string(87, '*');

// The letters with their optimum levels in the printed form ("A 2 B 1 ").
void writeLevels(ReportChannel& channel, const ExperimentPlan& plan,
                 const AnovaResult& anova) {
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    channel.writeText(plan.factors[f].letter);
    channel.writeNumber(anova.OPTLEVEL[f]);
  }
}

void writePredictionError(ReportChannel& channel, float PREDERR) {
  channel.writeText(" STANDARD DEVIATION OF PREDICTION ERROR = + - ");
  channel.writeText(formatRatio8(PREDERR));
  channel.writeText(" (dB)");
  channel.endLine();
}

}  // namespace

float predictedSnRatio(const FactorEffects& effects, float OVMEAN,
                       int factorCount, const FactorLevels& levels) {
  float sn = OVMEAN;
  for (int f = 1; f <= factorCount; ++f) {
    const size_t level = static_cast<size_t>(levels[static_cast<size_t>(f)]);
    sn += effects.MEANFACT[static_cast<size_t>(f)][level] - OVMEAN;
  }
  return sn;
}

void predictOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                    AnovaResult& anova, ConsoleChannel& screen,
                    ReportFiles& reports) {
  const int n = plan.controlFactorCount;
  ReportChannel& file9 = reports.file(9);
  ReportChannel& file7 = reports.file(7);

  anova.OPTLEVELTEXT.clear();
  for (int f = 1; f <= n; ++f) {
    if (f > 1) anova.OPTLEVELTEXT += " ";
    anova.OPTLEVELTEXT +=
        plan.factors[f].letter + plainNumberText(anova.OPTLEVEL[f]).back();
  }

  file9.writeText("     OPTIMUM  LEVELS  --->  ");
  writeLevels(file9, plan, anova);
  if (anova.POOLDONE) {
    file9.tabTo(46);
    file9.writeText(" ===> 0 LEVEL INDICATES POOLED FACTOR");
  }
  file9.endLine();

  // A pooled factor stands at level 0, which holds OVMEAN: it adds nothing.
  anova.OPTSN = predictedSnRatio(effects, anova.OVMEAN, n, anova.OPTLEVEL);
  file9.writeText("     OPTIMUM S/N RATIO =");
  file9.writeNumber(anova.OPTSN);
  file9.writeText(" (dB)^2");
  file9.endLine();

  file7.endLine();
  file7.endLine();
  file7.endLine();
  file7.writeLine(kAsterisks);
  file7.writeText("     OPTIMUM  LEVELS  --->   ");
  writeLevels(file7, plan, anova);
  file7.endLine();
  file7.tabTo(50);
  file7.writeLine(" 0 LEVEL INDICATES POOLED FACTOR");
  file7.writeLine(kAsterisks);
  file7.endLine();

  // Each unpooled factor adds 1 / NREP - 1/9 to the 1/9 of the mean.
  const float ninth = 1 / kExperiments;
  float inverse = ninth;
  for (int k = 1; k <= anova.NUNPOOLED; ++k)
    inverse += 1 / effects.NREP[k] - ninth;
  anova.NEFF = 1 / inverse;

  anova.PREDERR = 2 * std::sqrt((1 / anova.NEFF + 1.0f / 4) * anova.MEANSQERR);
  anova.PREDERRRATIO = single::tenToThe(anova.PREDERR / 20);

  writePredictionError(screen, anova.PREDERR);
  writePredictionError(file9, anova.PREDERR);
  file9.writeLine(" ");

  file7.endLine();
  writePredictionError(file7, anova.PREDERR);
  file7.tabTo(43);
  file7.writeLine("***************");
  file7.writeLine(" ");
}
