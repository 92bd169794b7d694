#ifndef L9STATIC_DRIVER_SHOW_REPORTS_H_
#define L9STATIC_DRIVER_SHOW_REPORTS_H_

#include <string>

class ConsoleChannel;
class FileSystem;
class ReportFiles;

// The table-display mode: closes report files 1 to 6, 8 and 9 and shows
// them item by item in the order 1 to 6, 9, 8. File 7 stays open.
void showReports(const std::string& baseName, ReportFiles& reports,
                 FileSystem& files, ConsoleChannel& screen);

#endif  // L9STATIC_DRIVER_SHOW_REPORTS_H_
