#include "analysis/prediction.h"

#include "report/console_channel.h"
#include "report/report_files.h"

void predictOptimum(const ExperimentPlan&, const FactorEffects&, AnovaResult&,
                    ConsoleChannel&, ReportFiles&) {}
