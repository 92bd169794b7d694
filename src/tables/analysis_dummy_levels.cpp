/*
 * Announces each factor flagged with dummy levels in factor order, reading the plan without
 * changing it.
 */
#include "tables/analysis_dummy_levels.h"

#include <cstdint>

#include "report/console_channel.h"
#include "report/report_files.h"

void writeDummyLevelNotes(const ExperimentPlan& plan, ConsoleChannel& screen,
                          ReportFiles& reports) {
  for (int16_t f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    if (!factor.hasDummyLevel) continue;
    // Both entries are level numbers that index levelNames directly, and they are read only after
    // the flag check above.
    const int16_t p = factor.dummyLevels[0];
    const int16_t q = factor.dummyLevels[1];

    screen.writeText(" CONTROL FACTOR ");
    screen.writeNumber(f);
    screen.writeText(" HAS DUMMY LEVELS (");
    screen.writeNumber(p);
    screen.writeText(",");
    screen.writeNumber(q);
    screen.writeText(")");
    screen.endLine();

    ReportChannel& file8 = reports.file(8);
    file8.writeText(" CONTROL FACTOR  ");
    file8.writeText("{ " + factor.letter + "." + factor.name + "}");
    file8.writeText(" HAS DUMMY LEVELS (");
    file8.writeNumber(p);
    file8.writeText(" AND ");
    file8.writeNumber(q);
    // Only the name at p is printed, standing for both levels: with p = 1 and q = 3 the line reads
    // "(1 AND 3)  AS" and then level 1's name.
    file8.writeText(")  AS   {" + factor.levelNames[p] + "}");
    file8.endLine();

    screen.pause(2);
  }
}
