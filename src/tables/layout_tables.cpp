/*
 * Draws Tables 4.1 to 4.4, each in the report file of the same final digit. writeLayoutHeaders
 * comes first and completes Table 4.1; the row functions then add one experiment at a time to the
 * other three, and writeLayoutClosings ends them. The number of control factors and the presence
 * of noise factors select the shape of Table 4.3, so its head, rows and closing all ask the same
 * helpers. Bars and cells are placed by fixed columns counted from 1, which must agree with the
 * widths of the rules.
 */
#include "tables/layout_tables.h"

#include <cmath>
#include <cstdint>

#include "plan/orthogonal_arrays.h"
#include "report/channel.h"
#include "report/report_files.h"
#include "run/number_forms.h"
#include "run/sizes.h"

namespace {

// Converts an index for the containers without checking it; a negative index would become a huge
// one, so callers keep their indices in range.
size_t at(int index) { return static_cast<size_t>(index); }

// The boxes of the experimenter's log: four factors without noise, three
// without, and the wide boxes of the noise lines.
struct LogBox {
  std::string rule;   // "    |-----...-----|"
  std::string expt;   // "    |Expt     ...|"
  std::string blank;  // "    |         ...|"
};

// The width counts the characters between the bars and must be at least 4, because the word Expt
// is subtracted from it as an unsigned number. A width of 54 gives lines of 4 + 1 + 54 + 1 = 60
// characters, so the right bar stands in column 60.
LogBox logBox(int innerWidth) {
  const size_t inner = at(innerWidth);
  return {"    |" + std::string(inner, '-') + "|",
          "    |Expt" + std::string(inner - 4, ' ') + "|",
          "    |" + std::string(inner, ' ') + "|"};
}

bool hasFourFactors(const ExperimentPlan& plan) {
  return plan.controlFactorCount >= 4;
}

bool hasNoise(const ExperimentPlan& plan) { return plan.noiseFactorCount > 0; }

// The box of Table 4.3 in the variant that fits the plan.
LogBox logBoxFor(const ExperimentPlan& plan) {
  // The widths follow from the bar columns. With noise, 70 and 54 put the right bar in columns 76
  // and 60, the bars after the fourth and third layout columns; without noise, 54 and 42 put it in
  // 60 and 48.
  if (hasNoise(plan)) return logBox(hasFourFactors(plan) ? 70 : 54);
  return logBox(hasFourFactors(plan) ? 54 : 42);
}

// Where each layout column's bar stands in the noise lines (index 0: the
// bar after the test point), and where its cell starts.
constexpr int kNoiseBars[8] = {12, 28, 44, 60, 76, 92, 108, 124};
// Entry 0 is unused. A cell from column 2 on has 12 characters before its bar: column 2 starts at
// 32 and its bar stands at 44. Column 1 is not tabbed to, but the bar at 12 and two blanks lead to
// the same 15.
constexpr int kNoiseCells[8] = {0, 15, 32, 48, 64, 80, 96, 112};

// "    |     " and a bar at each of the first `count` noise bar columns.
void noiseBarLine(ReportChannel& out, int count) {
  // The count must not exceed 8, the number of entries in kNoiseBars.
  out.writeText("    |     ");
  for (int b = 0; b < count; ++b) {
    out.tabTo(kNoiseBars[b]);
    out.writeText("|");
  }
  out.endLine();
}

void writeTable41(const ExperimentPlan& plan, ReportChannel& out) {
  const std::string rule =
      "    |----------------------------------------------------|";
  const std::string blank =
      "    |                                                    |";
  out.writeLine(
      "           TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS          ");
  out.writeLine(rule);
  out.writeLine("    |                                LEVEL               |");
  out.writeLine(blank);
  out.writeLine("    | CONTROL FACTOR        1          2          3      |");
  out.writeLine(blank);
  out.writeLine(rule);
  out.writeLine(blank);
  // The second limit keeps the rows within the factor slots whatever count the plan holds.
  for (int f = 1; f <= plan.controlFactorCount && f <= kFactorSlots; ++f) {
    const ControlFactor& factor = plan.factors[at(f)];
    // Joined, not tabbed: a two-level factor's empty third name shortens
    // its line.
    out.writeLine("    | " + factor.letter + ". " + factor.name + "      " +
                  factor.levelNames[1] + "     " + factor.levelNames[2] +
                  "     " + factor.levelNames[3] + "  |");
  }
  out.writeLine(blank);
  out.writeLine(rule);
  if (hasNoise(plan)) {
    out.writeLine(blank);
    out.writeLine("    |  NOISE  FACTOR                 LEVEL               |");
    out.writeLine("    |                       1          2          3      |");
    out.writeLine(blank);
    for (int k = 1; k <= plan.noiseFactorCount && k <= 3; ++k) {
      const NoiseFactor& noise = plan.noiseFactors[at(k)];
      const int c = noise.column;
      // The column indexes both the labels and the level names, so one outside 1 to 7 must not be
      // used. Such a noise factor still gets its row and name, with the letter and level cells
      // left blank.
      const bool shown = c >= 1 && c <= 7;
      out.writeText("    | NZ-");
      if (shown) out.writeText(plan.columnLabels[at(c)].letter);
      out.tabTo(12);
      out.writeText(noise.name);
      // The level cells are 11 columns apart, so a name of up to 10 characters leaves a blank
      // before the next one. The last cell has 9 columns before the bar at 58.
      static constexpr int kLevelColumns[4] = {0, 27, 38, 49};
      for (int l = 1; l <= 3; ++l) {
        out.tabTo(kLevelColumns[l]);
        if (shown) out.writeText(plan.noiseLevelNames[at(c)][at(l)]);
      }
      out.tabTo(58);
      out.writeText("|");
      out.endLine();
    }
    out.writeLine(blank);
    out.writeLine(rule);
  }
  out.endLine();
}

void writeTable42Head(const ExperimentPlan& plan, ReportChannel& out) {
  out.writeLine(
      "                 TABLE 4.2 L9 ORTHOGONAL ARRAY AND FACTOR ASSIGNMENT "
      "             ");
  out.writeLine("    |----------------------------------------------|");
  out.writeLine("    |                  Column Numbers and          |");
  out.writeLine("    |                  Factor Assignment*          |");
  out.writeLine("    |             ----------------------------     |");
  // Digits and factor letters share these columns, so each letter stands directly under its column
  // number.
  static constexpr int kDigitColumns[kFactorSlots + 1] = {0, 20, 28, 36, 44};
  out.writeText("    | Expt ");
  for (int c = 1; c <= kFactorSlots; ++c) {
    out.tabTo(kDigitColumns[c]);
    // The digit is written as a character, without the sign place a printed number would have.
    // This works for single digits only: 3 gives the character '0' + 3, which is '3'.
    out.writeText(std::string(1, static_cast<char>('0' + c)));
  }
  out.tabTo(52);
  out.writeText("|");
  out.endLine();
  out.writeText("    |  No. ");
  for (int c = 1; c <= kFactorSlots; ++c) {
    out.tabTo(kDigitColumns[c]);
    out.writeText(plan.columnLabels[at(c)].letter);
  }
  out.tabTo(52);
  out.writeText("|");
  out.endLine();
  out.writeLine("    |----------------------------------------------|");
  out.writeLine("    |                                              |");
}

void writeTable43Head(const ExperimentPlan& plan, ReportChannel& out) {
  const LogBox box = logBoxFor(plan);
  const bool four = hasFourFactors(plan);
  out.writeText("    .");
  // The title and the measurements heading move to the right for the wider box of four factors.
  out.tabTo(four ? 19 : 13);
  out.writeText(" TABLE 4.3 EXPERIMENTER'S LOG");
  if (hasNoise(plan)) {
    out.tabTo(four ? 88 : 76);
    out.writeText(four ? "( NOISE CAPTURING )  MEASUREMENTS" : "MEASUREMENTS");
  }
  out.endLine();
  out.writeLine(box.rule);
  out.writeLine(box.expt);
  out.writeText("    | No. ");
  if (hasNoise(plan)) {
    // Every layout column is headed, whether or not the log fills it.
    static constexpr int kLabelColumns[8] = {0, 14, 30, 46, 63, 79, 95, 111};
    // Seven or six headings are written here, while the rule above is sized for four or three
    // columns. The loop sets the bar to the left of each label.
    const int columns = four ? 7 : 6;
    for (int c = 1; c <= columns; ++c) {
      out.tabTo(kNoiseBars[c - 1]);
      out.writeText("|");
      out.tabTo(kLabelColumns[c]);
      out.writeText(plan.columnLabels[at(c)].name);
    }
    // The last bar closes the final heading: entry 7 is column 124 with seven headings, entry 6 is
    // column 108 with six.
    out.tabTo(kNoiseBars[columns]);
  } else {
    const int columns = four ? 4 : 3;
    for (int c = 1; c <= columns; ++c) {
      // Labels start every 12 columns, at 12, 24, 36 and 48; writeTable43Rows sets its cells two
      // columns further in.
      out.tabTo(12 * c);
      out.writeText(plan.columnLabels[at(c)].name);
    }
    out.tabTo(four ? 60 : 48);
  }
  out.writeText("|");
  out.endLine();
  out.writeLine(box.blank);
  out.writeLine(box.rule);
  out.writeLine(box.blank);
}

void writeTable44Head(const MeasuredData& data, ReportChannel& out) {
  out.writeLine(" ");
  out.writeLine(" .               TABLE 4.4    " + data.QCNAME + "  ( " +
                data.QCNAME + " AT TEST POINTS)");
  out.writeLine(
      "  |-------------------------------------------------------------------"
      "-----------|");
  out.writeLine(
      "  |  Expt                                                             "
      "           |");
  out.writeLine(
      "  |  No.    1        2        3        4        5        6        7   "
      "     8     |");
  out.writeLine(
      "  |-------------------------------------------------------------------"
      "-----------|");
}

}  // namespace

void writeLayoutHeaders(const ExperimentPlan& plan, const MeasuredData& data,
                        const LayoutTables& tables, ReportFiles& reports) {
  (void)tables;
  // Each head goes to its own file and must be there before the first row of its table. The
  // factors and labels come from the plan, so the plan has to be complete by now.
  writeTable41(plan, reports.file(1));
  writeTable42Head(plan, reports.file(2));
  writeTable43Head(plan, reports.file(3));
  writeTable44Head(data, reports.file(4));
}

void writeTable42Row(const LayoutTables& tables, int i, ReportFiles& reports) {
  ReportChannel& out = reports.file(2);
  out.writeText("    | ");
  out.writeNumber(static_cast<int16_t>(i));
  // A level's sign place stands one column before its heading digit.
  static constexpr int kLevelColumns[kFactorSlots + 1] = {0, 19, 27, 35, 43};
  for (int c = 1; c <= kFactorSlots; ++c) {
    out.tabTo(kLevelColumns[c]);
    // The level table is indexed by column first and experiment second.
    out.writeNumber(tables.columnLevels[at(c)][at(i)]);
  }
  out.tabTo(52);
  out.writeText("|");
  out.endLine();
}

void writeTable43Rows(const ExperimentPlan& plan, const LayoutTables& tables,
                      int i, ReportFiles& reports) {
  ReportChannel& out = reports.file(3);
  const bool four = hasFourFactors(plan);
  const LogBox box = logBoxFor(plan);
  if (hasNoise(plan)) {
    // With noise an experiment fills a block of lines, one per noise condition, and the rule after
    // the block separates it from the next.
    printLayoutTables(plan, tables, i, out);
    out.writeLine(box.rule);
    // An open line follows every third experiment, that is after 3, 6 and 9. Its five or four bars
    // end in column 76 or 60, in line with the box's right edge.
    if (i % 3 == 0) noiseBarLine(out, four ? 5 : 4);
    return;
  }
  out.writeText("    | ");
  out.writeNumber(static_cast<int16_t>(i));
  const int columns = four ? 4 : 3;
  for (int c = 1; c <= columns; ++c) {
    out.tabTo(12 * c + 2);
    out.writeText(controlLevelText(tables, c, i));
  }
  out.tabTo(four ? 60 : 48);
  out.writeText("|");
  out.endLine();
  // The same grouping by threes applies without noise, here with an empty box line.
  if (i % 3 == 0) out.writeLine(box.blank);
}

void printLayoutTables(const ExperimentPlan& plan, const LayoutTables& tables,
                       int i, ReportChannel& log) {
  const int columns = plan.logColumnCount;
  // Each noise condition of the experiment gives one line, led by its test point number; an
  // experiment without conditions gives no line.
  for (const NoiseCondition& condition : listNoiseConditions(plan, i)) {
    log.writeText("    | ");
    log.writeNumber(condition.testPoint);
    // The limit of 7 keeps the index within the bar and cell tables, whatever column count the
    // plan gives.
    for (int c = 1; c <= columns && c <= 7; ++c) {
      std::string cell = controlLevelText(tables, c, i);
      // The first noise factor shown in this column adds its level name.
      for (int k = 1; k <= plan.noiseFactorCount && k <= 3; ++k) {
        if (plan.noiseFactors[at(k)].column != c) continue;
        const int level = condition.levels[at(k)];
        // A level outside 1 to 3 has no name, so the cell keeps the control level text alone.
        if (level >= 1 && level <= 3)
          cell += plan.noiseLevelNames[at(c)][at(level)];
        // The search ends at the first noise factor in this column even if its level had no name,
        // so a cell never holds two noise names.
        break;
      }
      // The first column also needs the bar after the test point. Later columns find their left
      // bar already written as the right bar of the column before.
      if (c == 1) {
        log.tabTo(kNoiseBars[0]);
        log.writeText("|  ");
      } else {
        log.tabTo(kNoiseCells[c]);
      }
      log.writeText(cell);
      log.tabTo(kNoiseBars[c]);
      log.writeText("|");
    }
    log.writeText(" ");
    log.endLine();
  }
  // The extra bar is the one after the test point: 4 columns need 5 bars, at 12, 28, 44, 60 and
  // 76. The upper limit of 7 gives 8 bars, all that the table of positions holds.
  if (columns >= 2 && columns <= 7) noiseBarLine(log, columns + 1);
}

void writeTable44Row(const MeasuredData& data, int i, ReportFiles& reports) {
  ReportChannel& out = reports.file(4);
  out.writeText("  | ");
  out.writeNumber(static_cast<int16_t>(i));
  // Both limits are needed: NOBS is the count of values present, and kMaxObservations keeps the
  // index within the range meant for them.
  for (int j = 1; j <= data.NOBS && j <= kMaxObservations; ++j) {
    // Observations 9 and 10 go back to column 11, which starts a second
    // line by the tab rule.
    out.tabTo(11 + 9 * ((j - 1) % 8));
    // The value as read: a value derived back from TCVALUE would lose
    // digits whenever the ideal value is not 0.
    const float value = std::fabs(data.measured[at(i)][at(j)]);
    out.writeText(formatValue8Chars(value).view());
  }
  // The eighth value starts in column 11 + 9 * 7 = 74, so eight characters end in 81, just before
  // this bar.
  out.tabTo(82);
  out.writeText("|");
  out.endLine();
}

void writeLayoutClosings(const ExperimentPlan& plan, ReportFiles& reports) {
  ReportChannel& array = reports.file(2);
  array.writeLine("    |                                              |");
  array.writeLine("    |----------------------------------------------|");
  array.writeLine(" ");

  ReportChannel& log = reports.file(3);
  // With noise, writeTable43Rows has already put a rule after each experiment's block, so only the
  // log without noise needs a closing line here.
  if (!hasNoise(plan)) {
    const LogBox box = logBoxFor(plan);
    log.writeLine(box.blank);
    log.writeLine(box.rule);
  }
  log.writeLine(" ");

  ReportChannel& values = reports.file(4);
  values.writeLine(
      "  |-------------------------------------------------------------------"
      "-----------|");
  values.writeLine(" ");
}
