#include "analysis/variance.h"

#include "report/console_channel.h"
#include "report/report_files.h"

void writeTable46Header(const MeasuredData&, ReportChannel&) {}

AnovaResult analyseVariance(const ExperimentPlan&, const SnRatios&,
                            FactorEffects&, ConsoleChannel&, ReportFiles&) {
  return AnovaResult{};
}

void writeTable46Body(const ExperimentPlan&, const FactorEffects&,
                      const AnovaResult&, ReportChannel&) {}
