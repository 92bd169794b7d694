#ifndef L9STATIC_DRIVER_SHOW_REPORTS_H_
#define L9STATIC_DRIVER_SHOW_REPORTS_H_

#include <string>

class ConsoleChannel;
class FileSystem;
class ReportFiles;

// The table-display mode: closes report files 1 to 6, 8 and 9 and shows
// them item by item, each item on a screen line of its own, in the order
// 1 to 6, 9, 8: at most 1000 items of a file, a pause of 5 seconds after
// each of files 1 to 6. File 7 stays open. A file that cannot be opened
// again ends the run with "File not found".
void showReports(const std::string& baseName, ReportFiles& reports,
                 FileSystem& files, ConsoleChannel& screen);

#endif  // L9STATIC_DRIVER_SHOW_REPORTS_H_
