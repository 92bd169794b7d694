#ifndef L9STATIC_TABLES_SETTINGS_REPORT_H_
#define L9STATIC_TABLES_SETTINGS_REPORT_H_

#include "settings/settings_report.h"

class ReportChannel;

// The prediction report of one pass on the screen and in report file 7,
// from the values computed for it. The two channels get different lines
// (masks, leading blanks, lines of their own). S/N type 5 has no report.
void writeSettingsReport(const SettingsPrediction& prediction,
                         const SettingsOutcome& outcome, ReportChannel& screen,
                         ReportChannel& file7);

#endif  // L9STATIC_TABLES_SETTINGS_REPORT_H_
