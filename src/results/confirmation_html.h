#ifndef L9STATIC_RESULTS_CONFIRMATION_HTML_H_
#define L9STATIC_RESULTS_CONFIRMATION_HTML_H_

#include <string>

#include "results/run_results.h"
#include "xml/markup_text.h"

// The page's section on the confirmation runs: the verdict, each run with
// its mean and S/N ratio, the prediction with its interval and band, and a
// picture of all of them on one dB scale. Nothing without confirmation
// runs.
void appendConfirmationSection(const RunResults& results, int decimals,
                               MarkupText& out);

// The picture alone: an inline SVG of the predicted S/N ratio, the
// confirmation interval, the reports' band, each run's S/N ratio and their
// average on one horizontal scale in dB.
std::string confirmationPicture(const Confirmation& confirmation);

// The page's section on the loss in money: the optimum and each settings
// pass with the loss per part and the saving against the nominal. Nothing
// without --loss.
void appendLossSection(const RunResults& results, MarkupText& out);

#endif  // L9STATIC_RESULTS_CONFIRMATION_HTML_H_
