#include "settings/settings_report.h"

#include <cmath>
#include <initializer_list>

#include "analysis/single_math.h"
#include "report/channel.h"
#include "report/number_forms.h"
#include "settings/verification_readings.h"

const char kRatioLabel[] = "  stdev/u RATIO";

namespace {

// One piece of a report line: a text as it stands, or a value through a
// mask. Values through formatValue8 become texts before they get here.
struct Piece {
  std::string text;
  const char* mask = nullptr;
  float x = 0;
};

Piece text(const std::string& t) { return Piece{t}; }
Piece f8(float x) { return Piece{formatValue8(x)}; }
Piece m8(float x) { return Piece{"", "#####.##", x}; }
Piece mr(float x) { return Piece{"", "##.#######", x}; }
Piece mt(float x) { return Piece{"", "#######.##", x}; }

// Each piece is an item of its own, so that the screen's 80-column rule
// breaks a long line between pieces.
void line(ReportChannel& channel, std::initializer_list<Piece> pieces) {
  for (const Piece& piece : pieces) {
    if (piece.mask)
      channel.writeUsing(piece.mask, piece.x);
    else
      channel.writeText(piece.text);
  }
  channel.endLine();
}

void rangeLine(ReportChannel& channel, const char* lead, float low,
               float high) {
  line(channel, {text(lead), f8(low), text(" -TO-"), f8(high), text(" ) ")});
}

struct Channels {
  ReportChannel& screen;
  ReportChannel& file7;
  const Clock& clock;
  Random& random;
};

std::vector<float> readings(const Channels& out, const SettingsPrediction& p,
                            float ideal, float sign, const std::string& units) {
  VerificationInputs inputs;
  inputs.snType = p.snType;
  inputs.s = p.snSettings;
  inputs.d = p.PREDERR;
  inputs.ideal = ideal;
  inputs.sign = sign;
  inputs.units = units;
  return verificationReadings(inputs, out.screen, out.file7, out.clock,
                              out.random);
}

// Smaller-the-better: the S/N ratio stands for a root-mean-square deviation
// from the ideal value, which the measured values lay below or above.
SettingsOutcome smallerTheBetter(const Channels& out, const SettingsPrediction& p) {
  const std::string& Q = p.QCNAME;
  const std::string& U = p.QCUNITS;
  const float ideal = p.YIDEAL;
  const float k = p.PREDERRRATIO;
  const float dn = single::tenToThe(-p.snNominal / 20);
  const float dO = single::tenToThe(-p.snSettings / 20);
  // The data check has stopped any run with the ideal value strictly inside
  // the measured range; on the upper bound both cases hold and the lower one
  // is taken.
  const bool below = ideal >= p.YMAX;
  float an, ao, low, high, mean;
  if (below) {
    an = std::fabs(ideal - dn);
    ao = std::fabs(ideal - dO);
    low = std::fabs(ideal - dO * k);
    high = std::fabs(ideal - dO / k);
    mean = ideal - single::tenToThe(-p.OVMEAN / 20);
  } else {
    an = std::fabs(ideal + dn);
    ao = std::fabs(ideal + dO);
    low = std::fabs(dO / k + ideal);
    high = std::fabs(k * dO + ideal);
    mean = single::tenToThe(-p.OVMEAN / 20) + ideal;
  }
  const float improvement = dn - dO;
  const char* label = below ? " IMPROVEMENT = OPTIMUM-NOMINAL = "
                            : " IMPROVEMENT = NOMINAL-OPTIMUM = ";
  const char* range = "        RANGE ==> ( ";

  line(out.screen, {text(Q), text(" FOR NOMINAL = "), f8(an), text(U)});
  line(out.screen, {text(Q), text(" FOR OPTIMUM = "), f8(ao), text(U)});
  rangeLine(out.screen, range, low, high);
  out.screen.endLine();
  line(out.file7, {text(" "), text(Q), text(" FOR NOMINAL = "), f8(an),
                   text(" "), text(U)});
  line(out.file7, {text(" "), text(Q), text(" PREDICTION FOR OPTIMUM = "),
                   f8(ao), text(" "), text(U)});
  rangeLine(out.file7, range, low, high);
  out.file7.endLine();

  SettingsOutcome outcome{true, an, ao, low, high, improvement, mean, {}};
  outcome.readings = readings(out, p, ideal, below ? -1.0f : 1.0f, "");

  line(out.screen, {text(label), m8(improvement), text(U)});
  out.screen.endLine();
  line(out.screen, {text(" MEAN "), text(Q), text(" ="), m8(mean), text(U)});
  line(out.file7, {text(label), m8(improvement), text(" "), text(U)});
  out.file7.endLine();
  line(out.file7, {text(" MEAN "), text(Q), text(" ="), m8(mean), text(U)});
  return outcome;
}

// Larger-the-better: the S/N ratio stands for a value of the quality
// characteristic itself.
SettingsOutcome largerTheBetter(const Channels& out, const SettingsPrediction& p) {
  const std::string& Q = p.QCNAME;
  const std::string& U = p.QCUNITS;
  const float k = p.PREDERRRATIO;
  const float vn = 1 / single::tenToThe(-p.snNominal / 20);
  const float vo = 1 / single::tenToThe(-p.snSettings / 20);
  const float mean = 1 / single::tenToThe(-p.OVMEAN / 20);
  const char* label = " IMPROVEMENT = OPTIMUM-NOMINAL = ";

  line(out.screen, {text(Q), text(" FOR NOMINAL = "), f8(vn), text(U)});
  line(out.screen, {text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U)});
  rangeLine(out.screen, "            RANGE ==> ( ", vo / k, k * vo);
  out.screen.endLine();
  line(out.file7, {text(" "), text(Q), text(" FOR NOMINAL = "), m8(vn),
                   text(" "), text(U)});
  // The file keeps the range on the line of the optimum value.
  line(out.file7, {text(" "), text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U),
                   text(" RANGE ==> ( "), f8(vo / k), text(" -TO-"), f8(k * vo),
                   text(" ) "), text(" "), text(U)});
  out.file7.endLine();

  SettingsOutcome outcome{true, vn, vo, vo / k, k * vo, vo - vn, mean, {}};
  outcome.readings = readings(out, p, 0, 1, "");

  line(out.screen, {text(label), m8(vo - vn), text(U)});
  out.screen.endLine();
  line(out.screen, {text(" MEAN "), text(Q), text(" ="), m8(mean), text(U)});
  line(out.file7, {text(label), m8(vo - vn), text(" "), text(U)});
  out.file7.endLine();
  line(out.file7,
       {text(" MEAN "), text(Q), text(" ="), m8(mean), text(" "), text(U)});
  return outcome;
}

// Nominal-the-best: the S/N ratio stands for a fractional variation, the
// standard deviation over the mean.
SettingsOutcome nominalTheBest(const Channels& out, const SettingsPrediction& p) {
  const std::string& Q = p.QCNAME;
  const std::string& R = p.ratioLabel;
  const float k = p.PREDERRRATIO;
  const float fn = single::tenToThe(-p.snNominal / 20);
  const float fo = single::tenToThe(-p.snSettings / 20);
  const float mean = single::tenToThe(-p.OVMEAN / 20);
  const char* range = "                               RANGE ==> ( ";
  const char* label = " IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL = ";
  const char* meanText = " MEAN FRACTIONAL VARIATION IN ";

  line(out.screen, {text(Q), text(" FRACTIONAL VARIATION FOR NOMINAL = "),
                    f8(fn), text(R)});
  line(out.screen, {text(Q), text(" FRACTIONAL VARIATION FOR OPTIMUM = "),
                    f8(fo), text(R)});
  rangeLine(out.screen, range, fo / k, k * fo);
  out.screen.endLine();
  line(out.file7,
       {text(" "), text(Q), text(" FRACTIONAL VARIATION FOR NOMINAL = "),
        mr(fn), text(" "), text(R)});
  line(out.file7,
       {text(" "), text(Q), text(" FRACTIONAL VARIATION FOR OPTIMUM = "),
        f8(fo), text(R)});
  rangeLine(out.file7, range, fo / k, k * fo);
  out.file7.endLine();

  SettingsOutcome outcome{true, fn, fo, fo / k, k * fo, fn / fo, mean, {}};
  outcome.readings = readings(out, p, p.YIDEALFILE, -1, p.QCUNITS);

  // The nominal variation over the judged one: how many times smaller the
  // spread becomes.
  line(out.screen, {text(label), mt(fn / fo), text(" TIMES ")});
  out.screen.endLine();
  line(out.screen, {text(meanText), text(Q), text(" ="), mr(mean), text(R)});
  line(out.file7,
       {text(" "), text(label), mt(fn / fo), text(" "), text(" TIMES ")});
  line(out.file7, {text(" ")});
  line(out.file7, {text(" "), text(meanText), text(Q), text(" ="), mr(mean),
                   text(" "), text(R)});
  return outcome;
}

// Mean (for the adjustment factor): the S/N ratio stands for the mean.
SettingsOutcome meanValue(const Channels& out, const SettingsPrediction& p) {
  const std::string& Q = p.QCNAME;
  const std::string& U = p.QCUNITS;
  const float k = p.PREDERRRATIO;
  const float vn = single::tenToThe(p.snNominal / 20);
  const float vo = single::tenToThe(p.snSettings / 20);
  const float mean = single::tenToThe(p.OVMEAN / 20);
  const char* range = "        RANGE ==> ( ";
  const char* label = " INCREASE = OPTIMUM-NOMINAL = ";

  line(out.screen, {text(Q), text(" FOR NOMINAL = "), m8(vn), text(U)});
  line(out.screen, {text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U)});
  rangeLine(out.screen, range, vo / k, k * vo);
  out.screen.endLine();
  line(out.file7, {text(" "), text(Q), text(" FOR NOMINAL = "), m8(vn),
                   text(" "), text(U)});
  line(out.file7,
       {text(" "), text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U)});
  rangeLine(out.file7, range, vo / k, k * vo);
  line(out.file7, {text(" ")});

  SettingsOutcome outcome{true, vn, vo, vo / k, k * vo, vo - vn, mean, {}};
  outcome.readings = readings(out, p, 0, 1, "");

  out.screen.endLine();
  line(out.screen, {text(label), f8(vo - vn), text(" "), text(U)});
  out.screen.endLine();
  line(out.screen, {text(" MEAN "), text(Q), text(" ="), f8(mean), text(U)});
  line(out.file7, {text(" "), text(label), f8(vo - vn), text(" "), text(U)});
  line(out.file7, {text(" ")});
  line(out.file7, {text(" "), text(" MEAN "), text(Q), text(" ="), f8(mean),
                   text(" "), text(U)});
  return outcome;
}

}  // namespace

SettingsOutcome predictForSettings(const SettingsPrediction& prediction,
                                   ReportChannel& screen, ReportChannel& file7,
                                   const Clock& clock, Random& random) {
  const Channels out{screen, file7, clock, random};
  switch (prediction.snType) {
    case 1:
      return smallerTheBetter(out, prediction);
    case 2:
      return largerTheBetter(out, prediction);
    case 3:
      return nominalTheBest(out, prediction);
    case 4:
      return meanValue(out, prediction);
    default:
      // The fifth type has no conversion back to the quality
      // characteristic; its pass shows the settings block only.
      return SettingsOutcome{};
  }
}
