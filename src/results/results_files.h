#ifndef L9STATIC_RESULTS_RESULTS_FILES_H_
#define L9STATIC_RESULTS_RESULTS_FILES_H_

#include <string>
#include <vector>

#include "results/run_results.h"

class FileSystem;

// baseName + ".JSON" and baseName + ".HTML".
std::string resultsJsonName(const std::string& baseName);
std::string resultsHtmlName(const std::string& baseName);

// The error stream's line that names both files.
std::string resultsNamesLine(const std::string& baseName);

// Writes both results files of the run, each whole or not at all. Returns
// one line for the error stream per file that could not be written, naming
// it and the reason; nothing when both were written.
std::vector<std::string> writeResultsFiles(const RunResults& results,
                                           FileSystem& files);

#endif  // L9STATIC_RESULTS_RESULTS_FILES_H_
