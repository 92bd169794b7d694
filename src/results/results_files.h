#ifndef L9STATIC_RESULTS_RESULTS_FILES_H_
#define L9STATIC_RESULTS_RESULTS_FILES_H_

#include <string>
#include <vector>

#include "results/run_results.h"

class FileSystem;

// The error stream's line that names both files.
std::string resultsNamesLine(const std::string& baseName);

// What a write of the results files did.
struct ResultsWritten {
  std::vector<std::string> names;  // the files written, in the run's folder
  // One line for the error stream per file that could not be written,
  // naming it and the reason; none when both were written.
  std::vector<std::string> failures;
};

// Writes both results files of the run, each whole or not at all.
ResultsWritten writeResultsFiles(const RunResults& results, FileSystem& files);

#endif  // L9STATIC_RESULTS_RESULTS_FILES_H_
