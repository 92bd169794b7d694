#include "results/results_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "results_fixture.h"

namespace {

// Read back with floats, as the file was written: a number equals the
// record's float only if its text reads back to the same float.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                         std::int64_t, std::uint64_t, float>;

Json parsed(const RunResults& results) {
  return Json::parse(resultsJsonText(results));
}

class ResultsJsonTest : public ResultsTest {};

TEST_F(ResultsJsonTest, NumbersAreTheRecordsFloats) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const Json doc = parsed(results);
  const Json& data = doc["data"];
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(results.summaries.SNTCVALUE[i],
              data["snRatios"][i - 1].get<float>())
        << i;
    EXPECT_EQ(results.summaries.EXPTMEAN[i],
              data["runMeans"][i - 1].get<float>())
        << i;
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(results.data.measured[i][j],
                data["observations"][i - 1][j - 1].get<float>());
  }
  const Json& anova = doc["analysisOfVariance"];
  EXPECT_EQ(results.anova.OVMEAN, anova["overallMean"].get<float>());
  EXPECT_EQ(results.anova.TOTSUMSQ, anova["TOTSUMSQ"].get<float>());
  EXPECT_EQ(results.anova.TOTFACTSQ, anova["TOTFACTSQ"].get<float>());
  EXPECT_EQ(results.anova.ERRRATIO, anova["errorRatio"].get<float>());
  for (int f = 1; f <= 4; ++f) {
    const Json& row = anova["factors"][f - 1];
    EXPECT_EQ(results.anova.SUMSQ[f], row["sumOfSquares"].get<float>());
    EXPECT_EQ(results.anova.MEANSQ[f], row["meanSquare"].get<float>());
    EXPECT_EQ(results.anova.PCTEFFECT[f], row["mainEffectPercent"].get<int>());
    for (int l = 1; l <= 3; ++l)
      EXPECT_EQ(results.snResponses.average[f][l],
                doc["responseTables"]["snRatio"][f - 1]["levels"][l - 1]
                    .get<float>());
  }
  const Json& optimum = doc["optimum"];
  EXPECT_EQ(results.anova.OPTSN, optimum["snRatio"].get<float>());
  EXPECT_EQ(results.anova.PREDERR, optimum["predictionError"].get<float>());
  EXPECT_EQ(results.anova.OPTSN - results.anova.PREDERR,
            optimum["band"][0].get<float>());
  EXPECT_EQ("A2 B1 C2 D0", optimum["text"]);
  EXPECT_EQ(Json::array({2, 1, 2, 0}), optimum["levels"]);
}

// The shortest text that reads back: 2.09, where the double type writes
// 2.0899999141693115.
TEST_F(ResultsJsonTest, ShortestDecimalText) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const std::string text = resultsJsonText(results, -1);
  EXPECT_NE(std::string::npos,
            text.find("\"observations\":[[2.09,2.17,2.09,2.08],"));
  EXPECT_NE(std::string::npos, text.find("\"runMeans\":[2.1075,"));
  EXPECT_EQ('\n', text.back());
  EXPECT_EQ(text.size() - 1, text.find('\n'));
}

// Worked by hand from the nine S/N ratios (-6.4766, -3.4989, -9.3757,
// -1.0336, -3.4379, -7.3770, -2.3702, -7.4378, -7.0932 dB): A averages
// -6.46, -3.95, -5.64 (Delta 2.51); B -3.30, -4.80, -7.95 (4.65); C -7.10,
// -3.88, -5.07 (3.22); D -5.67 and -5.95 merged to -5.81, and -4.42 (1.39).
// The means from the run means (2.1075, 1.4950, ...): B 1.5150 to 2.5142
// (Delta 0.9992) before C 0.6383, A 0.5325 and D 0.3308.
TEST_F(ResultsJsonTest, ResponseTablesOfTheExample) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const Json doc = parsed(results);
  const Json& sn = doc["responseTables"]["snRatio"];
  const Json& means = doc["responseTables"]["means"];
  const float snDelta[] = {2.51f, 4.65f, 3.22f, 1.39f};
  const int snRank[] = {3, 1, 2, 4};
  const float meanDelta[] = {0.5325f, 0.99917f, 0.63833f, 0.33083f};
  const int meanRank[] = {3, 1, 2, 4};
  for (int f = 0; f < 4; ++f) {
    EXPECT_NEAR(snDelta[f], sn[f]["delta"].get<float>(), 1e-5) << f;
    EXPECT_EQ(snRank[f], sn[f]["rank"]) << f;
    EXPECT_NEAR(meanDelta[f], means[f]["delta"].get<float>(), 1e-4) << f;
    EXPECT_EQ(meanRank[f], means[f]["rank"]) << f;
  }
  // D is pooled and has the dummy levels 1 and 3: the table keeps its real
  // averages, where pooling gave MEANFACT the overall mean.
  EXPECT_EQ(true, sn[3]["pooled"]);
  EXPECT_NEAR(-5.81f, sn[3]["levels"][0].get<float>(), 1e-5);
  EXPECT_NEAR(-4.42f, sn[3]["levels"][1].get<float>(), 1e-5);
  EXPECT_EQ(sn[3]["levels"][0], sn[3]["levels"][2]);
  EXPECT_EQ(results.anova.OVMEAN, results.effects.MEANFACT[4][2]);
  EXPECT_EQ(Json::array({1, 3}),
            doc["experiment"]["factors"][3]["dummyLevels"]);
  EXPECT_EQ(true, doc["experiment"]["factors"][3]["pooled"]);
  EXPECT_EQ(nullptr, doc["experiment"]["factors"][0]["dummyLevels"]);
  EXPECT_EQ(false, doc["analysisOfVariance"]["factors"][0]["pooled"]);
  EXPECT_EQ(true, doc["analysisOfVariance"]["pooledError"]["poolingDone"]);
  EXPECT_NEAR(-5.3492f, results.snResponses.overall, 1e-4);
  EXPECT_EQ(results.anova.OVMEAN, results.snResponses.overall);
}

// Worked by hand (sample standard deviations, n - 1): run 1's 2.09, 2.17,
// 2.09, 2.08 have the mean 2.1075, squares 0.005275 and s 0.041932.
// Over the L9 levels, with D's levels 1 and 3 merged: A 0.05538, 0.05645,
// 0.07492 (Delta 0.01954) just before B 0.05733, 0.07446, 0.05497 (0.01949),
// then C (0.01218) and D 0.06205, 0.06265 (0.00060); the logarithms rank
// the same way, A -2.91042, -2.88133, -2.65216 (Delta 0.25825).
TEST_F(ResultsJsonTest, VariationOfTheExample) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const Json doc = parsed(results);
  const float s[] = {0.04193f, 0.06455f, 0.05965f, 0.06403f, 0.04796f,
                     0.05737f, 0.06602f, 0.11087f, 0.04787f};
  const Json& data = doc["data"];
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(s[i], data["runStdDevs"][i].get<float>(), 1e-5) << i;
    EXPECT_NEAR(std::log(s[i]), data["runLnStdDevs"][i].get<float>(), 3e-4)
        << i;
  }
  const Json& sd = doc["responseTables"]["stdDev"];
  const Json& lnSd = doc["responseTables"]["lnStdDev"];
  const float sdDelta[] = {0.01954f, 0.01949f, 0.01218f, 0.00060f};
  const float lnDelta[] = {0.25825f, 0.24650f, 0.11507f, 0.06379f};
  for (int f = 0; f < 4; ++f) {
    EXPECT_NEAR(sdDelta[f], sd[f]["delta"].get<float>(), 1e-5) << f;
    EXPECT_NEAR(lnDelta[f], lnSd[f]["delta"].get<float>(), 1e-4) << f;
    EXPECT_EQ(f + 1, sd[f]["rank"]) << f;
    EXPECT_EQ(f + 1, lnSd[f]["rank"]) << f;
  }
  EXPECT_NEAR(0.07492f, sd[0]["levels"][2].get<float>(), 1e-5);
  EXPECT_NEAR(-2.65216f, lnSd[0]["levels"][2].get<float>(), 1e-4);
  EXPECT_EQ(sd[3]["levels"][0], sd[3]["levels"][2]);
  EXPECT_NEAR(0.06265f, sd[3]["levels"][1].get<float>(), 1e-5);
}

// One observation per run has no spread; a run of equal values has s 0,
// whose logarithm is null and leaves the ln s table out.
TEST_F(ResultsJsonTest, VariationNeedsTwoValuesAndASpread) {
  std::string single = "POROSITY\r\nPERCENT\r\n1, 0\r\n";
  for (const char* y : {"2.09", "1.42", "3.03", "1.03", "1.45", "2.37", "1.30",
                        "2.41", "2.21"})
    single += std::string(y) + "\r\n";
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter, false, "", single));
  Json doc = parsed(results);
  EXPECT_EQ(nullptr, doc["data"]["runStdDevs"]);
  EXPECT_EQ(nullptr, doc["data"]["runLnStdDevs"]);
  EXPECT_EQ(nullptr, doc["responseTables"]["stdDev"]);
  EXPECT_EQ(nullptr, doc["responseTables"]["lnStdDev"]);

  std::string flatRun = exampleFile("SPLD4.DAT");
  const size_t run1 = flatRun.find("2.09, 2.17, 2.09, 2.08");
  ASSERT_NE(std::string::npos, run1);
  flatRun.replace(run1, 22, "2.10, 2.10, 2.10, 2.10");
  results = RunResults();
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter, false, "", flatRun));
  doc = parsed(results);
  EXPECT_EQ(0.0f, doc["data"]["runStdDevs"][0].get<float>());
  EXPECT_EQ(nullptr, doc["data"]["runLnStdDevs"][0]);
  EXPECT_NEAR(std::log(0.06455f),
              doc["data"]["runLnStdDevs"][1].get<float>(), 3e-4);
  EXPECT_FALSE(doc["responseTables"]["stdDev"].is_null());
  EXPECT_EQ(nullptr, doc["responseTables"]["lnStdDev"]);
}

// The additive model of the run means, by hand from the means' level
// averages (overall 1.93556): the nominal 2,2,2,2 gives 1.64917 + 1.7775 +
// 1.6275 + 1.715 - 3 x 1.93556 = 0.9625; 2,1,2,0 leaves D out: 0.92056.
TEST_F(ResultsJsonTest, PredictedMeanOfEachPass) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  results.passes = {SettingsPassResult{0, {0, 2, 2, 2, 2}, -1.93f, {}},
                    SettingsPassResult{1, {0, 2, 1, 2, 0}, -0.43f, {}}};
  const Json doc = parsed(results);
  EXPECT_NEAR(0.9625f, doc["settings"][0]["predictedMean"].get<float>(), 1e-4);
  EXPECT_NEAR(0.92056f, doc["settings"][1]["predictedMean"].get<float>(),
              1e-4);
}

TEST_F(ResultsJsonTest, TheRunAndItsExperiment) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const Json doc = parsed(results);
  EXPECT_EQ("l9static-results", doc["format"]);
  EXPECT_EQ(2, doc["version"]);
  EXPECT_EQ("9.8.7", doc["program"]["version"]);
  EXPECT_EQ("06-15-1997", doc["run"]["date"]);
  EXPECT_EQ("14:05:30", doc["run"]["time"]);
  EXPECT_EQ("completed", doc["status"]);
  EXPECT_EQ(0, doc["exitStatus"]);
  EXPECT_EQ(nullptr, doc["stop"]);
  const Json& experiment = doc["experiment"];
  EXPECT_EQ("DIE CASTING TRIAL - GEARBOX COVER POROSITY", experiment["title"]);
  EXPECT_EQ("MELT TEMPE", experiment["factors"][0]["name"]);
  EXPECT_EQ(Json::array({"660 C", "680 C", "700 C"}),
            experiment["factors"][0]["levels"]);
  EXPECT_EQ("none", experiment["noisePlan"]);
  EXPECT_EQ(9u, experiment["runs"].size());
  EXPECT_EQ(Json::array({3, 3, 2, 1}), experiment["runs"][8]["levels"]);
  const Json& data = doc["data"];
  EXPECT_EQ("POROSITY", data["characteristic"]);
  EXPECT_EQ("PERCENT", data["units"]);
  EXPECT_EQ(4, data["observationsPerRun"]);
  EXPECT_EQ(1, data["snType"]["number"]);
  EXPECT_EQ("SMALLER-THE-BETTER", data["snType"]["name"]);
  EXPECT_EQ("excellent", doc["analysisOfVariance"]["verdict"]["additivity"]);
  EXPECT_EQ(Json::array(), doc["settings"]);
}

// The paint example in the factorial plan: two two-level noise factors,
// four conditions in every run, nominal-the-best.
TEST_F(ResultsJsonTest, NoisePlanRun) {
  ASSERT_TRUE(analyse("PAINT", SnType::kNominalTheBest, true));
  const Json doc = parsed(results);
  const Json& experiment = doc["experiment"];
  EXPECT_EQ("factorial", experiment["noisePlan"]);
  ASSERT_EQ(2u, experiment["noiseFactors"].size());
  EXPECT_EQ("HUMIDITY", experiment["noiseFactors"][0]["name"]);
  EXPECT_EQ(Json::array({"DRY", "HUMID"}),
            experiment["noiseFactors"][0]["levels"]);
  const Json& conditions = experiment["noiseConditions"];
  ASSERT_EQ(4u, conditions.size());
  EXPECT_EQ(Json::array({1, 1}), conditions[0]["levels"]);
  EXPECT_EQ(Json::array({2, 2}), conditions[3]["levels"]);
  EXPECT_EQ(3, doc["data"]["snType"]["number"]);
  EXPECT_EQ(4, doc["data"]["observationsPerRun"]);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(results.summaries.SNTCVALUE[i],
              doc["data"]["snRatios"][i - 1].get<float>());
}

// A stop leaves what was computed until then: the additivity failure has
// its verdict and the sums, no main effects, no pooling and no optimum.
TEST_F(ResultsJsonTest, StoppedByTheAdditivityCheck) {
  const std::string plan =
      "ADHESIVE BONDING\r\n3\r\n"
      "A, CURE TEMPERATURE, 3, 60 C, 80 C, 100 C\r\n"
      "B, CLAMP PRESSURE, 3, 0.2 MPA, 0.4 MPA, 0.6 MPA\r\n"
      "C, SURFACE PREP, 3, SOLVENT, ABRADE, PRIMER\r\n0\r\n";
  const std::string data =
      "SHEAR STRENGTH\r\nN\r\n2, 0\r\n98, 104\r\n248, 255\r\n"
      "118, 124\r\n236, 247\r\n196, 205\r\n492, 510\r\n368, 381\r\n"
      "176, 185\r\n146, 153\r\n";
  ASSERT_FALSE(analyse("BOND", SnType::kLargerTheBetter, false, plan, data));
  ASSERT_EQ(RunStatus::kStopped, results.status);
  const Json doc = parsed(results);
  EXPECT_EQ("stopped", doc["status"]);
  EXPECT_EQ(1, doc["exitStatus"]);
  const Json& lines = doc["stop"]["lines"];
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(
      0u, lines[0].get<std::string>().find(" ANOVA ERROR IS very very high "));
  EXPECT_EQ(" program is going to be aborted as error is TOO HIGH", lines[2]);
  const Json& anova = doc["analysisOfVariance"];
  EXPECT_EQ("failure", anova["verdict"]["additivity"]);
  EXPECT_EQ(verdictPercent(results.anova.ERRRATIO),
            anova["verdict"]["percent"].get<float>());
  EXPECT_EQ(nullptr, anova["factors"][0]["mainEffectPercent"]);
  EXPECT_EQ(nullptr, anova["factors"][0]["F"]);
  EXPECT_EQ(nullptr, anova["pooledError"]);
  EXPECT_EQ(nullptr, doc["optimum"]);
  EXPECT_EQ(nullptr, doc["experiment"]["factors"][0]["pooled"]);
  EXPECT_FALSE(doc["responseTables"].is_null());
}

// Four three-level factors, all strong enough to stay unpooled: the error
// has no degrees of freedom, so the verdict is not estimable, and neither F
// nor the band nor the interval exists.
TEST_F(ResultsJsonTest, NoErrorDegreesOfFreedomIsNotEstimable) {
  ASSERT_TRUE(analyse("SAT", SnType::kSmallerTheBetter, false, kSaturatedPlan,
                      kSaturatedData));
  ASSERT_EQ(0, results.anova.DOFERR);
  ASSERT_FALSE(results.anova.POOLDONE);
  const Json doc = parsed(results);
  const Json& anova = doc["analysisOfVariance"];
  EXPECT_EQ("not estimable", anova["verdict"]["additivity"]);
  EXPECT_TRUE(anova["verdict"]["reason"].is_string());
  EXPECT_EQ(0, anova["error"]["degreesOfFreedom"]);
  for (int f = 0; f < 4; ++f) {
    const Json& row = anova["factors"][f];
    EXPECT_EQ(false, row["pooled"]) << f;
    for (const char* key :
         {"F", "FRatio", "pValue", "pureSumOfSquares", "contributionPercent"})
      EXPECT_EQ(nullptr, row[key]) << f << " " << key;
  }
  EXPECT_EQ(nullptr, anova["pooledError"]["contributionPercent"]);
  EXPECT_EQ(nullptr, doc["optimum"]["band"]);
  EXPECT_EQ(nullptr, doc["optimum"]["interval95"]);
}

// The stages a run did not reach are null; the ratios formed before an
// undefined one are kept, the rest null.
TEST_F(ResultsJsonTest, StagesNotReached) {
  RunResults early;
  early.options.baseName = "X";
  early.status = RunStatus::kEnded;
  early.exitStatus = 2;
  early.stopLines = {"Input past end of file"};
  early.stopDetail = "l9static: X.DAT: the file ends early";
  Json doc = parsed(early);
  EXPECT_EQ("ended", doc["status"]);
  EXPECT_EQ(nullptr, doc["data"]);
  EXPECT_EQ(nullptr, doc["responseTables"]);
  EXPECT_EQ(nullptr, doc["analysisOfVariance"]);
  EXPECT_EQ("l9static: X.DAT: the file ends early", doc["stop"]["detail"]);

  early.reached = RunStage::kSummarised;
  early.summaries.computed = 2;
  early.summaries.SNTCVALUE[1] = 0.1f;
  early.summaries.SNTCVALUE[2] = std::nanf("");
  doc = parsed(early);
  EXPECT_EQ(0.1f, doc["data"]["snRatios"][0].get<float>());
  EXPECT_EQ(nullptr, doc["data"]["snRatios"][1]);
  EXPECT_EQ(nullptr, doc["data"]["snRatios"][2]);
  EXPECT_NE(std::string::npos, resultsJsonText(early, -1).find("[0.1,null,"));
}

// The text is the serializer's own dump of the same document at any
// indentation, also with deep indentation and a title longer than the
// writer's steps of room.
TEST_F(ResultsJsonTest, AsTheSerializerDumpsIt) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  results.plan.experimentTitle = std::string(3000, 'T');
  const Json doc = Json::parse(resultsJsonText(results, -1));
  for (const int indent : {0, 1, 2, 4, 40})
    EXPECT_EQ(doc.dump(indent) + "\n", resultsJsonText(results, indent))
        << indent;
  EXPECT_EQ(doc.dump() + "\n", resultsJsonText(results, -1));
}

// Names are UTF-8 in the file: invalid bytes become U+FFFD, control
// characters are escaped, markup stays text.
TEST_F(ResultsJsonTest, NamesAsText) {
  RunResults r;
  r.plan.experimentTitle = "BAD \xFF BYTE \x1B[2J <b>&";
  r.plan.controlFactorCount = 3;
  r.plan.factors[1].name =
      "  PR\xC3\x9C"
      "FUNG  ";
  const std::string text = resultsJsonText(r, -1);
  EXPECT_NE(std::string::npos,
            text.find("\"title\":\"BAD \xEF\xBF\xBD BYTE \\u001b[2J <b>&\""));
  EXPECT_EQ(
      "PR\xC3\x9C"
      "FUNG",
      Json::parse(text)["experiment"]["factors"][0]["name"]);
}

// DEL and the C1 characters are control characters as well: a terminal
// takes U+009B for CSI when a script prints the title. They are escaped,
// and read back as they were.
TEST_F(ResultsJsonTest, DelAndC1CharactersAreEscaped) {
  RunResults r;
  r.plan.experimentTitle =
      "A\x7F"
      "B\xC2\x9B"
      "2J \xC2\x80\xC2\x9F \xC2\xA0\xC3\x9C";
  r.plan.controlFactorCount = 3;
  const std::string text = resultsJsonText(r, -1);
  EXPECT_NE(std::string::npos,
            text.find("\"title\":\"A\\u007fB\\u009b2J \\u0080\\u009f "
                      "\xC2\xA0\xC3\x9C\""))
      << text;
  EXPECT_EQ(r.plan.experimentTitle, Json::parse(text)["experiment"]["title"]);
}

}  // namespace
