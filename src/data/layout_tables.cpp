/*
 * Level names are copied from the plan and level numbers decoded from the L9 into one set of
 * tables, which a lookup then joins into text; both fills must come before the lookup, or it
 * returns empty text.
 */
#include "data/layout_tables.h"

#include <cmath>

#include "plan/orthogonal_arrays.h"
#include "run/sizes.h"

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

// The level a working table holds as a whole number; levels are whole, so
// the rounding never comes into play.
int wholeLevel(float level) { return static_cast<int>(std::nearbyint(level)); }

}  // namespace

LayoutTables setUpLayoutTables(const ExperimentPlan& plan) {
  LayoutTables tables;
  for (int c = 1; c <= kFactorSlots; ++c)
    for (int l = 1; l <= kMaxLevels; ++l)
      tables.columnLevelNames[at(c)][at(l)] =
          plan.factors[at(c)].levelNames[at(l)];
  return tables;
}

void codedToLevels(LayoutTables& tables) {
  for (int e = 1; e <= kExperiments; ++e) {
    for (int c = 1; c <= kFactorSlots; ++c) {
      float& level = tables.columnLevels[at(c)][at(e)];
      switch (codedL9(e, c)) {
        case -1:
          level = 1;
          break;
        case 0:
          level = 2;
          break;
        case 1:
          level = 3;
          break;
        default:
          break;
      }
    }
  }
}

std::string controlLevelText(const LayoutTables& tables, int c, int e) {
  if (c < 1 || c > 7 || e < 1 || e > kExperiments) return "";
  const int level = wholeLevel(tables.columnLevels[at(c)][at(e)]);
  // A column the decoding does not fill, such as 6, still holds level 0 and ends here; the check
  // also keeps a negative level from turning into a huge index in at().
  if (level < 1 || level > 3) return "";
  return tables.columnLevelNames[at(c)][at(level)];
}

