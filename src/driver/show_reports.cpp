#include "driver/show_reports.h"

#include <memory>

#include "items/item_reader.h"
#include "outputs/output_files.h"
#include "platform/file_system.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/run_stopped.h"

namespace {

// A report longer than this is cut on the screen; the file keeps it all.
constexpr int kMaxItemsShown = 1000;
constexpr int kPauseAfterFile = 5;

void showFile(const std::string& name, FileSystem& files,
              ConsoleChannel& screen) {
  std::string reason;
  std::unique_ptr<InputFile> file = files.openForReading(name, reason);
  if (!file)
    failRun("File not found", "l9static: cannot open " + name + ": " + reason);
  // Read back as items: a line loses its outer blanks, and the pieces
  // between its commas come on lines of their own.
  ItemReader reader(*file, name);
  for (int shown = 0; shown < kMaxItemsShown && !reader.atEnd(); ++shown)
    screen.writeLine(reader.readTextView());
}

}  // namespace

void showReports(const std::string& baseName, ReportFiles& reports,
                 FileSystem& files, ConsoleChannel& screen) {
  // File 7 stays open: the settings dialogue writes on after this.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) reports.close(n);
  if (screen.column() != 0) screen.endLine();
  screen.writeText(" TYPE <SPACEBAR> TO CONTINUE");
  screen.endLine();
  for (int n : {1, 2, 3, 4, 5, 6, 9, 8}) {
    showFile(reportFileName(baseName, n), files, screen);
    if (n <= 6) screen.pause(kPauseAfterFile);
  }
}
