/*
 * Prints the optimum factor levels, the S/N ratio expected from them and the prediction error, all
 * taken ready-made from the AnovaResult. The two small writers work on any ReportChannel, so the
 * console and the report files share one wording. File 9 receives plain lines, file 7 a box framed
 * by asterisks, and the console just the error line.
 */
#include "tables/analysis_prediction.h"

#include <string>

#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/number_forms.h"

namespace {

// One blank and 87 asterisks make a line of 88 characters, used above and below the box in file 7.
const std::string kAsterisks = " " + std::string(87, '*');

// The letters with their optimum levels in the printed form ("A 2 B 1 ").
void writeLevels(ReportChannel& channel, const ExperimentPlan& plan,
                 const AnovaResult& anova) {
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    channel.writeText(plan.factors[f].letter);
    // A pooled factor has level 0 here and still keeps its place in the list.
    channel.writeNumber(anova.OPTLEVEL[f]);
  }
}

void writePredictionError(ReportChannel& channel, float PREDERR) {
  channel.writeText(" STANDARD DEVIATION OF PREDICTION ERROR = + - ");
  channel.writeText(formatRatio8Chars(PREDERR).view());
  channel.writeText(" (dB)");
  channel.endLine();
}

}  // namespace

void writeOptimumPrediction(const ExperimentPlan& plan,
                            const AnovaResult& anova, ConsoleChannel& screen,
                            ReportFiles& reports) {
  ReportChannel& file9 = reports.file(9);
  ReportChannel& file7 = reports.file(7);

  file9.writeText("     OPTIMUM  LEVELS  --->  ");
  writeLevels(file9, plan, anova);
  // File 9 explains the zero level only after pooling; file 7 carries the legend in every run.
  if (anova.POOLDONE) {
    file9.tabTo(46);
    file9.writeText(" ===> 0 LEVEL INDICATES POOLED FACTOR");
  }
  file9.endLine();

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

  writePredictionError(screen, anova.PREDERR);
  writePredictionError(file9, anova.PREDERR);
  file9.writeLine(" ");

  file7.endLine();
  writePredictionError(file7, anova.PREDERR);
  file7.tabTo(43);
  file7.writeLine("***************");
  file7.writeLine(" ");
}
