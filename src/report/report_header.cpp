/*
 * Builds the header line of a run and writes it with the experiment's title to the report files
 * and the screen. The finished header is passed to writeTitleBlock, which reads no clock itself,
 * so all copies show the same time.
 */
#include "report/report_header.h"

#include "analysis/sn_types.h"
#include "platform/clock.h"
#include "report/console_channel.h"
#include "report/report_files.h"

std::string buildReportHeader(SnType snType, const std::string& todayText,
                              const std::string& baseName,
                              const Clock& clock) {
  const char* name = snTypeRow(snType).reportName;
  return std::string("TAGUCHI METHOD. L9 EXPT..") + name + "..VOSK.." +
         todayText + " " + clock.timeText().substr(0, 5) + "//" + baseName +
         "//";
}

void writeTitleBlock(ReportFiles& reports, ConsoleChannel& screen,
                     const std::string& reportHeader,
                     const std::string& experimentTitle) {
  // File 8 gets no title block. The files listed must be open by now: ReportFiles::file asserts
  // it.
  for (int n : {1, 2, 3, 4, 5, 6, 9, 7}) {
    ReportChannel& file = reports.file(n);
    file.endLine();
    file.writeText(reportHeader);
    file.endLine();
    file.endLine();
    file.writeText(experimentTitle);
    file.endLine();
    file.endLine();
  }
  screen.writeText(reportHeader);
  screen.endLine();
  screen.writeText(std::string(47, '='));
  screen.endLine();
  screen.writeText(experimentTitle);
  screen.endLine();
  screen.endLine();
}
