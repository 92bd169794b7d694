#ifndef L9STATIC_TABLES_LAYOUT_TABLES_H_
#define L9STATIC_TABLES_LAYOUT_TABLES_H_

#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ReportChannel;
class ReportFiles;

// Table 4.1 in full (file 1) and the heads of Tables 4.2, 4.3 and 4.4
// (files 2, 3 and 4).
void writeLayoutHeaders(const ExperimentPlan& plan, const MeasuredData& data,
                        const LayoutTables& tables, ReportFiles& reports);

// The rows of experiment i: its L9 levels (Table 4.2), its line in the
// experimenter's log or its noise-condition lines (Table 4.3), and its
// measured values, eight to a line (Table 4.4).
void writeTable42Row(const LayoutTables& tables, int i, ReportFiles& reports);
void writeTable43Rows(const ExperimentPlan& plan, const LayoutTables& tables,
                      int i, ReportFiles& reports);
void writeTable44Row(const MeasuredData& data, int i, ReportFiles& reports);

// The noise-condition lines of experiment i in the experimenter's log, one
// per test point, with the closing bar line.
void printLayoutTables(const ExperimentPlan& plan, const LayoutTables& tables,
                       int i, ReportChannel& log);

// The closing lines of Tables 4.2, 4.3 and 4.4.
void writeLayoutClosings(const ExperimentPlan& plan, ReportFiles& reports);

#endif  // L9STATIC_TABLES_LAYOUT_TABLES_H_
