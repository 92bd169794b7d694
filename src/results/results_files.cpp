/*
 * Renders a run's results as a JSON text and an HTML page in memory, then hands the two to the
 * file system one after the other. A failure of the first does not keep the second from being
 * tried; names and error lines for both come back together.
 */
#include "results/results_files.h"

#include <memory>
#include <string_view>

#include "outputs/output_files.h"
#include "platform/control_characters.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "results/results_html.h"
#include "results/results_json.h"
#include "xml/markup_text.h"

namespace {

// The reason a file was not written; "" when it was.
std::string writeWhole(FileSystem& files, const std::string& name,
                       std::string_view text) {
  // Preset for a name that fails the check: the && then skips the write, which could otherwise
  // give a reason.
  std::string reason = kControlCharacterReason;
  if (isUsableFileName(name) && files.writeWholeFile(name, text, reason))
    return "";
  // An empty text means success to the caller, so a failure without a reason needs words here.
  return reason.empty() ? "not written" : reason;
}

}  // namespace

std::string resultsNamesLine(const std::string& baseName) {
  return "l9static: results saved as " + resultsJsonName(baseName) + " and " +
         resultsHtmlName(baseName);
}

ResultsWritten writeResultsFiles(const RunResults& results, FileSystem& files) {
  ResultsWritten written;
  const std::string& base = results.options.baseName;
  const std::string json = resultsJsonText(results);
  // The page is written from its own buffer, without a copy into a string.
  MarkupText page(kResultsHtmlRoom);
  appendResultsHtml(page, results);
  // The views point into `json` and `page`, which must stay unchanged until the loop ends.
  const std::pair<std::string, std::string_view> outputs[] = {
      {resultsJsonName(base), json},
      {resultsHtmlName(base), page.text()},
  };
  for (const auto& [name, text] : outputs) {
    const std::string reason = writeWhole(files, name, text);
    if (reason.empty())
      written.names.push_back(name);
    else
      written.failures.push_back(
          "l9static: the results were not saved as " +
          shownName(pathIn(results.options.outFolder, name)) + ": " + reason);
  }
  return written;
}
