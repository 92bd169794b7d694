#ifndef L9STATIC_DATA_LAYOUT_TABLES_H_
#define L9STATIC_DATA_LAYOUT_TABLES_H_

#include <array>
#include <string>

#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ReportFiles;

// The working tables of the layout: the level of each layout column in each
// experiment and the level names copied per column. Columns 1 to 7,
// experiments 1 to 9, levels 1 to 3; what nothing fills is 0 or "".
struct LayoutTables {
  std::array<std::array<float, 10>, 8> columnLevels{};
  std::array<std::array<std::string, 4>, 8> columnLevelNames{};
};

// Analysis phase 1: the level names of factor slots 1 to 4 per column.
LayoutTables setUpLayoutTables(const ExperimentPlan& plan);

// The levels of columns 1 to 4 decoded from the coded L9.
void codedToLevels(LayoutTables& tables);

// Table 4.1 in full and the heads of Tables 4.2, 4.3 and 4.4.
void writeLayoutHeaders(const ExperimentPlan& plan, const MeasuredData& data,
                        const LayoutTables& tables, ReportFiles& reports);

void writeTable42Row(const LayoutTables& tables, int i, ReportFiles& reports);
void writeTable43Rows(const ExperimentPlan& plan, const LayoutTables& tables,
                      int i, ReportFiles& reports);
void writeTable44Row(const MeasuredData& data, int i, ReportFiles& reports);
void writeLayoutClosings(const ExperimentPlan& plan, ReportFiles& reports);

#endif  // L9STATIC_DATA_LAYOUT_TABLES_H_
