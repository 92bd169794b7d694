/*
 * Lists the report file names one under another, draws a pointer from their number digits down to
 * a caption, adds the support lines and then waits for a key. The names and the pointer are placed
 * from the same column constant, so they must change together to stay lined up.
 */
#include "driver/closing_screen.h"

#include "outputs/output_files.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/text_width.h"

namespace {

// The names start in this column; the file number digit follows the name.
constexpr int kNameColumn = 30;

const char* const kSupportLines[] = {
    " IN CASE OF DIFFICULTY, PLEASE CONTACT THE L9STATIC PROJECT:",
    "   - READ THE README FILE THAT COMES WITH THE PROGRAM",
    "   - RUN  l9static --help  FOR THE FILES AND THE SETTINGS",
    "   - REPORT A FAULT IN THE PROJECT'S ISSUE TRACKER,",
    "     WITH THE .PAR AND .DAT FILES AND THE REPORT FILES",
};

}  // namespace

void showClosingScreen(ConsoleChannel& screen, const std::string& baseName) {
  screen.writeText(" ");
  screen.endLine();
  screen.writeText(" YOUR OUTPUT FILES ARE :- ");
  screen.endLine();
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) {
    screen.writeText(" ");
    screen.tabTo(kNameColumn);
    screen.writeText(reportFileName(baseName, n));
    screen.endLine();
  }
  // The digit comes right after the base name, so the pointer moves with the name's width: TEST is
  // 4 wide, which puts the bars and the caption at column 34.
  const int digitColumn = textWidth(baseName) + kNameColumn;
  for (int i = 0; i < 2; ++i) {
    screen.tabTo(digitColumn);
    screen.writeText("|");
    screen.endLine();
  }
  screen.tabTo(digitColumn);
  screen.writeText("APPENDED FILE NUMBERS");
  screen.endLine();
  screen.writeText(" ");
  screen.endLine();
  for (const char* text : kSupportLines) {
    screen.writeText(text);
    screen.endLine();
  }
  screen.endLine();
  screen.writeText(" TYPE <SPACEBAR> OR <ENTER> TO ENTER TABLE-DISPLAY-MODE");
  screen.endLine();
  screen.waitForKey();
}
