/*
 * Shows on the console the items read from a parameter file, the way that reading ended, and the
 * question about the noise plan. One helper lays out each item by its form, while the ending and
 * the question first close a line that is still open.
 */
#include "tables/plan_echo.h"

#include <string>

#include "platform/console.h"
#include "report/console_channel.h"

namespace {

// Echoed values stand in the first 19 columns, their labels from column 20.
constexpr int kLabelColumn = 20;

void writeItem(const ReadItem& item, ConsoleChannel& screen) {
  screen.pause(1);
  switch (item.form) {
    case ReadItem::Form::kTitle:
      // A title fills its line alone, so it returns before the tab and the label that the other
      // forms share.
      screen.writeText(item.text);
      screen.endLine();
      return;
    case ReadItem::Form::kText:
      screen.writeText(item.text);
      break;
    case ReadItem::Form::kNumber:
      screen.writeNumber(item.number);
      break;
    case ReadItem::Form::kInteger:
      screen.writeNumber(item.integer);
      break;
  }
  screen.tabTo(kLabelColumn);
  for (const std::string& text : item.label) screen.writeText(text);
  screen.endLine();
}

}  // namespace

void writeParameterFileEcho(const ParameterFileRead& read,
                            ConsoleChannel& screen) {
  for (const ReadItem& item : read.items) writeItem(item, screen);
}

void writeParameterFileEnding(const ParameterFileRead& read,
                              ConsoleChannel& screen) {
  // Written before the test for a rejection, so the note appears whichever way the reading ended.
  if (!read.wordNote.empty()) screen.console().writeError(read.wordNote);
  const AskNameAgain* rejected = std::get_if<AskNameAgain>(&read.ending);
  // Null means the variant holds some other ending, which has no messages here.
  if (rejected == nullptr) return;
  if (screen.column() != 0) screen.endLine();
  // A marker selects this fixed message, and rejected->lines is then not shown.
  if (rejected->marker) {
    screen.writeText(" CHAR1$  =");
    screen.writeText(*rejected->marker);
    screen.nextZone();
    screen.writeText(" PROCESS$ =");
    screen.endLine();
    screen.writeText(" PARAMETER FILE HAVING MORE DATA ???");
    screen.endLine();
    return;
  }
  for (const std::string& line : rejected->lines) {
    screen.writeText(line);
    screen.endLine();
  }
}

void writeNoisePlanQuestion(const ExperimentPlan& plan,
                            ConsoleChannel& screen) {
  if (screen.column() != 0) screen.endLine();
  screen.writeText("*****");
  screen.endLine();
  // Any plan number other than 4 is worded as L9.
  screen.writeText(plan.noisePlan == 4
                       ? " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY "
                         "L4 (DEFAULT)"
                       : " CHOOSE all FACTORIAL COMBINATIONS OR NOISE ARRAY "
                         "L9 (DEFAULT)");
  screen.endLine();
  screen.writeText("        YES                        OR       <ENTER>");
  screen.endLine();
}
