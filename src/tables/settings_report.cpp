/*
 * Lays out the prediction report of one pass on the screen and in file 7, with a layout function
 * for each S/N type that has a report. The four layouts share one order: the nominal and optimum
 * values with their range, the block of verification readings, then the improvement and the
 * overall mean. The numbers arrive already computed, and the code here settles labels, masks and
 * spacing. Lines are built from small pieces and worded separately for the two channels.
 */
#include "tables/settings_report.h"

#include <initializer_list>

#include "report/channel.h"
#include "run/number_forms.h"
#include "tables/settings_readings.h"

namespace {

// One piece of a report line: a text as it stands, or a value through a
// mask. Values through formatValue8 become texts before they get here.
struct Piece {
  std::string text;
  // Null marks a text piece; otherwise the mask is used with x, and text is ignored.
  const char* mask = nullptr;
  float x = 0;
};

Piece text(const std::string& t) { return Piece{t}; }
// The number is already formatted here, so the piece has no mask and is written like any other
// text.
Piece f8(float x) { return Piece{formatValue8(x)}; }
// The three masks differ in width and decimals: m8 has 8 positions with 2 decimals, mr has 10 with
// 7 for small fractions, and mt has 10 with 2 for large ratios.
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

// The lead carries the opening parenthesis and the indent of the layout; the closing one is added
// here, so a lead without it would leave the pair unbalanced.
void rangeLine(ReportChannel& channel, const char* lead, float low,
               float high) {
  line(channel, {text(lead), f8(low), text(" -TO-"), f8(high), text(" ) ")});
}

// Holds references only, so it must not outlive the two channels it was built from.
struct Channels {
  ReportChannel& screen;
  ReportChannel& file7;
};

// Writes to both channels at once, so each layout has to end its lines on both before calling
// this.
void readings(const Channels& out, const SettingsPrediction& p,
              const SettingsOutcome& o) {
  writeVerificationReadings(readingsInputs(p), o.readings, out.screen,
                            out.file7);
}

// Smaller-the-better: the S/N ratio stands for a root-mean-square deviation
// from the ideal value, which the measured values lay below or above.
void smallerTheBetter(const Channels& out, const SettingsPrediction& p,
                      const SettingsOutcome& o) {
  const std::string& Q = p.QCNAME;
  const std::string& U = p.QCUNITS;
  // Chooses only the wording: with YIDEAL 10 and YMAX 8 the label reads OPTIMUM-NOMINAL, with
  // YIDEAL 0 and YMAX 8 it reads NOMINAL-OPTIMUM, and equal values count as below. The improvement
  // is printed as it comes, so this test must agree with the order of subtraction used where it
  // was computed.
  const bool below = p.YIDEAL >= p.YMAX;
  const float an = o.nominalValue, ao = o.settingsValue, low = o.rangeLow,
              high = o.rangeHigh, improvement = o.improvement,
              mean = o.overallMeanValue;
  const char* label = below ? " IMPROVEMENT = OPTIMUM-NOMINAL = "
                            : " IMPROVEMENT = NOMINAL-OPTIMUM = ";
  const char* range = "        RANGE ==> ( ";

  line(out.screen, {text(Q), text(" FOR NOMINAL = "), f8(an), text(U)});
  line(out.screen, {text(Q), text(" FOR OPTIMUM = "), f8(ao), text(U)});
  rangeLine(out.screen, range, low, high);
  out.screen.endLine();
  // The file lines add blanks that the screen lines lack, so a change of wording has to be made in
  // both sets.
  line(out.file7, {text(" "), text(Q), text(" FOR NOMINAL = "), f8(an),
                   text(" "), text(U)});
  line(out.file7, {text(" "), text(Q), text(" PREDICTION FOR OPTIMUM = "),
                   f8(ao), text(" "), text(U)});
  rangeLine(out.file7, range, low, high);
  out.file7.endLine();

  readings(out, p, o);

  line(out.screen, {text(label), m8(improvement), text(U)});
  out.screen.endLine();
  line(out.screen, {text(" MEAN "), text(Q), text(" ="), m8(mean), text(U)});
  line(out.file7, {text(label), m8(improvement), text(" "), text(U)});
  out.file7.endLine();
  line(out.file7, {text(" MEAN "), text(Q), text(" ="), m8(mean), text(U)});
}

// Larger-the-better: the S/N ratio stands for a value of the quality
// characteristic itself.
void largerTheBetter(const Channels& out, const SettingsPrediction& p,
                     const SettingsOutcome& o) {
  const std::string& Q = p.QCNAME;
  const std::string& U = p.QCUNITS;
  const float vn = o.nominalValue, vo = o.settingsValue,
              mean = o.overallMeanValue;
  const char* label = " IMPROVEMENT = OPTIMUM-NOMINAL = ";

  line(out.screen, {text(Q), text(" FOR NOMINAL = "), f8(vn), text(U)});
  line(out.screen, {text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U)});
  rangeLine(out.screen, "            RANGE ==> ( ", o.rangeLow, o.rangeHigh);
  out.screen.endLine();
  // The nominal value goes through the mask m8 in the file but through f8 on the screen, so the
  // two can show different digits.
  line(out.file7, {text(" "), text(Q), text(" FOR NOMINAL = "), m8(vn),
                   text(" "), text(U)});
  // The file keeps the range on the line of the optimum value.
  line(out.file7, {text(" "), text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U),
                   text(" RANGE ==> ( "), f8(o.rangeLow), text(" -TO-"),
                   f8(o.rangeHigh),
                   text(" ) "), text(" "), text(U)});
  out.file7.endLine();

  readings(out, p, o);

  line(out.screen, {text(label), m8(o.improvement), text(U)});
  out.screen.endLine();
  line(out.screen, {text(" MEAN "), text(Q), text(" ="), m8(mean), text(U)});
  line(out.file7, {text(label), m8(o.improvement), text(" "), text(U)});
  out.file7.endLine();
  line(out.file7,
       {text(" MEAN "), text(Q), text(" ="), m8(mean), text(" "), text(U)});
}

// Nominal-the-best: the S/N ratio stands for a fractional variation, the
// standard deviation over the mean.
void nominalTheBest(const Channels& out, const SettingsPrediction& p,
                    const SettingsOutcome& o) {
  const std::string& Q = p.QCNAME;
  // Fractions carry the ratio label where the other layouts print the units of the characteristic.
  const std::string& R = p.ratioLabel;
  const float fn = o.nominalValue, fo = o.settingsValue,
              mean = o.overallMeanValue;
  const char* range = "                               RANGE ==> ( ";
  const char* label = " IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL = ";
  const char* meanText = " MEAN FRACTIONAL VARIATION IN ";

  line(out.screen, {text(Q), text(" FRACTIONAL VARIATION FOR NOMINAL = "),
                    f8(fn), text(R)});
  line(out.screen, {text(Q), text(" FRACTIONAL VARIATION FOR OPTIMUM = "),
                    f8(fo), text(R)});
  rangeLine(out.screen, range, o.rangeLow, o.rangeHigh);
  out.screen.endLine();
  // In the file the nominal fraction uses the seven-decimal mask, while the optimum below it stays
  // with f8.
  line(out.file7,
       {text(" "), text(Q), text(" FRACTIONAL VARIATION FOR NOMINAL = "),
        mr(fn), text(" "), text(R)});
  line(out.file7,
       {text(" "), text(Q), text(" FRACTIONAL VARIATION FOR OPTIMUM = "),
        f8(fo), text(R)});
  rangeLine(out.file7, range, o.rangeLow, o.rangeHigh);
  out.file7.endLine();

  readings(out, p, o);

  // The improvement is a ratio here and not a difference, so it is followed by TIMES and has no
  // unit.
  line(out.screen, {text(label), mt(o.improvement), text(" TIMES ")});
  out.screen.endLine();
  line(out.screen, {text(meanText), text(Q), text(" ="), mr(mean), text(R)});
  line(out.file7,
       {text(" "), text(label), mt(o.improvement), text(" "), text(" TIMES ")});
  // This separator holds one blank, unlike the empty line that endLine alone gives before the
  // readings.
  line(out.file7, {text(" ")});
  line(out.file7, {text(" "), text(meanText), text(Q), text(" ="), mr(mean),
                   text(" "), text(R)});
}

// Mean (for the adjustment factor): the S/N ratio stands for the mean.
void meanValue(const Channels& out, const SettingsPrediction& p,
               const SettingsOutcome& o) {
  const std::string& Q = p.QCNAME;
  const std::string& U = p.QCUNITS;
  const float vn = o.nominalValue, vo = o.settingsValue,
              mean = o.overallMeanValue;
  const char* range = "        RANGE ==> ( ";
  const char* label = " INCREASE = OPTIMUM-NOMINAL = ";

  line(out.screen, {text(Q), text(" FOR NOMINAL = "), m8(vn), text(U)});
  line(out.screen, {text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U)});
  rangeLine(out.screen, range, o.rangeLow, o.rangeHigh);
  out.screen.endLine();
  line(out.file7, {text(" "), text(Q), text(" FOR NOMINAL = "), m8(vn),
                   text(" "), text(U)});
  line(out.file7,
       {text(" "), text(Q), text(" FOR OPTIMUM = "), f8(vo), text(U)});
  rangeLine(out.file7, range, o.rangeLow, o.rangeHigh);
  // The file separates the range from the readings with a one-blank line, where the other three
  // layouts leave an empty one.
  line(out.file7, {text(" ")});

  readings(out, p, o);

  // Only this layout puts an empty screen line between the readings and the lines that follow
  // them.
  out.screen.endLine();
  // Increase and mean are printed through f8 here, whereas the other layouts use masks for both.
  line(out.screen, {text(label), f8(o.improvement), text(" "), text(U)});
  out.screen.endLine();
  line(out.screen, {text(" MEAN "), text(Q), text(" ="), f8(mean), text(U)});
  line(out.file7,
       {text(" "), text(label), f8(o.improvement), text(" "), text(U)});
  line(out.file7, {text(" ")});
  line(out.file7, {text(" "), text(" MEAN "), text(Q), text(" ="), f8(mean),
                   text(" "), text(U)});
}

}  // namespace

void writeSettingsReport(const SettingsPrediction& prediction,
                         const SettingsOutcome& outcome, ReportChannel& screen,
                         ReportChannel& file7) {
  // Only binds the two references; the layouts write straight to the caller's channels.
  const Channels out{screen, file7};
  // Each type words its report in a layout of its own; a type without a
  // settings inverse has none.
  switch (prediction.snType) {
    case SnType::kSmallerTheBetter:
      return smallerTheBetter(out, prediction, outcome);
    case SnType::kLargerTheBetter:
      return largerTheBetter(out, prediction, outcome);
    case SnType::kNominalTheBest:
      return nominalTheBest(out, prediction, outcome);
    case SnType::kMean:
      return meanValue(out, prediction, outcome);
    // Returns with both channels untouched, without even an empty line.
    case SnType::kFifth:
      return;
  }
}
