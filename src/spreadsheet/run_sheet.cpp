/*
 * Builds the text of an empty run sheet from the plan: label rows, header, and one row for each L9
 * run. Each row is gathered as a list of cells and joined by rowText, which quotes cells through
 * cellText, so a delimiter in a name does not shift the columns.
 */
#include "spreadsheet/run_sheet.h"

#include <algorithm>
#include <vector>

#include "plan/orthogonal_arrays.h"
#include "run/text_width.h"
#include "run/sizes.h"

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

// A cell as a spreadsheet writes it: quoted when it holds the delimiter, a
// double quote or a line end, its quotes doubled.
std::string cellText(const std::string& text, char delimiter) {
  // With ';' as delimiter, 5;6 becomes "5;6", and 2" pipe becomes "2"" pipe".
  if (text.find_first_of(std::string(1, delimiter) + "\"\r\n") ==
      std::string::npos)
    return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string rowText(const std::vector<std::string>& cells, char delimiter) {
  std::string row;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) row += delimiter;
    row += cellText(cells[k], delimiter);
  }
  return row + "\r\n";
}

}  // namespace

std::string runSheetText(const ExperimentPlan& plan, int observations,
                         char delimiter) {
  std::string text = "\xEF\xBB\xBF";
  for (const char* label : {"Characteristic", "Units", "Ideal value"})
    text += rowText({label, ""}, delimiter);
  text += "\r\n";

  const int factors = plan.controlFactorCount;
  std::vector<std::string> header = {"Run"};
  for (int f = 1; f <= factors; ++f) {
    const ControlFactor& factor = plan.factors[at(f)];
    // The outer trim leaves the letter alone when the factor's name is blank.
    header.push_back(trimmed(factor.letter + " " + trimmed(factor.name)));
  }
  const int conditions = static_cast<int>(listNoiseConditions(plan, 1).size());
  // Six observations under two conditions give 3 repetitions, so j = 4 is headed "N2 rep 1". The
  // lower bound of 1 keeps the divisions below from dividing by zero.
  const int repetitions =
      conditions > 0 ? std::max(1, observations / conditions) : 1;
  for (int j = 1; j <= observations; ++j)
    header.push_back(
        conditions > 0 ? "N" + std::to_string((j - 1) / repetitions + 1) +
                             " rep " + std::to_string((j - 1) % repetitions + 1)
                       : std::to_string(j));
  text += rowText(header, delimiter);

  for (int run = 1; run <= kExperiments; ++run) {
    std::vector<std::string> row = {std::to_string(run)};
    for (int f = 1; f <= factors; ++f) {
      const ControlFactor& factor = plan.factors[at(f)];
      int level = L9[at(run)][at(f)];
      // A two-level first factor stands at level 1 where the L9 has 3.
      if (factor.levelCount == 2 && level == 3) level = 1;
      row.push_back(trimmed(factor.levelNames[at(level)]));
    }
    // The added cells are empty, one under each observation heading.
    row.resize(row.size() + at(observations));
    text += rowText(row, delimiter);
  }
  return text;
}
