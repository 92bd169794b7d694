#ifndef L9STATIC_REPORT_REPORT_HEADER_H_
#define L9STATIC_REPORT_REPORT_HEADER_H_

#include <string>

#include "run/run_options.h"

class Clock;
class ConsoleChannel;
class ReportFiles;

// "TAGUCHI METHOD. L9 EXPT..", the S/N type's name, "..VOSK..", todayText,
// a blank, hh:mm read now, "//", baseName, "//".
std::string buildReportHeader(SnType snType, const std::string& todayText,
                              const std::string& baseName, const Clock& clock);

// The five title lines (empty, header, empty, title, empty) into files 1 to
// 6, 9 and 7 in that order, then the header, a rule of 47 "=", the title
// and an empty line on the console.
void writeTitleBlock(ReportFiles& reports, ConsoleChannel& screen,
                     const std::string& reportHeader,
                     const std::string& experimentTitle);

#endif  // L9STATIC_REPORT_REPORT_HEADER_H_
