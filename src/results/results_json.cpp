/*
 * Turns the record of one run into JSON text in a single pass. resultsJsonText creates a
 * JsonWriter, writes a key, and calls the part function that adds the one value for it, so members
 * appear in the order of the calls. What the writer carries from call to call is the text so far,
 * the element count of each open container and whether a key still awaits its value; commas and
 * line breaks follow from these. Every begin therefore needs its end, and every key exactly one
 * value. Where the run did not get far enough for a result, the key usually stays and its value is
 * null.
 */
#include "results/results_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "analysis/sn_types.h"
#include "analysis/textbook_anova.h"
#include "analysis/variance.h"
#include "plan/orthogonal_arrays.h"
#include "results/json_float.h"
#include "run/text_width.h"
#include "xml/xml_text.h"
#include "run/sizes.h"

namespace {

// The document written as it is formed, straight from the records: the text
// a tree of values dumped by nlohmann's serializer would give, byte for
// byte, without building the tree. Numbers are nlohmann's own shortest
// float text ("2.0", "0.1"); a string that is not plain printable ASCII is
// written by nlohmann's serializer itself (its escapes, invalid UTF-8
// replaced by U+FFFD), and DEL and the C1 characters become \u escapes as
// well: U+009B drives a terminal as CSI does.
//
// The text grows in room made a kilobyte at a time and is written there
// through pointers: a file of a few hundred numbers and keys costs a few
// instructions a piece that way, where a string append costs some forty.
class JsonWriter {
 public:
  // A negative indent gives the whole document on one line, as in nlohmann's dump; 0 gives line
  // breaks without indentation.
  explicit JsonWriter(int indent) : indent_(indent) {
    // Up to this length the text grows without being moved to new memory.
    out_.reserve(16384);
    counts_.reserve(16);
  }

  // The name of the object member that the next value is: a literal, so
  // that its length is known where it is copied.
  template <size_t N>
  JsonWriter& key(const char (&name)[N]) {
    // For an object it is the key that counts as the element and brings the comma and line break;
    // the value after it adds neither.
    element();
    // N counts the literal's closing zero, so N - 1 letters, two quotes, a colon and a space make
    // N + 3. For key("run") N is 4 and the seven characters are "run", its quotes, the colon and
    // the space.
    char* at = room(N + 3);
    *at++ = '"';
    std::memcpy(at, name, N - 1);
    at += N - 1;
    *at++ = '"';
    *at++ = ':';
    if (indent_ >= 0) *at++ = ' ';
    done(at);
    // Tells the next element() call to write no separator. A second key before a value would also
    // take that path and lose its comma.
    afterKey_ = true;
    return *this;
  }

  void null() {
    element();
    literal("null");
  }
  void value(std::nullptr_t) { null(); }
  void value(bool b) {
    element();
    if (b)
      literal("true");
    else
      literal("false");
  }
  // A float stays a float: as a double 0.1f would be 0.10000000149011612.
  void number(float x) {
    // Separators come first: element() may write text and enlarge the buffer, so room() must be
    // asked for only afterwards. The other value writers keep the same order.
    element();
    done(writeJsonFloat(room(kJsonFloatRoom), x));
  }
  void value(float x) { number(x); }
  template <typename T, typename = std::enable_if_t<
                            (std::is_integral_v<T> || std::is_enum_v<T>) &&
                            !std::is_same_v<T, bool>>>
  void value(T x) {
    static_assert(std::is_enum_v<T> || std::is_signed_v<T> ||
                      sizeof(T) < sizeof(long long),
                  "an unsigned 64-bit value would be written as negative");
    element();
    // The longest result, the lowest 64-bit number with its sign, has 20 characters, so to_chars
    // cannot run out of room and its error code needs no check.
    char* at = room(24);
    done(std::to_chars(at, at + 24, static_cast<long long>(x)).ptr);
  }
  void value(std::string_view text) {
    element();
    // Most of the cost of a string is avoided here: plain text is copied between quotes, and only
    // the rest goes through a temporary Json value and its dump. That dump brings its own quotes.
    if (isPlain(text)) {
      char* at = room(text.size() + 2);
      *at++ = '"';
      at += text.copy(at, text.size());  // also where data() is null
      *at++ = '"';
      done(at);
      return;
    }
    appendAllControlsEscaped(
        Json(std::string(text))
            .dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  void value(const std::string& text) { value(std::string_view(text)); }
  // Without this overload a literal would be written as true: the language prefers the built-in
  // conversion from pointer to bool over the one to string_view.
  void value(const char* text) { value(std::string_view(text)); }
  void optionalNumber(const std::optional<float>& x) {
    if (x)
      number(*x);
    else
      null();
  }
  // The percentage goes through twoDecimalPercent before it is written; an absent one stays null.
  void optionalPercent(const std::optional<float>& x) {
    if (x)
      number(twoDecimalPercent(*x));
    else
      null();
  }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  // The type of x picks the value() overload, so an integer is written as 2 and a float as 2.0.
  template <size_t N, typename T>
  JsonWriter& member(const char (&name)[N], const T& x) {
    key(name).value(x);
    return *this;
  }
  // The parameter is a float, so an integer passed here is converted and written as 2.0. Changing
  // a call between member and numberMember can change the text of the file.
  template <size_t N>
  JsonWriter& numberMember(const char (&name)[N], float x) {
    key(name).number(x);
    return *this;
  }
  template <size_t N>
  JsonWriter& nullMember(const char (&name)[N]) {
    key(name).null();
    return *this;
  }

  // Ends the writer's work: the unused room after the text is cut off and the string is moved out,
  // so nothing may be written afterwards.
  std::string take() {
    out_.resize(size_);
    return std::move(out_);
  }

 private:
  // Floats as the serializer writes them.
  using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector,
                                    std::string, bool, std::int64_t,
                                    std::uint64_t, float>;

  // A line break and the indentation of the deepest levels, copied whole
  // and then cut to the depth.
  static constexpr char kLineBreak[] =
      "\n                                ";
  // The literal's closing zero is left out, so this is the line break plus the blanks after it.
  static constexpr size_t kLineBreakRoom = sizeof kLineBreak - 1;
  static constexpr size_t kGrowth = 1024;

  // Text the serializer writes as it stands.
  static bool isPlain(std::string_view text) {
    // Bytes from 0x80 on fail in either case: where char is signed they are negative and so below
    // 0x20, where it is unsigned they are above 0x7E. DEL, 0x7F, fails the upper limit too.
    for (const char c : text)
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
  }

  // Room for `count` more characters after the text so far; done() then
  // says where the text written there ends.
  char* room(size_t count) {
    // The buffer's size runs ahead of the text's length size_. Growing it may move the text, so a
    // returned pointer holds only until the next call of room(), and a caller must not write more
    // than it asked for.
    if (out_.size() - size_ < count)
      out_.resize(size_ + std::max(count, kGrowth));
    return &out_[size_];
  }
  void done(const char* end) {
    // The end must point into the current buffer, that is, come from the latest room() call.
    // Characters written beyond it are not part of the text and get overwritten.
    size_ = static_cast<size_t>(end - out_.data());
  }
  template <size_t N>
  void literal(const char (&text)[N]) {
    std::memcpy(room(N - 1), text, N - 1);
    size_ += N - 1;
  }

  // The serializer escapes only the characters below U+0020; DEL and
  // U+0080 to U+009F are control characters too.
  void appendAllControlsEscaped(const std::string& json) {
    static const char kHex[] = "0123456789abcdef";
    // One input byte becomes at most six characters, as DEL does, so this room suffices for any
    // input.
    char* at = room(6 * json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(json[i]);
      unsigned code = 0;
      if (c == 0x7F) {
        code = c;
      } else if (c == 0xC2 && i + 1 < json.size() &&
                 (static_cast<unsigned char>(json[i + 1]) & 0xE0) == 0x80) {
        // The increment also consumes the second byte, which would otherwise be copied after the
        // escape.
        code = static_cast<unsigned char>(json[++i]);
      } else {
        *at++ = json[i];
        continue;
      }
      // Both kinds of code are below 0x100, so the first two hex digits are zero and the last two
      // come from the halves of the byte.
      std::memcpy(at, "\\u00", 4);
      at[4] = kHex[code >> 4];
      at[5] = kHex[code & 0xF];
      at += 6;
    }
    done(at);
  }

  // A line break indented to the depth of the containers open: a copy of
  // the whole constant, cut to the depth.
  void lineBreak() {
    // Reached only with an indent of 0 or more; a negative one would turn into a huge width here.
    const size_t width = counts_.size() * static_cast<size_t>(indent_);
    // The short way copies the full constant whatever the depth, so there must be room for all of
    // it even where fewer characters are kept.
    char* at = room(std::max(kLineBreakRoom, 1 + width));
    if (width < kLineBreakRoom) {
      // A copy of constant length is cheaper than one of variable length. With indent 2 and three
      // containers open the width is 6: all of the constant is copied, and done() keeps the line
      // break and six blanks.
      std::memcpy(at, kLineBreak, kLineBreakRoom);
    } else {
      *at = '\n';
      std::memset(at + 1, ' ', width);
    }
    done(at + 1 + width);
  }

  // Before a value: the comma and the line break of the container it is
  // in, unless it follows its key.
  void element() {
    // The value completes a member whose key has already been separated and counted, so the mark
    // is cleared and nothing is written.
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    // The outermost value stands in no container and gets no separator.
    if (counts_.empty()) return;
    // The count is raised as it is tested: the first element finds 0 and gets no comma, later ones
    // do.
    if (counts_.back()++ > 0) literal(",");
    if (indent_ >= 0) lineBreak();
  }
  void open(char bracket) {
    // The new container is itself an element of the one around it, so this has to happen before
    // its own count is pushed; otherwise the separator would be taken from the wrong level.
    element();
    *room(1) = bracket;
    ++size_;
    counts_.push_back(0);
  }
  // An empty container closes on its own line ("[]", "{}").
  void close(char bracket) {
    // The count is removed before the line break, so the closing bracket is indented like the line
    // that opened the container. There must be an open container: back() on an empty vector is
    // undefined.
    const int count = counts_.back();
    counts_.pop_back();
    if (count > 0 && indent_ >= 0) lineBreak();
    *room(1) = bracket;
    ++size_;
  }

  int indent_;
  // True from a key until its value begins.
  bool afterKey_ = false;
  std::vector<int> counts_;  // the elements so far of each open container
  std::string out_;          // the text, then room for more
  size_t size_ = 0;          // the text's length
};

// Whether factor f was pooled into the error; null before pooling was
// decided.
void pooledMember(JsonWriter& w, const RunResults& r, int f) {
  // The key is written in either case, so readers find the member in every factor's object.
  w.key("pooled");
  if (reachedStage(r, RunStage::kMainEffects))
    w.value(r.anova.POOLED[f]);
  else
    w.null();
}

// A text from the input files, without the blanks of its fixed-width field.
std::string_view text(const std::string& raw) { return trimmedView(raw); }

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
  // Reached only by a value outside the enumeration; the function then still returns a valid
  // string.
  return "failure";
}

// Written whatever stage the run reached, unlike the parts that begin with a stage test. Of its
// contents only the pooled marks depend on the stage. Factors, levels and experiments are numbered
// from 1 in the arrays, and the JSON arrays list them in that order.
void experimentPart(JsonWriter& w, const RunResults& r) {
  const ExperimentPlan& plan = r.plan;
  w.beginObject();
  w.member("title", text(plan.experimentTitle));
  w.key("factors").beginArray();
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    w.beginObject();
    w.member("letter", factor.letter).member("name", text(factor.name));
    w.key("levels").beginArray();
    for (int l = 1; l <= factor.levelCount; ++l)
      w.value(text(factor.levelNames[l]));
    w.endArray();
    w.key("dummyLevels");
    // Either the pair of dummy levels or null, so that a reader can tell a factor without one from
    // its value alone.
    if (factor.hasDummyLevel) {
      w.beginArray();
      w.value(factor.dummyLevels[0]);
      w.value(factor.dummyLevels[1]);
      w.endArray();
    } else {
      w.null();
    }
    pooledMember(w, r, f);
    w.endObject();
  }
  w.endArray();

  w.key("noiseFactors").beginArray();
  for (int k = 1; k <= plan.noiseFactorCount; ++k) {
    const NoiseFactor& noise = plan.noiseFactors[k];
    w.beginObject();
    w.member("name", text(noise.name)).member("column", noise.column);
    w.key("levels").beginArray();
    for (int l = 1; l <= noise.levelCount; ++l)
      w.value(text(plan.noiseLevelNames[noise.column][l]));
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.member("noisePlan", noisePlanName(plan.noisePlan));

  // Every experiment runs the same conditions; only the test points'
  // numbers differ.
  w.key("noiseConditions").beginArray();
  int number = 0;
  for (const NoiseCondition& condition : listNoiseConditions(plan, 1)) {
    w.beginObject();
    w.member("number", ++number);
    w.key("levels").beginArray();
    for (int k = 1; k <= plan.noiseFactorCount; ++k)
      w.value(condition.levels[k]);
    w.endArray();
    w.endObject();
  }
  w.endArray();

  w.key("runs").beginArray();
  for (int i = 1; i <= kExperiments; ++i) {
    w.beginObject();
    w.member("run", i);
    w.key("levels").beginArray();
    // Column f of the array belongs to factor f, so a plan with fewer factors writes only its
    // first columns.
    for (int f = 1; f <= plan.controlFactorCount; ++f) w.value(L9[i][f]);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

void dataPart(JsonWriter& w, const RunResults& r) {
  // null() returns nothing, so the return both writes the value and leaves. The caller's key must
  // have its value on this way out too.
  if (!reachedStage(r, RunStage::kSnTypeChosen)) return w.null();
  const MeasuredData& data = r.data;
  const bool measured = reachedStage(r, RunStage::kMeasured);
  w.beginObject();
  w.member("characteristic", text(data.QCNAME))
      .member("units", text(data.QCUNITS));
  // Both branches write the same keys, so the set of members does not depend on how far the run
  // came.
  if (measured)
    w.member("observationsPerRun", data.NOBS)
        .numberMember("idealValue", data.YIDEALFILE);
  else
    w.nullMember("observationsPerRun").nullMember("idealValue");
  w.key("observations");
  if (measured) {
    w.beginArray();
    for (int i = 1; i <= kExperiments; ++i) {
      w.beginArray();
      for (int j = 1; j <= data.NOBS; ++j) w.number(data.measured[i][j]);
      w.endArray();
    }
    w.endArray();
  } else {
    w.null();
  }
  // The name is taken by reference to keep its array type, from which key() gets the length; as a
  // plain pointer it would not compile.
  const auto summaryColumn = [&](const auto& name, const auto& values) {
    w.key(name).beginArray();
    for (int i = 1; i <= kExperiments; ++i) {
      // The array has one entry for each experiment even when the summaries broke off: with
      // computed at 4, runs 1 to 4 have numbers and later ones null. Position thus still tells the
      // run.
      if (reachedStage(r, RunStage::kSummarised) && i <= r.summaries.computed)
        w.number(values[i]);
      else
        w.null();
    }
    w.endArray();
  };
  summaryColumn("runMeans", r.summaries.EXPTMEAN);
  // The spread inside each run, where it has two or more observations.
  const bool spread = measured && r.variation.formed;
  // Here the whole column is null when it was not formed, in contrast to summaryColumn, which
  // writes an array of nulls.
  const auto spreadColumn = [&](const auto& name, const auto& values) {
    w.key(name);
    if (!spread) return w.null();
    w.beginArray();
    for (int i = 1; i <= kExperiments; ++i) w.number(values[i]);
    w.endArray();
  };
  spreadColumn("runStdDevs", r.variation.stdDev);
  spreadColumn("runLnStdDevs", r.variation.lnStdDev);
  if (measured)
    w.numberMember("YMAX", data.YMAX).numberMember("YMIN", data.YMIN);
  else
    w.nullMember("YMAX").nullMember("YMIN");
  const SnTypeRow& type = snTypeRow(r.options.snType);
  w.key("snType").beginObject();
  w.member("number", snTypeNumber(type.type)).member("name", type.jsonName);
  w.endObject();
  summaryColumn("snRatios", r.summaries.SNTCVALUE);
  w.endObject();
}

// Serves all four tables. The levels go up to each factor's own count, so the arrays of two
// factors can differ in length.
void responseTable(JsonWriter& w, const RunResults& r,
                   const ResponseTable& table) {
  w.beginArray();
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    w.beginObject();
    w.member("letter", r.plan.factors[f].letter);
    w.key("levels").beginArray();
    for (int l = 1; l <= r.plan.factors[f].levelCount; ++l)
      w.number(table.average[f][l]);
    w.endArray();
    w.numberMember("delta", table.DELTA[f]).member("rank", table.RANK[f]);
    pooledMember(w, r, f);
    w.endObject();
  }
  w.endArray();
}

void responsePart(JsonWriter& w, const RunResults& r) {
  if (!reachedStage(r, RunStage::kVariance)) return w.null();
  const RunVariation& v = r.variation;
  w.beginObject();
  w.key("snRatio");
  responseTable(w, r, r.snResponses);
  w.key("means");
  responseTable(w, r, r.meanResponses);
  w.key("stdDev");
  // The two spread tables have separate marks, so the logarithmic one can be null while the other
  // is there.
  if (v.formed)
    responseTable(w, r, v.stdDevResponses);
  else
    w.null();
  w.key("lnStdDev");
  if (v.lnFormed)
    responseTable(w, r, v.lnStdDevResponses);
  else
    w.null();
  w.endObject();
}

// One factor's row: the seed's columns, then the textbook's beside them.
void varianceFactor(JsonWriter& w, const RunResults& r, int f,
                    const TextbookRow& row) {
  const AnovaResult& a = r.anova;
  const bool effectsDone = reachedStage(r, RunStage::kMainEffects);
  const bool pooledDone = reachedStage(r, RunStage::kPooled);
  w.beginObject();
  // Degrees of freedom go through numberMember here and come out as 2.0; those of the error, an
  // integer given to member, come out as 2.
  w.member("letter", r.plan.factors[f].letter)
      .numberMember("degreesOfFreedom", r.effects.DOF[f])
      .numberMember("sumOfSquares", a.SUMSQ[f])
      .numberMember("meanSquare", a.MEANSQ[f]);
  // Each group of columns waits for the stage that fills it, since the record may hold nothing
  // meaningful before.
  if (effectsDone)
    w.member("mainEffectPercent", a.PCTEFFECT[f]);
  else
    w.nullMember("mainEffectPercent");
  // Pooling alone is not enough: without error degrees of freedom there is no error variance to
  // divide by, and F is null.
  if (pooledDone && a.DOFERR > 0)
    w.member("F", a.FRATIO[f]);
  else
    w.nullMember("F");
  if (effectsDone)
    w.member("pooled", a.POOLED[f]);
  else
    w.nullMember("pooled");
  w.key("FRatio").optionalNumber(row.F);
  w.key("pValue").optionalNumber(row.pValue);
  w.key("pureSumOfSquares").optionalNumber(row.pureSumOfSquares);
  w.key("contributionPercent").optionalPercent(row.contributionPercent);
  w.endObject();
}

// The error before pooling, as the verdict judged it, and the pooled one.
void varianceErrors(JsonWriter& w, const RunResults& r,
                    const TextbookAnova& textbook) {
  const AnovaResult& a = r.anova;
  const int16_t errorDof = static_cast<int16_t>(kExperiments - a.DOFUSED);
  // The sum is written without its sign, and the mean square is formed from that. An ERRSQ of -0.5
  // with 2 degrees of freedom gives 0.5 and 0.25; with none the division is skipped and both are
  // 0.5.
  const float errorSquares = std::fabs(a.ERRSQ);
  const float errorMean =
      errorDof > 0 ? errorSquares / static_cast<float>(errorDof) : errorSquares;
  w.key("error").beginObject();
  w.member("degreesOfFreedom", errorDof)
      .numberMember("sumOfSquares", errorSquares)
      .numberMember("meanSquare", errorMean);
  w.key("percentOfTotal").optionalPercent(errorSharePercent(a));
  w.endObject();
  w.key("pooledError");
  // The error before pooling has been written by now; only the pooled one depends on this stage.
  if (!reachedStage(r, RunStage::kPooled)) return w.null();
  w.beginObject();
  w.member("degreesOfFreedom", a.DOFERR)
      .numberMember("sumOfSquares", a.POOLERRSQ)
      .numberMember("meanSquare", a.MEANSQERR)
      .member("poolingDone", a.POOLDONE);
  w.key("pureSumOfSquares").optionalNumber(textbook.error.pureSumOfSquares);
  w.key("contributionPercent")
      .optionalPercent(textbook.error.contributionPercent);
  w.endObject();
}

// The verdict stands once the error ratio has been formed.
void varianceVerdict(JsonWriter& w, const AnovaResult& a) {
  const float percent = verdictPercent(a.ERRRATIO);
  // A total of zero or one that is not finite leaves no usable ratio. Both members are then null,
  // and no verdict name is derived from the ratio.
  const bool judged = a.TOTFACTSQ != 0 && std::isfinite(a.TOTSUMSQ) &&
                      std::isfinite(a.TOTFACTSQ) && std::isfinite(percent);
  if (!judged) {
    w.nullMember("errorRatio").nullMember("verdict");
    return;
  }
  // A ratio can be formed and still say nothing about additivity. The number and percentage are
  // then kept, but the verdict reads "not estimable" and gives its reason.
  const bool estimable = additivityEstimable(a);
  w.numberMember("errorRatio", a.ERRRATIO);
  w.key("verdict").beginObject();
  w.member("additivity", estimable ? additivityName(additivityOf(a.ERRRATIO))
                                   : "not estimable")
      .numberMember("percent", percent);
  if (estimable)
    w.nullMember("reason");
  else
    w.member("reason", kNoErrorDofReason);
  w.endObject();
}

void variancePart(JsonWriter& w, const RunResults& r) {
  if (!reachedStage(r, RunStage::kVariance)) return w.null();
  // Before pooling the rows passed on come from a default-constructed TextbookAnova, so
  // varianceFactor needs no second path for them.
  const AnovaResult& a = r.anova;
  // The textbook columns exist once the pooled error does.
  const TextbookAnova textbook = reachedStage(r, RunStage::kPooled)
                                     ? textbookAnova(r.plan, r.effects, a)
                                     : TextbookAnova{};
  w.beginObject();
  w.numberMember("overallMean", a.OVMEAN);
  w.key("factors").beginArray();
  for (int f = 1; f <= r.plan.controlFactorCount; ++f)
    varianceFactor(w, r, f, textbook.factors[f]);
  w.endArray();
  varianceErrors(w, r, textbook);
  w.numberMember("TOTSUMSQ", a.TOTSUMSQ).numberMember("TOTFACTSQ", a.TOTFACTSQ);
  varianceVerdict(w, a);
  w.endObject();
}

// [low, high] around a centre.
void band(JsonWriter& w, float low, float high) {
  w.beginArray();
  w.number(low);
  w.number(high);
  w.endArray();
}

void optimumPart(JsonWriter& w, const RunResults& r) {
  if (!reachedStage(r, RunStage::kOptimum)) return w.null();
  const AnovaResult& a = r.anova;
  w.beginObject();
  w.key("levels").beginArray();
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) w.value(a.OPTLEVEL[f]);
  w.endArray();
  w.member("text", a.OPTLEVELTEXT)
      .numberMember("snRatio", a.OPTSN)
      .numberMember("effectiveReplications", a.NEFF)
      .numberMember("predictionError", a.PREDERR)
      .numberMember("predictionErrorRatio", a.PREDERRRATIO);
  // Without error degrees of freedom PREDERR stands on rounding residue.
  w.key("band");
  // The same limit as for F in varianceFactor: predictionError is written above in any case, but
  // no range is built on it without error degrees of freedom.
  if (a.DOFERR > 0)
    band(w, a.OPTSN - a.PREDERR, a.OPTSN + a.PREDERR);
  else
    w.null();
  w.key("interval95");
  // The optional decides by itself whether there is an interval, so no stage or degrees of freedom
  // are tested here.
  if (const std::optional<float> half = predictionHalfWidth95(a)) {
    w.beginObject();
    w.numberMember("halfWidth", *half).member("degreesOfFreedom", a.DOFERR);
    w.key("range");
    band(w, a.OPTSN - *half, a.OPTSN + *half);
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

// Needs no stage test: a run without passes gives an empty array, not null.
void settingsPart(JsonWriter& w, const RunResults& r) {
  w.beginArray();
  for (const SettingsPassResult& pass : r.passes) {
    w.beginObject();
    w.member("pass", pass.number)
        .member("kind", pass.number == 0   ? "nominal"
                        : pass.number == 1 ? "optimum"
                                           : "new");
    w.key("levels").beginArray();
    for (int f = 1; f <= r.plan.controlFactorCount; ++f)
      w.value(pass.levels[f]);
    w.endArray();
    w.numberMember("snRatio", pass.snRatio);
    // The run mean the additive model of the means predicts for the levels;
    // null before the response tables.
    if (reachedStage(r, RunStage::kVariance))
      w.numberMember("predictedMean",
                     predictedRunMean(r.plan, r.meanResponses, pass.levels));
    else
      w.nullMember("predictedMean");
    const SettingsOutcome& o = pass.outcome;
    w.key("prediction");
    // Pass 0 holds the nominal settings, which the later passes are compared with, so it has no
    // prediction of its own.
    if (pass.number == 0 || !o.reported) {
      w.null();
    } else {
      w.beginObject();
      w.numberMember("nominalValue", o.nominalValue)
          .numberMember("value", o.settingsValue);
      w.key("range");
      band(w, o.rangeLow, o.rangeHigh);
      w.numberMember("improvement", o.improvement)
          .numberMember("overallMeanValue", o.overallMeanValue);
      w.key("verificationReadings").beginArray();
      for (float y : o.readings) w.number(y);
      w.endArray();
      w.endObject();
    }
    w.endObject();
  }
  w.endArray();
}

// The interval or band as an object, or null if the half width is infinite or not a number. Only
// the half width is tested, not the centre.
void lowHigh(JsonWriter& w, float centre, float halfWidth) {
  if (!std::isfinite(halfWidth)) return w.null();
  w.beginObject();
  w.numberMember("halfWidth", halfWidth)
      .numberMember("low", centre - halfWidth)
      .numberMember("high", centre + halfWidth);
  w.endObject();
}

void confirmationPart(JsonWriter& w, const RunResults& r) {
  if (!r.confirmation) return w.null();
  const Confirmation& c = *r.confirmation;
  w.beginObject();
  w.member("file", r.options.confirmFileName);
  w.key("levels").beginArray();
  for (int f = 1; f <= r.plan.controlFactorCount; ++f)
    w.value(c.levels[static_cast<size_t>(f)]);
  w.endArray();
  w.member("text", c.levelText).member("atOptimum", c.atOptimum);
  w.key("runs").beginArray();
  for (const ConfirmationRun& run : c.runs) {
    w.beginObject();
    w.member("line", run.line);
    w.key("observations").beginArray();
    for (float y : run.observations) w.number(y);
    w.endArray();
    w.numberMember("snRatio", run.snRatio).numberMember("mean", run.mean);
    w.endObject();
  }
  w.endArray();
  w.numberMember("averageSnRatio", c.averageSnRatio)
      .numberMember("predictedSnRatio", c.predictedSnRatio)
      .numberMember("effectiveReplications", c.NEFF)
      .member("errorDegreesOfFreedom", c.DOFERR)
      .numberMember("errorMeanSquare", c.MEANSQERR)
      .numberMember("fQuantile", c.fQuantile);
  // Interval and band share their centre, the predicted S/N ratio, and differ only in the half
  // width.
  w.key("interval");
  lowHigh(w, c.predictedSnRatio, c.halfWidth);
  w.key("band");
  lowHigh(w, c.predictedSnRatio, c.band);
  w.member("verdict", verdictName(c.verdict));
  // The reason accompanies just the one verdict that needs explaining; with the others the key
  // stays, with null.
  if (c.verdict != ConfirmationVerdict::kCannotBeJudged)
    w.nullMember("reason");
  else
    w.member("reason", c.reason);
  w.endObject();
}

// The loss at one S/N ratio; `pass` < 0 leaves the pass out.
void lossAt(JsonWriter& w, const LossAt& at, int pass = -1) {
  w.beginObject();
  // A negative number leaves the member out altogether instead of writing null, because the
  // optimum belongs to no pass.
  if (pass >= 0) w.member("pass", pass);
  w.numberMember("snRatio", at.snRatio)
      .numberMember("perPart", at.perPart)
      .numberMember("saving", at.saving)
      .numberMember("ratio", at.ratio);
  w.endObject();
}

void lossPart(JsonWriter& w, const RunResults& r) {
  if (!r.loss) return w.null();
  const QualityLoss& loss = *r.loss;
  w.beginObject();
  w.numberMember("cost", loss.cost)
      .numberMember("limit", loss.limit)
      .numberMember("k", loss.k);
  w.key("optimum");
  lossAt(w, loss.optimum);
  w.key("settings").beginArray();
  // The pass number written is the position in the list, counted from 0, so the list must keep the
  // order of the passes.
  for (size_t p = 0; p < loss.passes.size(); ++p)
    lossAt(w, loss.passes[p], static_cast<int>(p));
  w.endArray();
  w.endObject();
}

// The member's text, or null where it is empty.
template <size_t N>
void textOrNull(JsonWriter& w, const char (&name)[N],
                const std::string& value) {
  // An empty text and an absent one are the same here; readers see null for both.
  w.key(name);
  if (value.empty())
    w.null();
  else
    w.value(value);
}

void runPart(JsonWriter& w, const RunResults& r) {
  w.beginObject();
  w.member("date", r.dateText)
      .member("time", r.timeText)
      .member("baseName", r.options.baseName)
      .member("parameterFile", r.options.parFileName)
      .member("dataFile", r.options.datFileName);
  w.key("reportFiles").beginArray();
  for (const std::string& name : r.reportFiles) w.value(name);
  w.endArray();
  w.endObject();
}

void stopPart(JsonWriter& w, const RunResults& r) {
  // Null means the run completed; stopped and ended runs both get the object.
  if (r.status == RunStatus::kCompleted) return w.null();
  w.beginObject();
  w.key("lines").beginArray();
  for (const std::string& line : r.stopLines) w.value(line);
  w.endArray();
  textOrNull(w, "detail", r.stopDetail);
  textOrNull(w, "signal", r.stopSignal);
  textOrNull(w, "kind", r.stopKind);
  w.endObject();
}

// Without warnings the value is an empty array, so readers can go through it without a test for
// null.
void warningsPart(JsonWriter& w, const RunResults& r) {
  w.beginArray();
  for (const DataWarning& warning : r.dataWarnings) {
    w.beginObject();
    w.member("kind", dataWarningKindName(warning.kind))
        .member("file", warning.file)
        .member("line", warning.line)
        .member("item", warning.item)
        .member("text", warning.text);
    w.endObject();
  }
  w.endArray();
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
  // As in additivityName, this serves only values outside the enumeration.
  return "ended";
}

const char* noisePlanName(NoisePlan plan) {
  // The cases are plain numbers, so a number without a case here is reported as "none" and not as
  // an error.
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

// The calls below fix the order of the members in the file. Each key is followed by one call that
// must write a single value, null included; a part that returned without writing would leave the
// next key standing as the value.
std::string resultsJsonText(const RunResults& r, int indent) {
  JsonWriter w(indent);
  w.beginObject();
  w.member("format", "l9static-results").member("version", 2);
  w.key("program").beginObject();
  w.member("name", "l9static").member("version", r.programVersion);
  w.endObject();
  w.key("run");
  runPart(w, r);
  w.member("status", statusName(r.status)).member("exitStatus", r.exitStatus);
  w.key("stop");
  stopPart(w, r);
  w.key("warnings");
  warningsPart(w, r);
  w.key("experiment");
  experimentPart(w, r);
  w.key("data");
  dataPart(w, r);
  w.key("responseTables");
  responsePart(w, r);
  w.key("analysisOfVariance");
  variancePart(w, r);
  w.key("optimum");
  optimumPart(w, r);
  w.key("settings");
  settingsPart(w, r);
  w.key("confirmation");
  confirmationPart(w, r);
  w.key("loss");
  lossPart(w, r);
  w.endObject();
  // The outermost object must be closed before the text is taken. The final line break is added
  // here because the writer ends at the last bracket.
  std::string text = w.take();
  text += '\n';
  return text;
}
