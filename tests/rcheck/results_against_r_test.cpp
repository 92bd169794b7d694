// The results file checked against R: tests/rcheck/check_results.R computes
// again, from the raw data of each experiment, the S/N ratios, response
// tables (S/N, means, s and ln s), sums of squares, pooling, F, p-values,
// S', contributions and the intervals (qf), and the exact analysis of
// variance by anova(lm()). It prints each value with the JSON pointer it
// belongs to and the tolerance it states; here the program's NAME.JSON is
// compared with every line. Skipped where R is not installed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/test_files.h"

namespace {

const std::string kProgram = L9STATIC_PROGRAM;

std::string sourceFolder() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/'));
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Four three-level factors too strong to pool: no error degrees of freedom.
const char kSaturatedPlan[] =
    "SATURATED\r\n4\r\nA, MELT, 3, 1, 2, 3\r\nB, SPEED, 3, 1, 2, 3\r\n"
    "C, DIE, 3, 1, 2, 3\r\nD, ALLOY, 3, 1, 2, 3\r\n0\r\n";
const char kSaturatedData[] =
    "GAP\r\nMM\r\n2, 0\r\n2.5119, 2.5621\r\n3.1623, 3.2255\r\n"
    "3.1623, 3.2255\r\n3.5481, 3.6191\r\n3.9811, 4.0607\r\n"
    "3.5481, 3.6191\r\n3.9811, 4.0607\r\n7.9433, 8.1021\r\n"
    "3.1623, 3.2255\r\n";

struct Case {
  const char* name;
  std::string folder;  // where NAME.PAR and NAME.DAT are; "" for those below
  std::vector<std::string> options;
  int snType;
  int factors;
  const char* dummies;  // for check_results.R: "-,-,-,1:3"
  std::string confirmRuns;  // the confirmation file, "" for none
};

const std::string kCases = sourceFolder() + "/../whole_run/cases";

const Case kCheckedCases[] = {
    // The example: D is a dummy level and pooled; two confirmation runs.
    {"SPLD4", examplesFolder(), {}, 1, 4, "-,-,-,1:3",
     "1.05, 1.04, 1.06, 1.05\n1.04 1.05 1.05 1.06\n"},
    // Two noise factors in all their combinations, nominal-the-best.
    {"PAINT", examplesFolder(), {"--noise-plan", "factorial", "--sn", "3"},
     3, 4, "-,-,-,-", ""},
    // A two-level first factor: the dummy level (1, 3).
    {"YIELD", kCases + "/run_two_level_first_factor", {}, 1, 4, "1:3,-,-,-",
     ""},
    // Three factors, nothing pooled: the error keeps its 2 degrees.
    {"LID", kCases + "/run_names_not_utf8", {}, 1, 3, "-,-,-", ""},
    // Nothing pooled and no error degrees of freedom: F and the intervals
    // are null.
    {"SAT", "", {}, 1, 4, "-,-,-,-", ""},
};

// The value at `pointer` as a number: true and false as 1 and 0.
bool numberAt(const nlohmann::json& document, const std::string& pointer,
              double& value, bool& isNull) {
  const nlohmann::json::json_pointer at(pointer);
  if (!document.contains(at)) return false;
  const nlohmann::json& node = document.at(at);
  isNull = node.is_null();
  if (node.is_boolean())
    value = node.get<bool>() ? 1 : 0;
  else if (node.is_number())
    value = node.get<double>();
  else if (!isNull)
    return false;
  return true;
}

TEST(ResultsAgainstR, EveryValueWithinItsTolerance) {
  if (system("command -v Rscript >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R (Rscript, Debian r-base-core) is not installed";
  for (const Case& c : kCheckedCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("rcheck");
    const std::string name = c.name;
    if (c.folder.empty()) {
      folder.put(name + ".PAR", kSaturatedPlan);
      folder.put(name + ".DAT", kSaturatedData);
    } else {
      for (const char* kind : {".PAR", ".DAT"})
        folder.put(name + kind, readFile(c.folder + "/" + name + kind));
    }
    std::string command = "cd " + quoted(folder.path()) +
                          " && SOURCE_DATE_EPOCH=866383530 TZ=UTC " +
                          quoted(kProgram) + " --quiet";
    for (const std::string& option : c.options) command += " " + option;
    if (!c.confirmRuns.empty()) {
      folder.put("CONFIRM.TXT", c.confirmRuns);
      command += " --confirm CONFIRM.TXT";
    }
    command += " " + name + " 2> program.err";
    ASSERT_EQ(0, system(command.c_str())) << folder.contents("program.err");
    const nlohmann::json document =
        nlohmann::json::parse(folder.contents(name + ".JSON"));

    std::string check = "cd " + quoted(folder.path()) + " && Rscript " +
                        quoted(sourceFolder() + "/check_results.R") + " " +
                        name + ".DAT " + std::to_string(c.snType) + " " +
                        std::to_string(c.factors) + " " + c.dummies;
    if (!c.confirmRuns.empty()) check += " CONFIRM.TXT";
    check += " > r.txt 2> r.err";
    ASSERT_EQ(0, system(check.c_str())) << folder.contents("r.err");

    std::istringstream lines(folder.contents("r.txt"));
    int checked = 0;
    for (std::string pointer, want, tolerance;
         lines >> pointer >> want >> tolerance;) {
      SCOPED_TRACE(pointer);
      double got = 0;
      bool isNull = false;
      ASSERT_TRUE(numberAt(document, pointer, got, isNull))
          << "no number at " << pointer;
      if (want == "NA") {
        EXPECT_TRUE(isNull) << got;
      } else {
        ASSERT_FALSE(isNull) << "null where R gives " << want;
        EXPECT_NEAR(std::stod(want), got, std::stod(tolerance));
      }
      ++checked;
    }
    // Every case checks at least its nine ratios and its factors' rows.
    EXPECT_GT(checked, 9 + 3 * c.factors);
  }
}

}  // namespace
