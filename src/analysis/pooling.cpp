#include "analysis/pooling.h"

#include "report/console_channel.h"
#include "report/report_files.h"

void writeTable49Header(const MeasuredData&, ReportChannel&) {}

void poolError(const ExperimentPlan&, FactorEffects&, AnovaResult&,
               ConsoleChannel&, ReportFiles&) {}

void selectOptimum(const ExperimentPlan&, const FactorEffects&,
                   AnovaResult&) {}

void writeTable49Body(const ExperimentPlan&, const FactorEffects&,
                      const AnovaResult&, ReportChannel&) {}
