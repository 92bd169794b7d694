#include "results/results_json.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "analysis/textbook_anova.h"
#include "analysis/variance.h"
#include "plan/orthogonal_arrays.h"
#include "results/results_text.h"

namespace {

// Floats stay floats: the default double type would write 0.1f as
// 0.10000000149011612.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                         std::int64_t, std::uint64_t, float>;

// One member of an object. Its value is moved into the object: members
// given as a list would otherwise be copied, subtree and all.
struct Member {
  const char* key;
  mutable Json value;
};

// An object with its members in the order given (each key once).
Json object(std::initializer_list<Member> members) {
  Json result = Json::object();
  auto& map = result.get_ref<Json::object_t&>();
  map.reserve(members.size());
  for (const Member& member : members)
    map.emplace_back(member.key, std::move(member.value));
  return result;
}

// An empty array with room for `count` elements.
Json arrayOf(int count) {
  Json result = Json::array();
  if (count > 0)
    result.get_ref<Json::array_t&>().reserve(static_cast<size_t>(count));
  return result;
}

Json number(float x) {
  if (!std::isfinite(x)) return nullptr;
  return x;
}

Json text(const std::string& raw) { return trimmedText(raw); }

Json optionalNumber(const std::optional<float>& x) {
  return x ? number(*x) : Json(nullptr);
}

Json optionalPercent(const std::optional<float>& x) {
  return x ? number(twoDecimalPercent(*x)) : Json(nullptr);
}

// The writer escapes only the characters below U+0020; DEL and the C1
// characters U+0080 to U+009F are control characters too (U+009B drives a
// terminal as CSI does), so they become \u escapes as well. In the written
// text both occur only inside strings.
std::string withAllControlsEscaped(std::string json) {
  // Most documents hold neither, and two byte searches tell.
  if (json.find('\x7F') == std::string::npos &&
      json.find('\xC2') == std::string::npos)
    return json;
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(json.size());
  for (size_t at = 0; at < json.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(json[at]);
    unsigned code = 0;
    if (c == 0x7F) {
      code = c;
    } else if (c == 0xC2 && at + 1 < json.size() &&
               (static_cast<unsigned char>(json[at + 1]) & 0xE0) == 0x80) {
      code = static_cast<unsigned char>(json[++at]);
    } else {
      out += json[at];
      continue;
    }
    out += "\\u00";
    out += kHex[code >> 4];
    out += kHex[code & 0xF];
  }
  return out;
}

const char kNoErrorDofReason[] =
    "the error has no degrees of freedom: the factors take all eight, so "
    "its sum of squares is only the rounding of the level averages";

const char* additivityName(Additivity verdict) {
  switch (verdict) {
    case Additivity::kExcellent:
      return "excellent";
    case Additivity::kPoor:
      return "poor";
    case Additivity::kFailure:
      return "failure";
  }
  return "failure";
}

Json experimentPart(const RunResults& r) {
  const ExperimentPlan& plan = r.plan;
  Json factors = arrayOf(plan.controlFactorCount);
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    Json levels = arrayOf(factor.levelCount);
    for (int l = 1; l <= factor.levelCount; ++l)
      levels.push_back(text(factor.levelNames[l]));
    Json dummy = nullptr;
    if (factor.hasDummyLevel)
      dummy = Json::array({factor.dummyLevels[0], factor.dummyLevels[1]});
    Json pooled = nullptr;
    if (reachedStage(r, RunStage::kMainEffects)) pooled = r.anova.POOLED[f];
    factors.push_back(object({{"letter", factor.letter},
                              {"name", text(factor.name)},
                              {"levels", std::move(levels)},
                              {"dummyLevels", std::move(dummy)},
                              {"pooled", std::move(pooled)}}));
  }

  Json noiseFactors = arrayOf(plan.noiseFactorCount);
  for (int k = 1; k <= plan.noiseFactorCount; ++k) {
    const NoiseFactor& noise = plan.noiseFactors[k];
    Json levels = arrayOf(noise.levelCount);
    for (int l = 1; l <= noise.levelCount; ++l)
      levels.push_back(text(plan.noiseLevelNames[noise.column][l]));
    noiseFactors.push_back(object({{"name", text(noise.name)},
                                   {"column", noise.column},
                                   {"levels", std::move(levels)}}));
  }

  // Every experiment runs the same conditions; only the test points'
  // numbers differ.
  const std::vector<NoiseCondition> noiseConditions =
      listNoiseConditions(plan, 1);
  Json conditions = arrayOf(static_cast<int>(noiseConditions.size()));
  int number = 0;
  for (const NoiseCondition& condition : noiseConditions) {
    Json levels = arrayOf(plan.noiseFactorCount);
    for (int k = 1; k <= plan.noiseFactorCount; ++k)
      levels.push_back(condition.levels[k]);
    conditions.push_back(
        object({{"number", ++number}, {"levels", std::move(levels)}}));
  }

  Json runs = arrayOf(9);
  for (int i = 1; i <= 9; ++i) {
    Json levels = arrayOf(plan.controlFactorCount);
    for (int f = 1; f <= plan.controlFactorCount; ++f)
      levels.push_back(L9[i][f]);
    runs.push_back(object({{"run", i}, {"levels", std::move(levels)}}));
  }

  return object({{"title", text(plan.experimentTitle)},
                 {"factors", std::move(factors)},
                 {"noiseFactors", std::move(noiseFactors)},
                 {"noisePlan", noisePlanName(plan.noisePlan)},
                 {"noiseConditions", std::move(conditions)},
                 {"runs", std::move(runs)}});
}

Json dataPart(const RunResults& r) {
  if (!reachedStage(r, RunStage::kSnTypeChosen)) return nullptr;
  const MeasuredData& data = r.data;
  const bool measured = reachedStage(r, RunStage::kMeasured);
  Json observations = nullptr;
  if (measured) {
    observations = arrayOf(9);
    for (int i = 1; i <= 9; ++i) {
      Json row = arrayOf(data.NOBS);
      for (int j = 1; j <= data.NOBS; ++j)
        row.push_back(number(data.measured[i][j]));
      observations.push_back(std::move(row));
    }
  }
  Json means = arrayOf(9);
  Json ratios = arrayOf(9);
  for (int i = 1; i <= 9; ++i) {
    const bool formed =
        reachedStage(r, RunStage::kSummarised) && i <= r.summaries.computed;
    means.push_back(formed ? number(r.summaries.EXPTMEAN[i]) : Json(nullptr));
    ratios.push_back(formed ? number(r.summaries.SNTCVALUE[i]) : Json(nullptr));
  }
  // The spread inside each run, where it has two or more observations.
  Json stdDevs = nullptr;
  Json lnStdDevs = nullptr;
  if (measured && r.variation.formed) {
    stdDevs = arrayOf(9);
    lnStdDevs = arrayOf(9);
    for (int i = 1; i <= 9; ++i) {
      stdDevs.push_back(number(r.variation.stdDev[i]));
      lnStdDevs.push_back(number(r.variation.lnStdDev[i]));
    }
  }
  const SnType type = r.options.snType;
  const std::string typeName =
      type >= 1 && type <= 5 ? trimmedText(kSnTypeNames[type]) : "";
  return object(
      {{"characteristic", text(data.QCNAME)},
       {"units", text(data.QCUNITS)},
       {"observationsPerRun", measured ? Json(data.NOBS) : Json(nullptr)},
       {"idealValue", measured ? number(data.YIDEALFILE) : Json(nullptr)},
       {"observations", std::move(observations)},
       {"runMeans", std::move(means)},
       {"runStdDevs", std::move(stdDevs)},
       {"runLnStdDevs", std::move(lnStdDevs)},
       {"YMAX", measured ? number(data.YMAX) : Json(nullptr)},
       {"YMIN", measured ? number(data.YMIN) : Json(nullptr)},
       {"snType", object({{"number", type}, {"name", typeName}})},
       {"snRatios", std::move(ratios)}});
}

Json responseTable(const RunResults& r, const ResponseTable& table) {
  Json factors = arrayOf(r.plan.controlFactorCount);
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    Json levels = arrayOf(r.plan.factors[f].levelCount);
    for (int l = 1; l <= r.plan.factors[f].levelCount; ++l)
      levels.push_back(number(table.average[f][l]));
    Json pooled = nullptr;
    if (reachedStage(r, RunStage::kMainEffects)) pooled = r.anova.POOLED[f];
    factors.push_back(object({{"letter", r.plan.factors[f].letter},
                              {"levels", std::move(levels)},
                              {"delta", number(table.DELTA[f])},
                              {"rank", table.RANK[f]},
                              {"pooled", std::move(pooled)}}));
  }
  return factors;
}

Json responsePart(const RunResults& r) {
  if (!reachedStage(r, RunStage::kVariance)) return nullptr;
  const RunVariation& v = r.variation;
  return object(
      {{"snRatio", responseTable(r, r.snResponses)},
       {"means", responseTable(r, r.meanResponses)},
       {"stdDev",
        v.formed ? responseTable(r, v.stdDevResponses) : Json(nullptr)},
       {"lnStdDev",
        v.lnFormed ? responseTable(r, v.lnStdDevResponses) : Json(nullptr)}});
}

Json variancePart(const RunResults& r) {
  if (!reachedStage(r, RunStage::kVariance)) return nullptr;
  const AnovaResult& a = r.anova;
  const bool effectsDone = reachedStage(r, RunStage::kMainEffects);
  const bool pooledDone = reachedStage(r, RunStage::kPooled);
  // The textbook columns exist once the pooled error does.
  const TextbookAnova textbook =
      pooledDone ? textbookAnova(r.plan, r.effects, a) : TextbookAnova{};
  Json factors = arrayOf(r.plan.controlFactorCount);
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    Json F = nullptr;
    if (pooledDone && a.DOFERR > 0) F = a.FRATIO[f];
    const TextbookRow& row = textbook.factors[f];
    factors.push_back(
        object({{"letter", r.plan.factors[f].letter},
                {"degreesOfFreedom", number(r.effects.DOF[f])},
                {"sumOfSquares", number(a.SUMSQ[f])},
                {"meanSquare", number(a.MEANSQ[f])},
                {"mainEffectPercent",
                 effectsDone ? Json(a.PCTEFFECT[f]) : Json(nullptr)},
                {"F", std::move(F)},
                {"pooled", effectsDone ? Json(a.POOLED[f]) : Json(nullptr)},
                {"FRatio", optionalNumber(row.F)},
                {"pValue", optionalNumber(row.pValue)},
                {"pureSumOfSquares", optionalNumber(row.pureSumOfSquares)},
                {"contributionPercent",
                 optionalPercent(row.contributionPercent)}}));
  }
  // The error before pooling, as the verdict judged it.
  const int16_t errorDof = static_cast<int16_t>(9 - a.DOFUSED);
  const float errorSquares = std::fabs(a.ERRSQ);
  const float errorMean =
      errorDof > 0 ? errorSquares / static_cast<float>(errorDof) : errorSquares;
  Json pooledError = nullptr;
  if (pooledDone)
    pooledError = object(
        {{"degreesOfFreedom", a.DOFERR},
         {"sumOfSquares", number(a.POOLERRSQ)},
         {"meanSquare", number(a.MEANSQERR)},
         {"poolingDone", a.POOLDONE},
         {"pureSumOfSquares", optionalNumber(textbook.error.pureSumOfSquares)},
         {"contributionPercent",
          optionalPercent(textbook.error.contributionPercent)}});
  // The verdict stands once the error ratio has been formed.
  Json verdict = nullptr;
  const float percent = verdictPercent(a.ERRRATIO);
  if (a.TOTFACTSQ != 0 && std::isfinite(a.TOTSUMSQ) &&
      std::isfinite(a.TOTFACTSQ) && std::isfinite(percent)) {
    const bool estimable = additivityEstimable(a);
    verdict = object(
        {{"additivity", estimable ? additivityName(additivityOf(a.ERRRATIO))
                                  : "not estimable"},
         {"percent", number(percent)},
         {"reason", estimable ? Json(nullptr) : Json(kNoErrorDofReason)}});
  }
  return object(
      {{"overallMean", number(a.OVMEAN)},
       {"factors", std::move(factors)},
       {"error", object({{"degreesOfFreedom", errorDof},
                         {"sumOfSquares", number(errorSquares)},
                         {"meanSquare", number(errorMean)},
                         {"percentOfTotal",
                          optionalPercent(errorSharePercent(a))}})},
       {"pooledError", std::move(pooledError)},
       {"TOTSUMSQ", number(a.TOTSUMSQ)},
       {"TOTFACTSQ", number(a.TOTFACTSQ)},
       {"errorRatio", verdict.is_null() ? Json(nullptr) : number(a.ERRRATIO)},
       {"verdict", std::move(verdict)}});
}

Json optimumPart(const RunResults& r) {
  if (!reachedStage(r, RunStage::kOptimum)) return nullptr;
  const AnovaResult& a = r.anova;
  Json levels = arrayOf(r.plan.controlFactorCount);
  for (int f = 1; f <= r.plan.controlFactorCount; ++f)
    levels.push_back(a.OPTLEVEL[f]);
  // Without error degrees of freedom PREDERR stands on rounding residue.
  Json band = nullptr;
  if (a.DOFERR > 0)
    band = Json::array(
        {number(a.OPTSN - a.PREDERR), number(a.OPTSN + a.PREDERR)});
  Json interval = nullptr;
  if (const std::optional<float> half = predictionHalfWidth95(a))
    interval = object({{"halfWidth", number(*half)},
                       {"degreesOfFreedom", a.DOFERR},
                       {"range", Json::array({number(a.OPTSN - *half),
                                              number(a.OPTSN + *half)})}});
  return object({{"levels", std::move(levels)},
                 {"text", a.OPTLEVELTEXT},
                 {"snRatio", number(a.OPTSN)},
                 {"effectiveReplications", number(a.NEFF)},
                 {"predictionError", number(a.PREDERR)},
                 {"predictionErrorRatio", number(a.PREDERRRATIO)},
                 {"band", std::move(band)},
                 {"interval95", std::move(interval)}});
}

// The run mean the additive model of the means predicts for the levels;
// null before the response tables.
Json predictedMean(const RunResults& r, const FactorLevels& levels) {
  if (!reachedStage(r, RunStage::kVariance)) return nullptr;
  return number(predictedRunMean(r.plan, r.meanResponses, levels));
}

Json settingsPart(const RunResults& r) {
  Json passes = arrayOf(static_cast<int>(r.passes.size()));
  for (const SettingsPassResult& pass : r.passes) {
    Json levels = arrayOf(r.plan.controlFactorCount);
    for (int f = 1; f <= r.plan.controlFactorCount; ++f)
      levels.push_back(pass.levels[f]);
    const char* kind = pass.number == 0   ? "nominal"
                       : pass.number == 1 ? "optimum"
                                          : "new";
    Json entry = object({{"pass", pass.number},
                         {"kind", kind},
                         {"levels", std::move(levels)},
                         {"snRatio", number(pass.snRatio)},
                         {"predictedMean", predictedMean(r, pass.levels)}});
    const SettingsOutcome& o = pass.outcome;
    if (pass.number == 0 || !o.reported) {
      entry["prediction"] = nullptr;
    } else {
      Json readings = arrayOf(static_cast<int>(o.readings.size()));
      for (float y : o.readings) readings.push_back(number(y));
      entry["prediction"] = object(
          {{"nominalValue", number(o.nominalValue)},
           {"value", number(o.settingsValue)},
           {"range", Json::array({number(o.rangeLow), number(o.rangeHigh)})},
           {"improvement", number(o.improvement)},
           {"overallMeanValue", number(o.overallMeanValue)},
           {"verificationReadings", std::move(readings)}});
    }
    passes.push_back(std::move(entry));
  }
  return passes;
}

Json lowHigh(float centre, float halfWidth) {
  if (!std::isfinite(halfWidth)) return nullptr;
  return object({{"halfWidth", number(halfWidth)},
                 {"low", number(centre - halfWidth)},
                 {"high", number(centre + halfWidth)}});
}

Json confirmationPart(const RunResults& r) {
  if (!r.confirmation) return nullptr;
  const Confirmation& c = *r.confirmation;
  Json levels = arrayOf(r.plan.controlFactorCount);
  for (int f = 1; f <= r.plan.controlFactorCount; ++f)
    levels.push_back(c.levels[static_cast<size_t>(f)]);
  Json runs = arrayOf(static_cast<int>(c.runs.size()));
  for (const ConfirmationRun& run : c.runs) {
    Json observations = arrayOf(static_cast<int>(run.observations.size()));
    for (float y : run.observations) observations.push_back(number(y));
    runs.push_back(object({{"line", run.line},
                           {"observations", std::move(observations)},
                           {"snRatio", number(run.snRatio)},
                           {"mean", number(run.mean)}}));
  }
  const bool judged = c.verdict != ConfirmationVerdict::kCannotBeJudged;
  return object(
      {{"file", r.options.confirmFileName},
       {"levels", std::move(levels)},
       {"text", c.levelText},
       {"atOptimum", c.atOptimum},
       {"runs", std::move(runs)},
       {"averageSnRatio", number(c.averageSnRatio)},
       {"predictedSnRatio", number(c.predictedSnRatio)},
       {"effectiveReplications", number(c.NEFF)},
       {"errorDegreesOfFreedom", c.DOFERR},
       {"errorMeanSquare", number(c.MEANSQERR)},
       {"fQuantile", number(c.fQuantile)},
       {"interval", lowHigh(c.predictedSnRatio, c.halfWidth)},
       {"band", lowHigh(c.predictedSnRatio, c.band)},
       {"verdict", verdictName(c.verdict)},
       {"reason", judged ? Json(nullptr) : Json(c.reason)}});
}

Json lossAt(const LossAt& at, int pass = -1) {
  Json entry = object({});
  if (pass >= 0) entry["pass"] = pass;
  for (Member member : {Member{"snRatio", number(at.snRatio)},
                        Member{"perPart", number(at.perPart)},
                        Member{"saving", number(at.saving)},
                        Member{"ratio", number(at.ratio)}})
    entry[member.key] = std::move(member.value);
  return entry;
}

Json lossPart(const RunResults& r) {
  if (!r.loss) return nullptr;
  const QualityLoss& loss = *r.loss;
  Json passes = arrayOf(static_cast<int>(loss.passes.size()));
  for (size_t p = 0; p < loss.passes.size(); ++p)
    passes.push_back(lossAt(loss.passes[p], static_cast<int>(p)));
  return object({{"cost", number(loss.cost)},
                 {"limit", number(loss.limit)},
                 {"k", number(loss.k)},
                 {"optimum", lossAt(loss.optimum)},
                 {"settings", std::move(passes)}});
}

}  // namespace

const char* statusName(RunStatus status) {
  switch (status) {
    case RunStatus::kCompleted:
      return "completed";
    case RunStatus::kStopped:
      return "stopped";
    case RunStatus::kEnded:
      return "ended";
  }
  return "ended";
}

const char* noisePlanName(NoisePlan plan) {
  switch (plan) {
    case 4:
      return "L4";
    case 9:
      return "L9";
    case 49:
      return "factorial";
    default:
      return "none";
  }
}

std::string resultsJsonText(const RunResults& r, int indent) {
  Json files = arrayOf(static_cast<int>(r.reportFiles.size()));
  for (const std::string& name : r.reportFiles) files.push_back(name);
  Json stop = nullptr;
  if (r.status != RunStatus::kCompleted) {
    Json lines = arrayOf(static_cast<int>(r.stopLines.size()));
    for (const std::string& line : r.stopLines) lines.push_back(line);
    stop = object({{"lines", std::move(lines)},
                   {"detail", r.stopDetail.empty() ? Json(nullptr)
                                                   : Json(r.stopDetail)},
                   {"signal", r.stopSignal.empty() ? Json(nullptr)
                                                   : Json(r.stopSignal)},
                   {"kind", r.stopKind.empty() ? Json(nullptr)
                                               : Json(r.stopKind)}});
  }
  Json warnings = arrayOf(static_cast<int>(r.dataWarnings.size()));
  for (const DataWarning& w : r.dataWarnings)
    warnings.push_back(object({{"kind", dataWarningKindName(w.kind)},
                               {"file", w.file},
                               {"line", w.line},
                               {"item", w.item},
                               {"text", w.text}}));
  Json document = object({
      {"format", "l9static-results"},
      {"version", 2},
      {"program",
       object({{"name", "l9static"}, {"version", r.programVersion}})},
      {"run", object({{"date", r.dateText},
                      {"time", r.timeText},
                      {"baseName", r.options.baseName},
                      {"parameterFile", r.options.parFileName},
                      {"dataFile", r.options.datFileName},
                      {"reportFiles", std::move(files)}})},
      {"status", statusName(r.status)},
      {"exitStatus", r.exitStatus},
      {"stop", std::move(stop)},
      {"warnings", std::move(warnings)},
      {"experiment", experimentPart(r)},
      {"data", dataPart(r)},
      {"responseTables", responsePart(r)},
      {"analysisOfVariance", variancePart(r)},
      {"optimum", optimumPart(r)},
      {"settings", settingsPart(r)},
      {"confirmation", confirmationPart(r)},
      {"loss", lossPart(r)},
  });
  std::string text = withAllControlsEscaped(
      document.dump(indent, ' ', false, Json::error_handler_t::replace));
  text += '\n';
  return text;
}
