/*
 * Builds the output file names by joining the base name with fixed text; the functions touch no
 * file and check neither the base name nor the report number.
 */
#include "outputs/output_files.h"

const char kUserNameFile[] = "USERNAME.OUT";

std::string reportFileName(const std::string& baseName, int n) {
  return baseName + std::to_string(n) + ".OUT";
}

std::string plotPictureName(const std::string& baseName) {
  return baseName + "PLOT.SVG";
}

std::string resultsJsonName(const std::string& baseName) {
  return baseName + ".JSON";
}

std::string resultsHtmlName(const std::string& baseName) {
  return baseName + ".HTML";
}

std::string reportLockFileName(const std::string& baseName) {
  return "." + baseName + ".lock";
}

std::vector<std::string> outputFileNames(const std::string& baseName) {
  std::vector<std::string> names;
  // Runs through kReportFileCount itself: the base name SPLD4 gives SPLD41.OUT to SPLD49.OUT.
  for (int n = 1; n <= kReportFileCount; ++n)
    names.push_back(reportFileName(baseName, n));
  names.push_back(kUserNameFile);
  names.push_back(plotPictureName(baseName));
  names.push_back(resultsJsonName(baseName));
  names.push_back(resultsHtmlName(baseName));
  names.push_back(reportLockFileName(baseName));
  return names;
}
