#ifndef L9STATIC_DATA_LAYOUT_TABLES_H_
#define L9STATIC_DATA_LAYOUT_TABLES_H_

#include <array>
#include <string>

#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ReportChannel;
class ReportFiles;

// The working tables of the layout: the level of each layout column in each
// experiment and the level names copied per column. Columns 1 to 7,
// experiments 1 to 9, levels 1 to 3; what nothing fills is 0 or "".
struct LayoutTables {
  std::array<std::array<float, 10>, 8> columnLevels{};
  std::array<std::array<std::string, 4>, 8> columnLevelNames{};
};

// Analysis phase 1: the level names of factor slots 1 to 4 per column;
// columns 5 to 7 keep empty names.
LayoutTables setUpLayoutTables(const ExperimentPlan& plan);

// The levels of columns 1 to 4 decoded from the coded L9: -1, 0 and +1 give
// levels 1, 2 and 3; any other code leaves the level as it was.
void codedToLevels(LayoutTables& tables);

// The control level text of layout column c in experiment e: the column's
// level name at its level there, "" for a column without control levels.
std::string controlLevelText(const LayoutTables& tables, int c, int e);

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

#endif  // L9STATIC_DATA_LAYOUT_TABLES_H_
