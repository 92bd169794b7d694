#ifndef L9STATIC_RESULTS_RESULTS_HTML_H_
#define L9STATIC_RESULTS_RESULTS_HTML_H_

#include <string>

#include "results/run_results.h"
#include "xml/markup_text.h"

// The results as one self-contained page: polyglot XHTML5 (well-formed XML
// in the XHTML namespace, served as HTML as well), one embedded stylesheet
// with its print rules, the main-effects plots as inline SVG; no script and
// nothing fetched from elsewhere. A run that stopped says why at the top
// and marks the sections it did not reach. The results files are written
// from appendResultsHtml's buffer; this form is for the tests.
std::string resultsHtmlText(const RunResults& results);
// The same page appended to `page` (a writer that needs no string of its
// own takes it from there).
void appendResultsHtml(MarkupText& page, const RunResults& results);
// Room for the page of a usual plan (the example's is about 33 KB).
constexpr size_t kResultsHtmlRoom = 40 * 1024;

// x with `decimals` fixed decimals, halves away from zero; from 1E+15 on
// the plain form with its exponent; "-" for a value that is not finite.
std::string fixedText(float x, int decimals);
// fixedText(x, decimals) appended to `out`.
void appendFixed(MarkupText& out, float x, int decimals);

#endif  // L9STATIC_RESULTS_RESULTS_HTML_H_
