// The results page as a person sees it: opened in Debian's Chromium,
// headless, from the files the built program leaves. The tests report
// themselves skipped where Chromium is not installed. Every call of the
// browser is bounded in time, so that a browser that hangs fails the test
// instead of stalling the run.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

const std::string kProgram = L9STATIC_PROGRAM;
const char kChromium[] = "/usr/bin/chromium";
const char kPdfInfo[] = "/usr/bin/pdfinfo";

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

// The text between the first `open` after `from` and the next `close`.
std::string between(const std::string& text, const std::string& open,
                    const std::string& close, size_t from = 0) {
  const size_t start = text.find(open, from);
  if (start == std::string::npos) return "";
  const size_t end = text.find(close, start + open.size());
  if (end == std::string::npos) return "";
  return text.substr(start, end + close.size() - start);
}

// A folder of its own, removed afterwards, where the program runs on
// NAME.PAR and NAME.DAT with the clock frozen.
class PageFolder : public TempFolder {
 public:
  PageFolder() : TempFolder("page") {}
  int run(const std::string& answers) const {
    put("answers", answers);
    const std::string command =
        "cd '" + path() + "' && SOURCE_DATE_EPOCH=866383530 TZ=UTC '" +
        kProgram + "' < answers > console.txt 2> errors.txt";
    return system(command.c_str());
  }

  // Chromium on the file `name` with the given mode (--dump-dom,
  // --screenshot=...), its standard output kept in `output`; true when it
  // ended normally within a minute.
  bool browse(const std::string& name, const std::string& mode,
              const std::string& output) const {
    std::string command = "timeout -k 10 60 ";
    command += kChromium;
    command += " --headless --disable-gpu --no-first-run --hide-scrollbars";
    command += " --user-data-dir='" + path() + "/.profile'";
    // The browser's sandbox refuses to start as root.
    if (geteuid() == 0) command += " --no-sandbox";
    command += " --window-size=1000,1400 " + mode + " 'file://" + at(name) +
               "' > '" + output + "' 2> '" + path() + "/.chromium-errors'";
    return system(command.c_str()) == 0;
  }
  std::string dom(const std::string& name) const {
    const std::string output = at(".dom");
    if (!browse(name, "--dump-dom", output)) return "";
    return readFile(output);
  }
};

bool haveChromium() { return access(kChromium, X_OK) == 0; }

const char kAnswers[] = "no\n\n\n\n1\n2,2,2,2\n2,1,1,2\n0,0,0,0\n";

class ResultsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveChromium()) GTEST_SKIP() << "chromium is not installed";
  }
  void putExample() {
    for (const char* name : {"SPLD4.PAR", "SPLD4.DAT"})
      folder.put(name, readFile(examplesFolder() + "/" + name));
  }
  PageFolder folder;
};

// The example's page as the browser builds it: every section's table with
// the cell texts worked out by hand (see ResponseTablesOfTheExample), and
// two plots of one polyline per factor.
TEST_F(ResultsPageTest, TheExampleInTheBrowser) {
  putExample();
  ASSERT_EQ(0, folder.run(kAnswers));
  const std::string dom = folder.dom("SPLD4.HTML");
  ASSERT_NE(std::string::npos, dom.find("</html>")) << "no page from chromium";

  EXPECT_NE(std::string::npos,
            dom.find("<h1>DIE CASTING TRIAL - GEARBOX COVER POROSITY</h1>"));
  const struct {
    const char* section;
    std::vector<std::string> cells;
  } sections[] = {
      {"factors",
       {"<th scope=\"row\">A MELT TEMPE</th><td class=\"text\">660 C</td>",
        "<td class=\"text\">levels 1 and 3</td><td "
        "class=\"text\">pooled</td>"}},
      {"layout",
       {"<th scope=\"row\">9</th><td class=\"text\">3: 700 C</td>"
        "<td class=\"text\">3: 4 M/S</td><td class=\"text\">2: 220 C</td>"
        "<td class=\"text\">1: A380</td>"}},
      {"data",
       {"<th scope=\"row\">1</th><td class=\"num\">2.0900</td>"
        "<td class=\"num\">2.1700</td><td class=\"num\">2.0900</td>"
        "<td class=\"num\">2.0800</td><td class=\"num\">2.1075</td>"
        // S/N, then s = sqrt(0.005275 / 3) and its logarithm.
        "<td class=\"num\">-6.4766</td><td class=\"num\">0.04193</td>"
        "<td class=\"num\">-3.1717</td>"}},
      {"responses",
       {"<th scope=\"row\">1</th><td class=\"num\">-6.46</td>"
        "<td class=\"num\">-3.30</td><td class=\"num\">-7.10</td>"
        "<td class=\"num\">-5.81</td>",
        "<th scope=\"row\">Delta</th><td class=\"num\">2.51</td>"
        "<td class=\"num\">4.65</td><td class=\"num\">3.22</td>"
        "<td class=\"num\">1.39</td>",
        "<th scope=\"row\">Rank</th><td class=\"num\">3</td>"
        "<td class=\"num\">1</td><td class=\"num\">2</td>"
        "<td class=\"num\">4</td>",
        "D ALLOY (pooled)",
        // The standard deviations' Deltas (see VariationOfTheExample).
        "<th scope=\"row\">Delta</th><td class=\"num\">0.01954</td>"
        "<td class=\"num\">0.01949</td><td class=\"num\">0.01218</td>"}},
      {"anova",
       {"<th scope=\"row\">Pooled error</th>", "Additivity is excellent"}},
      {"optimum",
       {"<th scope=\"row\">D ALLOY</th><td class=\"num\">0</td>",
        "pooled: overall mean"}},
      // The nominal value is the screen's 1.2491 PERCENT, the mean of the
      // additive model of the means 1.6492 + 1.7775 + 1.6275 + 1.7150 less
      // 3 x 1.9356; every value column names its units.
      {"settings",
       {"<th scope=\"row\">nominal</th><td class=\"text\">A2 B2 C2 D2</td>"
        "<td class=\"num\">-1.932</td><td class=\"num\">1.2491</td>"
        "<td class=\"num\">0.9625</td>",
        "<th scope=\"row\">optimum</th><td class=\"text\">A2 B1 C1 D2</td>",
        "<th scope=\"col\">Predicted (PERCENT)</th>"
        "<th scope=\"col\">Mean, additive model (PERCENT)</th>"
        "<th scope=\"col\">Range (PERCENT)</th>"
        "<th scope=\"col\">Improvement (PERCENT)</th>"
        "<th scope=\"col\">Verification readings (PERCENT)</th>"}},
  };
  for (const auto& s : sections) {
    const std::string section = between(
        dom, std::string("<section id=\"") + s.section + "\">", "</section>");
    ASSERT_NE("", section) << s.section;
    for (const std::string& cell : s.cells)
      EXPECT_NE(std::string::npos, section.find(cell))
          << s.section << ": " << cell;
    EXPECT_NE(std::string::npos, section.find("<caption>")) << s.section;
  }
  const std::string plots =
      between(dom, "<section id=\"plots\">", "</section>");
  EXPECT_EQ(3u, count(plots, "<svg "));
  for (const char* id : {"plot-sn", "plot-means", "plot-stddev"}) {
    const std::string plot = between(
        plots,
        std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"") + id,
        "</svg>");
    EXPECT_EQ(4u, count(plot, "<polyline class=\"effect\"")) << id;
    EXPECT_EQ(4u, count(plot, "<line class=\"overall\"")) << id;
    EXPECT_EQ(1u, count(plot, "<g class=\"panel pooled\">")) << id;
    // D ALLOY is drawn with its two real levels, A380 once.
    const std::string d = between(plot, "<g class=\"panel pooled\">", "</g>");
    EXPECT_EQ(2u, count(d, "<circle")) << id;
    EXPECT_EQ(1u, count(d, ">A380</text>")) << id;
    EXPECT_EQ(1u, count(d, ">ADC12</text>")) << id;
    // Only the S/N points have error bars: 3 + 3 + 3 + 2 of them.
    EXPECT_EQ(id == std::string("plot-sn") ? 11u : 0u,
              count(plot, "<path class=\"error-bar\""))
        << id;
  }
  EXPECT_EQ(0u, count(dom, "<script"));
}

// The screenshot is not blank: far more to it than a page with nothing on.
TEST_F(ResultsPageTest, TheScreenshotShowsThePage) {
  putExample();
  ASSERT_EQ(0, folder.run(kAnswers));
  folder.put("empty.html",
             "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
             "<head><title>empty</title></head><body></body></html>\n");
  const std::string shot = folder.at("page.png");
  const std::string blank = folder.at("blank.png");
  ASSERT_TRUE(folder.browse("SPLD4.HTML", "--screenshot='" + shot + "'",
                            folder.at(".out")));
  ASSERT_TRUE(folder.browse("empty.html", "--screenshot='" + blank + "'",
                            folder.at(".out")));
  const std::string page = readFile(shot);
  const std::string empty = readFile(blank);
  ASSERT_GE(page.size(), 8u);
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n"), page.substr(0, 8));
  EXPECT_GT(page.size(), 10 * empty.size())
      << page.size() << " bytes against " << empty.size()
      << " for a blank page";
}

// Printed, the page takes A4 sheets (595 x 842 points), no more than the
// example needs: three, counted by poppler's pdfinfo where it is installed.
TEST_F(ResultsPageTest, ThePagePrintsOnA4) {
  putExample();
  ASSERT_EQ(0, folder.run(kAnswers));
  const std::string pdf = folder.at("page.pdf");
  ASSERT_TRUE(folder.browse(
      "SPLD4.HTML", "--no-pdf-header-footer --print-to-pdf='" + pdf + "'",
      folder.at(".out")));
  const std::string document = readFile(pdf);
  ASSERT_EQ(0u, document.find("%PDF"));
  size_t pages = 0;
  for (size_t at = document.find("/MediaBox ["); at != std::string::npos;
       at = document.find("/MediaBox [", at + 1)) {
    float left = -1, bottom = -1, width = 0, height = 0;
    ASSERT_EQ(4, sscanf(document.c_str() + at, "/MediaBox [%f %f %f %f", &left,
                        &bottom, &width, &height));
    EXPECT_NEAR(595, width - left, 2) << "page " << pages + 1;
    EXPECT_NEAR(842, height - bottom, 2) << "page " << pages + 1;
    ++pages;
  }
  EXPECT_GE(pages, 2u);
  if (access(kPdfInfo, X_OK) != 0) GTEST_SKIP() << "pdfinfo is not installed";
  const std::string info = folder.at("pdfinfo.txt");
  ASSERT_EQ(0, system(("timeout 60 " + std::string(kPdfInfo) + " '" + pdf +
                       "' > '" + info + "'")
                          .c_str()));
  const std::string text = readFile(info);
  const size_t line = text.find("\nPages:");
  ASSERT_NE(std::string::npos, line) << text;
  const int sheets = atoi(text.c_str() + line + 7);
  EXPECT_GE(sheets, 2);
  EXPECT_LE(sheets, 3);
}

// Markup from the input files stays text wherever it lands: the title
// (element text), a level name (an attribute of each plotted point) and a
// factor name (SVG text). The title holds payloads that would change the
// page if they ran: nothing of them does.
TEST_F(ResultsPageTest, MarkupInTheInputStaysText) {
  const std::string title =
      "<img src=x onerror=document.body.remove()>"
      "<script>document.body.remove()</script>";
  folder.put("INJECT.PAR", title +
                               "\r\n4\r\n"
                               "A, </svg><hr>, 3, a\"><hr, 55 C, 70 C\r\n"
                               "B, INJ PRESSURE, 3, 600, 800, 1000\r\n"
                               "C, HOLD TIME, 3, 2 S, 4 S, 6 S\r\n"
                               "D, COOLING TIME, 3, 10 S, 15 S, 20 S\r\n0\r\n");
  folder.put("INJECT.DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
  ASSERT_EQ(0, folder.run("no\n\nINJECT.PAR\n\n1\n0,0,0,0\n0,0,0,0\n"));
  const std::string page = readFile(folder.at("INJECT.HTML"));
  // The factor name and the level name as the parameter file reader keeps
  // them: cut to 10 and 6 characters.
  ASSERT_NE(std::string::npos, page.find("&lt;/svg&gt;&lt;hr&gt;"));
  ASSERT_NE(std::string::npos, page.find("aria-label=\"a&quot;&gt;&lt;hr:"));

  const std::string dom = folder.dom("INJECT.HTML");
  ASSERT_NE(std::string::npos, dom.find("</html>")) << "no page from chromium";
  EXPECT_EQ(0u, count(dom, "<script"));
  EXPECT_EQ(0u, count(dom, "<img"));
  EXPECT_EQ(0u, count(dom, "<hr"));
  EXPECT_NE(std::string::npos, dom.find("<body>"));
  EXPECT_NE(
      std::string::npos,
      dom.find("<h1>&lt;img src=x onerror=document.body.remove()&gt;"
               "&lt;script&gt;document.body.remove()&lt;/script&gt;</h1>"));
  // The plots are whole: three of them (S/N ratios, means, standard
  // deviations), four panels each, the factor name as the first panel's
  // title.
  EXPECT_EQ(3u, count(dom, "</svg>"));
  EXPECT_EQ(12u, count(dom, "<polyline class=\"effect\""));
  const size_t name = dom.find(">A &lt;/svg&gt;&lt;hr&gt;</text>");
  ASSERT_NE(std::string::npos, name);
  EXPECT_EQ(dom.rfind("<text class=\"panel-title\"", name),
            dom.rfind("<text ", name));
  EXPECT_NE(std::string::npos,
            dom.find("aria-label=\"a&quot;&gt;&lt;hr: -6.46\""));
}

}  // namespace
