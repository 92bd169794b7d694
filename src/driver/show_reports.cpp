#include "driver/show_reports.h"

#include "report/console_channel.h"
#include "report/report_files.h"

void showReports(const std::string& baseName, ReportFiles& reports,
                 FileSystem& files, ConsoleChannel& screen) {
  (void)baseName;
  (void)files;
  (void)screen;
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) reports.close(n);
}
