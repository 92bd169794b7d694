#ifndef L9STATIC_DATA_LAYOUT_TABLES_H_
#define L9STATIC_DATA_LAYOUT_TABLES_H_

#include <array>
#include <string>

#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "run/sizes.h"

// The working tables of the layout: the level of each layout column in each
// experiment and the level names copied per column. Columns 1 to 7,
// experiments 1 to 9, levels 1 to 3; what nothing fills is 0 or "".
struct LayoutTables {
  std::array<std::array<float, kExperiments + 1>, 8> columnLevels{};
  std::array<std::array<std::string, kMaxLevels + 1>, 8> columnLevelNames{};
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

#endif  // L9STATIC_DATA_LAYOUT_TABLES_H_
