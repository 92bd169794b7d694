#include "results/results_html.h"

#include <gtest/gtest.h>

#include <cmath>

#include "results/plot_svg.h"
#include "results_fixture.h"

namespace {

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(ResultsHtml, FixedText) {
  const struct {
    float x;
    int decimals;
    const char* text;
  } cases[] = {
      {2.51f, 2, "2.51"},  {-6.4504f, 2, "-6.45"},    {0.125f, 2, "0.13"},
      {-0.5f, 0, "-1"},    {1234.5f, 1, "1234.5"},    {0, 3, "0.000"},
      {1e30f, 1, "1E+30"}, {-2.5e16f, 2, "-2.5E+16"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, fixedText(c.x, c.decimals)) << c.x;
  EXPECT_EQ("-", fixedText(std::nanf(""), 2));
  EXPECT_EQ("-", fixedText(-INFINITY, 2));
}

// The page writes its numbers in place; each must read as fixedText
// gives it, on both sides of every rounding and form boundary.
TEST(ResultsHtml, AppendFixedReadsAsFixedText) {
  const float values[] = {
      0.0f, -0.0f, 0.5f, -0.5f, 1.5f, 2.5f, -2.5f, 0.125f, -0.125f,
      0.045f, -0.004f, 0.0049999f, 9.995f, 99.995f, 0.05f, 1.0f / 3,
      1, 10, 100, 1e3f, 1e6f, 1e7f, 123456.789f, -6.4504f, 2.51f,
      8388607.5f, 16777216.0f, 1e9f, 4.2e11f, 9.0e13f, 9.99999e14f,
      std::nextafter(1e15f, 0.0f), 1e15f, -1e15f, 2.5e16f, 3.4e38f,
      1e-7f, 5e-8f, 1e-30f, 1e-45f, -1e-45f, 1.17549435e-38f,
      std::nanf(""), INFINITY, -INFINITY,
  };
  for (float x : values)
    for (int decimals = -1; decimals <= 8; ++decimals) {
      MarkupText out(16);
      out += "<";
      appendFixed(out, x, decimals);
      EXPECT_EQ("<" + fixedText(x, decimals), out.take())
          << x << " with " << decimals;
    }
}

// Coordinates are tenths, halves away from zero as std::llround rounds
// them, without a sign on a zero; values too large for that rounding
// still print what it gives.
TEST(ResultsHtml, CoordinatesInTenths) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0, "0.0"},          {-0.0f, "0.0"},       {-0.04f, "0.0"},
      {0.05f, "0.1"},      {-0.05f, "-0.1"},     {0.25f, "0.3"},
      {-0.25f, "-0.3"},    {12.5f, "12.5"},      {131, "131.0"},
      {228.55f, "228.6"},  {9.96f, "10.0"},      {-7.0f, "-7.0"},
      {1e-30f, "0.0"},     {100, "100.0"},       {0.95f, "0.9"},
      {1234567.75f, "1234567.8"},                {-1234567.75f, "-1234567.8"},
      {9999999.0f, "9999999.0"},                 {1e7f, "10000000.0"},
      {1e9f, "1000000000.0"},
      {1e17f, "99999998430674944.0"},
  };
  for (const auto& c : cases) {
    MarkupText out(4);
    appendCoordinate(out, c.x);
    EXPECT_EQ(c.text, out.take()) << c.x;
  }
}

TEST(ResultsHtml, AxisTicksCoverTheRange) {
  const struct {
    float low, high;
    std::vector<float> ticks;
  } cases[] = {
      {-7.95f, -3.3f, {-8, -7, -6, -5, -4, -3}},
      {1.03f, 2.94f, {1, 1.5f, 2, 2.5f, 3}},
      {0, 100, {0, 20, 40, 60, 80, 100}},
  };
  for (const auto& c : cases) {
    const std::vector<float> ticks = axisTicks(c.low, c.high);
    ASSERT_EQ(c.ticks.size(), ticks.size()) << c.low << " " << c.high;
    for (size_t k = 0; k < ticks.size(); ++k)
      EXPECT_NEAR(c.ticks[k], ticks[k], 1e-5) << c.low << " " << k;
  }
  // A flat plot still gets an axis around its one value.
  const std::vector<float> flat = axisTicks(5, 5);
  ASSERT_GE(flat.size(), 2u);
  EXPECT_LT(flat.front(), 5);
  EXPECT_GT(flat.back(), 5);
}

// Worked by hand: one panel 630 wide from x 71, its two levels at 228.5
// and 543.5; the bars make the axis run -7 to -3, drawn from y 228 up to
// y 34, so -5 lies at 131.
TEST(ResultsHtml, ErrorBarsSpanOneStandardErrorEachSide) {
  EffectPlot plot;
  plot.id = "p";
  plot.overall = -5;
  EffectPanel panel;
  panel.title = "A";
  panel.levelNames = {"1", "2"};
  panel.averages = {-4, -6};
  panel.errorBar = 1;
  plot.panels.push_back(panel);
  const std::string svg = effectPlotSvg(plot);
  EXPECT_NE(std::string::npos,
            svg.find("<path class=\"error-bar\" d=\"M224.5 34.0H232.5"
                     "M228.5 34.0V131.0M224.5 131.0H232.5\"/>"));
  EXPECT_NE(std::string::npos,
            svg.find("<path class=\"error-bar\" d=\"M539.5 131.0H547.5"
                     "M543.5 131.0V228.0M539.5 228.0H547.5\"/>"));
  EXPECT_NE(std::string::npos, svg.find(">-7</text>"));
  EXPECT_NE(std::string::npos, svg.find(">-3</text>"));
  for (float none : {0.0f, std::nanf("")}) {
    plot.panels[0].errorBar = none;
    EXPECT_EQ(0u, count(effectPlotSvg(plot), "error-bar")) << none;
  }
}

class ResultsHtmlTest : public ResultsTest {};

// The S/N plot's bars stand on the pooled error; an error without degrees
// of freedom (its mean square then rounding residue) gives none, and the
// legend says why.
TEST_F(ResultsHtmlTest, ErrorBarsNeedErrorDegreesOfFreedom) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  EXPECT_EQ(11u, count(resultsHtmlText(results), "<path class=\"error-bar\""));
  results.anova.DOFERR = 0;
  const std::string page = resultsHtmlText(results);
  EXPECT_EQ(0u, count(page, "error-bar\""));
  EXPECT_EQ(1u, count(page, "no error bars: the error has no degrees of "
                            "freedom"));
}

// Each section is there, each plot has one polyline per factor, and the
// pooled factor is marked in both plots and in the tables.
TEST_F(ResultsHtmlTest, SectionsAndPlotsOfTheExample) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const std::string page = resultsHtmlText(results);
  EXPECT_EQ(0u, page.find("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/"
                          "1999/xhtml\""));
  for (const char* id : {"factors", "layout", "data", "responses", "plots",
                         "anova", "optimum", "settings"})
    EXPECT_EQ(1u, count(page, std::string("<section id=\"") + id + "\">"))
        << id;
  EXPECT_EQ(3u, count(page, "<svg "));
  EXPECT_EQ(12u, count(page, "<polyline class=\"effect\""));
  EXPECT_EQ(3u, count(page, "<g class=\"panel pooled\">"));
  EXPECT_EQ(1u, count(page, "class=\"verdict excellent\""));
  EXPECT_EQ(0u, count(page, "<script"));
  EXPECT_EQ(0u, count(page, "id=\"stop\""));
  EXPECT_NE(std::string::npos, page.find("<td class=\"num\">-6.46</td>"));
}

// A dummy-level factor's panels name each real level once, in level
// order, wherever its repeated pair stands: the later level of the pair
// is the one left out, its average being the pair's shared one.
TEST_F(ResultsHtmlTest, ADummyLevelIsDrawnOnce) {
  const struct {
    const char* levels;
    std::vector<std::string> drawn;
  } cases[] = {
      {"A380, ADC12, A380", {"A380", "ADC12"}},
      {"A380, A380, ADC12", {"A380", "ADC12"}},
      {"ADC12, A380, A380", {"ADC12", "A380"}},
  };
  for (const auto& c : cases) {
    std::string par = exampleFile("SPLD4.PAR");
    par.replace(par.find("A380, ADC12, A380"), 17, c.levels);
    results = RunResults();
    ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter, false, par))
        << c.levels;
    const std::string page = resultsHtmlText(results);
    for (const char* id : {"plot-sn", "plot-means", "plot-stddev"}) {
      const size_t plot = page.find(std::string("id=\"") + id + "\"");
      ASSERT_NE(std::string::npos, plot) << id;
      const size_t d = page.find(">D ALLOY", plot);
      const size_t end = page.find("</g>", d);
      std::vector<std::string> names;
      for (size_t at = page.find("<text class=\"level\"", d); at < end;
           at = page.find("<text class=\"level\"", at + 1)) {
        const size_t open = page.find('>', at) + 1;
        names.push_back(page.substr(open, page.find('<', open) - open));
      }
      EXPECT_EQ(c.drawn, names) << c.levels << " " << id;
      EXPECT_EQ(2u, count(page.substr(d, end - d), "<circle"))
          << c.levels << " " << id;
    }
  }
}

// Without a spread to analyse the page says why, in place of the tables
// and the plot of the standard deviations.
TEST_F(ResultsHtmlTest, VariationWhereThereIsNone) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  results.variation.lnFormed = false;
  std::string page = resultsHtmlText(results);
  EXPECT_EQ(1u, count(page, "Response table for standard deviations s"));
  EXPECT_EQ(0u, count(page, "Response table for ln s"));
  EXPECT_EQ(1u, count(page, "the values of some run are all equal (s = 0)"));
  results.variation.formed = false;
  page = resultsHtmlText(results);
  EXPECT_EQ(1u, count(page, "One observation per run: no standard deviations"));
  EXPECT_EQ(0u, count(page, "standard deviations s"));
  EXPECT_EQ(0u, count(page, "id=\"plot-stddev\""));
  EXPECT_EQ(0u, count(page, "<th scope=\"col\">ln s</th>"));
}

// The textbook columns beside the reports' (F ratio, p, S', contribution),
// the verdict sentence naming what it measures with the error's share of
// the total, and the t-based interval beside the reports' band. The values
// are R's for the example (fe = 2, Ve = 2.0229537).
TEST_F(ResultsHtmlTest, TextbookAnalysisOfTheExample) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  const std::string page = resultsHtmlText(results);
  for (const char* cells :
       {"<td class=\"num\">2.4293</td><td class=\"num\">0.29161</td>"
        "<td class=\"num\">5.783</td><td class=\"num\">9.10</td>",
        "<td class=\"num\">8.3529</td><td class=\"num\">0.10692</td>",
        "<td class=\"num\">3.9312</td><td class=\"num\">0.20279</td>",
        "<td class=\"num\">16.184</td><td class=\"num\">25.46</td>"})
    EXPECT_EQ(1u, count(page, cells)) << cells;
  EXPECT_NE(std::string::npos,
            page.find("Additivity is excellent: the error mean square is 0.2 "
                      "% of the factors' sum of squares (error ratio 0.0029); "
                      "the error's sum of squares is 0.29 % of the total."));
  EXPECT_NE(std::string::npos,
            page.find("within &#177; 6.20 dB of it (from -6.64 to 5.77 dB"));
  EXPECT_NE(std::string::npos,
            page.find("The reports' &#177; 2.88 dB (from -3.32 to 2.45 dB)"));
}

// No error degrees of freedom: the page says why there is no verdict and
// no interval.
TEST_F(ResultsHtmlTest, NoErrorDegreesOfFreedom) {
  ASSERT_TRUE(analyse("SAT", SnType::kSmallerTheBetter, false, kSaturatedPlan,
                      kSaturatedData));
  const std::string page = resultsHtmlText(results);
  EXPECT_EQ(1u, count(page, "class=\"verdict not-estimable\""));
  EXPECT_NE(std::string::npos,
            page.find("Additivity is not estimable: the error has no degrees "
                      "of freedom"));
  EXPECT_NE(std::string::npos,
            page.find("No interval can be given: the error has no degrees of "
                      "freedom."));
  EXPECT_EQ(0u, count(page, "within &#177;"));
}

// The nominal settings alone (a batch run given --nominal only) get the
// value their S/N ratio stands for, as a judged pass's report would give
// it: 10^(1.9316676 / 20) = 1.2491 PERCENT for the example's A2 B2 C2 D2.
TEST_F(ResultsHtmlTest, TheNominalValueWithoutAJudgedPass) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  results.passes = {SettingsPassResult{0, {0, 2, 2, 2, 2}, -1.9316676f, {}}};
  EXPECT_EQ(1u, count(resultsHtmlText(results),
                      "<td class=\"num\">-1.932</td>"
                      "<td class=\"num\">1.2491</td>"));
}

TEST_F(ResultsHtmlTest, AStoppedRunSaysWhy) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  results.status = RunStatus::kStopped;
  results.exitStatus = 1;
  results.reached = RunStage::kVariance;
  results.anova.ERRRATIO = 0.5f;
  results.stopLines = {" ANOVA ERROR IS very very high  50 % <TOO> HIGH"};
  const std::string page = resultsHtmlText(results);
  EXPECT_EQ(1u, count(page, "<div class=\"stop\" id=\"stop\">"));
  EXPECT_NE(std::string::npos,
            page.find("ANOVA ERROR IS very very high  50 % &lt;TOO&gt; HIGH"));
  EXPECT_EQ(1u, count(page, "class=\"verdict failure\""));
  // The optimum was not reached.
  const size_t optimum = page.find("<section id=\"optimum\">");
  ASSERT_NE(std::string::npos, optimum);
  EXPECT_LT(page.find("<p class=\"missing\">", optimum),
            page.find("</section>", optimum));
  const size_t anova = page.find("<section id=\"anova\">");
  EXPECT_GT(page.find("<p class=\"missing\">", anova),
            page.find("</section>", anova));
}

// Input text lands escaped wherever it goes: element text, SVG text and
// attribute-free places alike, with control characters as "?".
TEST_F(ResultsHtmlTest, InputTextIsEscaped) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  results.plan.experimentTitle = "<script>alert(1)</script>\x1B]0;X\x07";
  results.plan.factors[1].levelNames[2] = "\"><b>";
  results.plan.factors[2].name = "  </text><script>x</script>";
  const std::string page = resultsHtmlText(results);
  EXPECT_EQ(0u, count(page, "<script"));
  EXPECT_EQ(0u, count(page, "<b>"));
  EXPECT_NE(std::string::npos,
            page.find("&lt;script&gt;alert(1)&lt;/script&gt;?]0;X?"));
  EXPECT_NE(std::string::npos, page.find("&quot;&gt;&lt;b&gt;"));
  EXPECT_NE(std::string::npos,
            page.find(">B &lt;/text&gt;&lt;script&gt;x&lt;/script&gt;</text>"));
}

}  // namespace

namespace {

// The confirmation runs and the loss have sections of their own: run 3's
// observations twice at the optimum do not confirm it (the average -9.38 dB
// against -0.43 within 6.92 dB), and the picture draws each run, their
// average, the interval and the band.
TEST_F(ResultsHtmlTest, ConfirmationAndLossSections) {
  ASSERT_TRUE(analyse("SPLD4", SnType::kSmallerTheBetter));
  EXPECT_EQ(0u, count(resultsHtmlText(results), "id=\"confirmation\""));
  const std::vector<float> run3 = {3.03f, 2.91f, 2.93f, 2.90f};
  results.options.confirmFileName = "C<1>.TXT";
  results.confirmation = confirmSettings(
      results.plan, results.data, SnType::kSmallerTheBetter, results.effects,
      results.anova, results.anova.OPTLEVEL, {{1, run3}, {3, run3}});
  results.options.lossGiven = true;
  results.loss = qualityLoss(SnType::kSmallerTheBetter, 10, 1,
                             results.anova.OPTSN, {-1.9316676f});
  std::string page = resultsHtmlText(results);
  EXPECT_EQ(1u, count(page, "<section id=\"confirmation\">"));
  EXPECT_EQ(1u, count(page, "<section id=\"loss\">"));
  EXPECT_EQ(1u, count(page, "class=\"verdict failure\""));
  EXPECT_EQ(1u, count(page, "<strong>not confirmed</strong>"));
  EXPECT_EQ(1u, count(page, "C&lt;1&gt;.TXT"));
  const std::string section = page.substr(page.find("id=\"confirmation\""));
  EXPECT_EQ(2u, count(section, "<circle cx="));
  // sqrt(18.5128 x 2.0229537 x (7/9 + 1/2)) = 6.9176 about -0.4317.
  EXPECT_EQ(1u, count(section, ">-7.35</text>")) << section;
  EXPECT_EQ(1u, count(section, ">6.49</text>"));
  EXPECT_EQ(1u, count(page, "<td class=\"num\">11.05</td>"));
  EXPECT_EQ(1u, count(page, "<td class=\"num\">15.60</td>"));
  EXPECT_EQ(1u, count(page, "<td class=\"num\">0.708</td>"));

  // Nothing pooled, no error degrees of freedom: no interval to draw.
  results.anova.DOFERR = 0;
  results.confirmation = confirmSettings(
      results.plan, results.data, SnType::kSmallerTheBetter, results.effects,
      results.anova, results.anova.OPTLEVEL, {{1, run3}});
  page = resultsHtmlText(results);
  EXPECT_EQ(1u, count(page, "<strong>cannot be judged</strong>"));
  EXPECT_EQ(1u, count(page, "no error degrees of freedom</text>"));
  EXPECT_EQ(0u, count(page, "Confirmation interval (95 %)"));
}

}  // namespace
