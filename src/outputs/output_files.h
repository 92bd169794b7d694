#ifndef L9STATIC_OUTPUTS_OUTPUT_FILES_H_
#define L9STATIC_OUTPUTS_OUTPUT_FILES_H_

#include <string>
#include <vector>

// The names of the files a run writes for a base name, here and nowhere
// else: the dialogue, the writers, the batch check that no input is one of
// them and the help text all take them from these functions.

// The report files NAME1.OUT to NAME9.OUT.
constexpr int kReportFileCount = 9;
std::string reportFileName(const std::string& baseName, int n);

// Holds the base name of the last run; one file for every base name.
extern const char kUserNameFile[];

// The factor effect plot as a picture, NAMEPLOT.SVG.
std::string plotPictureName(const std::string& baseName);

// The results files, NAME.JSON and NAME.HTML.
std::string resultsJsonName(const std::string& baseName);
std::string resultsHtmlName(const std::string& baseName);

// The hidden lock file of the reports, .NAME.lock.
std::string reportLockFileName(const std::string& baseName);

// Every file a run of the base name may write: the report files in their
// order, USERNAME.OUT, the picture, the results files and the lock file.
std::vector<std::string> outputFileNames(const std::string& baseName);

#endif  // L9STATIC_OUTPUTS_OUTPUT_FILES_H_
