#include "analysis/sn_ratios.h"

#include "report/console_channel.h"
#include "report/report_files.h"

void writeTable45Header(const ExperimentPlan&, const MeasuredData&,
                        ReportChannel&) {}

SnRatios computeSnRatios(const MeasuredData&, SnType, ConsoleChannel&,
                         ReportFiles&) {
  return SnRatios{};
}
