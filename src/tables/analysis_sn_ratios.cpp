/*
 * Builds Table 4.5 in report file 5 in two steps: the head, then one row per summarised experiment
 * with the bottom rule after the last. writeTable45Header must run before writeSnRatios, because
 * the rows continue under its column headings. Each ratio also goes to the console and to file 7
 * as a named value. Rows and rules share a frame 67 columns wide.
 */
#include "tables/analysis_sn_ratios.h"

#include <cstdint>

#include "plan/orthogonal_arrays.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/number_forms.h"
#include "run/sizes.h"

namespace {

// Only the lead differs between the two uses: empty on the console, one blank in file 7.
void writeRatioLine(ReportChannel& channel, const char* lead, int i,
                    float ratio) {
  channel.writeText(lead);
  channel.writeText("SNTCVALUE(");
  channel.writeNumber(static_cast<int16_t>(i));
  channel.writeText(")=");
  channel.writeText(formatRatio8Chars(ratio).view());
  channel.endLine();
}

void writeTable45Row(ReportChannel& file5, int i, float mean, float ratio) {
  file5.writeText("    | ");
  file5.writeNumber(static_cast<int16_t>(i));
  file5.tabTo(15);
  file5.writeText("    ");
  // The loop covers every factor slot, not just the plan's factors, as the letters in the head do.
  for (int c = 1; c <= kFactorSlots; ++c) {
    if (c > 1) file5.writeText(" ");
    file5.writeNumber(L9[i][c]);
  }
  file5.tabTo(45);
  file5.writeText(formatRatio8(mean) + " ");
  file5.tabTo(58);
  file5.writeText(formatRatio8Chars(ratio).view());
  file5.tabTo(67);
  file5.writeText("|");
  file5.endLine();
}

}  // namespace

void writeTable45Header(const ExperimentPlan& plan, const MeasuredData& data,
                        ReportChannel& file5) {
  const char* const rule =
      "    |-------------------------------------------------------------|";
  file5.writeText(" ");
  file5.endLine();
  file5.writeText(
      "    .          TABLE 4.5 DATA SUMMARY BY EXPERIMENTS             ");
  file5.endLine();
  file5.writeText(rule);
  file5.endLine();
  file5.writeText("    |            Experiment Conditions       ");
  file5.tabTo(50);
  // The bar follows the name after five blanks, so it meets the frame only for a name of 12
  // characters: 50 + 12 + 5 = 67.
  file5.writeText(data.QCNAME);
  file5.writeText("     |");
  file5.endLine();
  file5.writeText(
      "    |                    Matrix                                   |");
  file5.endLine();
  file5.writeText("    | Expt       --------------------- ");
  file5.tabTo(45);
  file5.writeText(" Mean");
  file5.tabTo(60);
  file5.writeText(" S/N   |");
  file5.endLine();
  file5.writeText("    |  No.         ");
  for (int c = 1; c <= kFactorSlots; ++c) {
    if (c > 1) file5.writeText("   ");
    file5.writeText(plan.columnLabels[c].letter);
  }
  file5.tabTo(40);
  file5.writeText(" ( ");
  // With its brackets the text takes five columns more than the units, so units of more than 15
  // characters run past column 60, where the next heading starts.
  file5.writeText(data.QCUNITS);
  file5.writeText(" )");
  file5.tabTo(60);
  file5.writeText(" (dB)  |");
  file5.endLine();
  file5.writeText(rule);
  file5.endLine();
  file5.writeText(
      "    |                                                             |");
  file5.endLine();
}

void writeSnRatios(const SnRatioPhase& phase, ConsoleChannel& screen,
                   ReportFiles& reports) {
  const RunSummaries& summaries = phase.summaries;
  ReportChannel& file5 = reports.file(5);
  // A phase that stopped may have computed fewer than nine ratios; the rows end with the last one
  // computed.
  for (int i = 1; i <= summaries.computed; ++i) {
    writeRatioLine(screen, "", i, summaries.SNTCVALUE[i]);
    writeRatioLine(reports.file(7), " ", i, summaries.SNTCVALUE[i]);
    writeTable45Row(file5, i, summaries.EXPTMEAN[i], summaries.SNTCVALUE[i]);
  }
  // After a stop the rows written so far remain, and the table gets no bottom rule.
  if (phase.stop) return;
  file5.writeText(
      "    |                                                             |");
  file5.endLine();
  file5.writeText(
      "    |-------------------------------------------------------------|");
  file5.endLine();
  file5.writeText(" ");
  file5.endLine();
}
