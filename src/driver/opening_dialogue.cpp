/*
 * Holds the opening conversation of a dialogue run: the banner, then the questions about echo,
 * plot, file names and S/N type. The rules that turn an answer into a name (baseNameFor,
 * dataFileNameFor) stand apart from the asking, so that parameterFileFor and dataFileFor can tell
 * which file an answer would open without asking anything. The base name that askParameterFileName
 * returns is what defaultDataFileName needs, and its result is the default offered by
 * askDataFileName.
 */
#include "driver/opening_dialogue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/sn_types.h"
#include "driver/data_file_given.h"
#include "driver/questions.h"
#include "outputs/output_files.h"
#include "platform/control_characters.h"
#include "platform/file_name_question.h"
#include "platform/file_system.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/run_stopped.h"
#include "run/text_width.h"
#include "spreadsheet/spreadsheet_table.h"

namespace {

constexpr char kDefaultParameterFile[] = "SPLD4.PAR";

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The one item of an answer, as the file questions take it; nothing for an
// answer of more items, which they refuse.
std::optional<std::string> onlyItem(const std::string& answer) {
  std::vector<std::string> items = answerItems(answer);
  if (items.size() != 1) return std::nullopt;
  return items[0];
}

}  // namespace

std::optional<std::string> parameterFileFor(const std::string& answer) {
  std::optional<std::string> name = onlyItem(answer);
  // These are the refusals of askParameterFileName made beforehand; the two have to stay in step,
  // or the name shown for an answer would differ from what the question accepts.
  if (!name || name->find('/') != std::string::npos ||
      !isUsableFileName(*name))
    return std::nullopt;
  std::optional<std::string> baseName = baseNameFor(*name);
  if (!baseName) return std::nullopt;
  // "AB" and "AB.PAR" both give "AB.PAR", and the longer "EXPERIMENT" gives "EXPERIM.PAR".
  return *baseName + ".PAR";
}

std::optional<std::string> dataFileFor(const std::string& answer,
                                       const std::string& defaultName) {
  std::optional<std::string> name = onlyItem(answer);
  if (!name) return std::nullopt;
  std::string opened = dataFileNameFor(*name, defaultName);
  // The check is made on the finished name, so a default put in for an empty answer is tested too.
  if (!isUsableFileName(opened)) return std::nullopt;
  return opened;
}

void printBanner(ConsoleChannel& screen, const std::string& todayText) {
  screen.writeLine("  STATIC PROBLEMS using L9 ORTHOGONAL ARRAY");
  screen.writeLine("  =========================================");
  screen.endLine();
  screen.writeText(
      "  THIS IS VERSION /QM5TRP7/ - RELEASE  JUN 1997  TODAY (mm/day/year) ");
  screen.writeText(todayText);
  screen.endLine();
  screen.writeLine(" ");
  screen.endLine();
}

bool askSeeMode(ConsoleChannel& screen) {
  screen.writeLine(" DO YOU WISH TO 'see' THE .PAR AND .DAT FILES?");
  for (;;) {
    screen.writeLine(" TYPE 'YES' OR 'NO'  { <ENTER> IS DEFAULT ='NO' }");
    std::string answer = askText(screen);
    // Mixed case such as "Yes" matches neither test and shows the second line again; the question
    // itself is printed once.
    if (answer.empty() || answer == "NO" || answer == "no") return false;
    if (answer == "YES" || answer == "yes") return true;
  }
}

int16_t askPlotMode(ConsoleChannel& screen) {
  screen.writeLine("  WITH          OR     WITHOUT GRAPHICAL OUTPUT?");
  screen.writeLine("  1             OR   <CR> OR <ENTER> OR (DEFAULT) 0     ");
  int16_t answer = askInteger(screen);
  // An empty line arrives here as 0 from askInteger. A typed 2 passes unchanged and so means the
  // same as 1.
  return answer == 1 ? int16_t{2} : answer;
}

std::optional<std::string> baseNameFor(const std::string& answer) {
  std::string name = answer.empty() ? kDefaultParameterFile : answer;
  if (endsWith(name, ".PAR")) {
    // Eleven is seven characters of name and four of ".PAR". A longer name with the extension is
    // refused, while one without it is cut to seven characters below. The test for ".PAR" is
    // case-sensitive.
    if (textWidth(name) > 11) return std::nullopt;
    return name.substr(0, name.size() - 4);
  }
  return leftChars(name, 7);
}

std::string askParameterFileName(ConsoleChannel& screen, FileSystem& files) {
  for (;;) {
    screen.writeLine("  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA");
    screen.writeLine("  <CR> TO READ FROM THE DEFAULT FILE 'SPLD4.PAR' ");
    // The question passes parameterFileFor along, so the names completed while typing follow the
    // same rules as the checks below.
    std::string answer = askFileName(
        screen, {{".PAR"}, parameterFileFor,
                 "NAME.PAR (NAME of at most 7 characters)"});
    // The base name is the stem of every report file: it must not lead
    // out of the current directory.
    if (answer.find('/') != std::string::npos) {
      screen.writeLine(
          " ONLY A FILE IN THE CURRENT DIRECTORY, WITHOUT '/', "
          "IS ALLOWED ");
      continue;
    }
    if (!isUsableFileName(answer)) {
      screen.writeLine(" A FILE NAME WITH CONTROL CHARACTERS IS NOT ALLOWED ");
      continue;
    }
    // The answer names USERNAME.OUT's base name, as every answer does,
    // before the run ends.
    if (namesDataFile(answer)) {
      // The dereference holds because baseNameFor gives nothing only for names ending in ".PAR",
      // and this one ends in ".DAT".
      writeOneLineFile(files, kUserNameFile, *baseNameFor(answer));
      throw RunStopped{
          kExitFailed, {}, "l9static: " + dataFileGivenText(answer, files), {}};
    }
    std::optional<std::string> baseName = baseNameFor(answer);
    if (baseName) return *baseName;
    screen.writeLine(" FILENAME TOO LONG, ONLY ???????.PAR ALLOWED ");
  }
}

std::string dataFileNameFor(const std::string& answer,
                            const std::string& defaultName) {
  std::string name = answer.empty() ? defaultName : answer;
  // Only upper-case ".DAT" counts as present here, so "a.dat" becomes "a.dat.DAT"; a spreadsheet
  // name is left as it is.
  if (!endsWith(name, ".DAT") && !isSpreadsheetName(name)) name += ".DAT";
  return name;
}

std::string defaultDataFileName(FileSystem& files,
                                const std::string& baseName) {
  const std::string dataFile = baseName + ".DAT";
  std::string reason;
  // Opening serves as the existence test, and the handle is dropped at once. The order gives
  // ".DAT" precedence over a table of the same base name, and when none of the three opens the
  // ".DAT" name is still offered.
  if (files.openForReading(dataFile, reason)) return dataFile;
  for (const char* extension : {".CSV", ".csv"})
    if (files.openForReading(baseName + extension, reason))
      return baseName + extension;
  return dataFile;
}

std::string askDataFileName(ConsoleChannel& screen,
                            const std::string& defaultName) {
  screen.writeText("  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED ");
  screen.writeText(" DATA");
  screen.endLine();
  screen.writeText("  <CR> TO READ FROM THE DEFAULT FILE '");
  screen.writeText(defaultName);
  screen.writeText("'");
  screen.endLine();
  const FileNameQuestion question = {
      {".DAT", ".CSV"},
      [&defaultName](const std::string& answer) {
        // The default is captured by reference, which is valid because the question is used only
        // within this call.
        return dataFileFor(answer, defaultName);
      },
      "NAME.DAT, or NAME.CSV in any case"};
  // The answer comes back as typed, perhaps empty, so the default and the extension are put in
  // here.
  return dataFileNameFor(askFileName(screen, question), defaultName);
}

SnType askSnType(ConsoleChannel& screen, const std::string& experimentTitle) {
  screen.writeLine(experimentTitle);
  screen.endLine();
  screen.writeLine(" REQUEST FROM USER HIS CHOICE OF SNRATIO");
  // The types on the menu, three to a line pair: the names, then under
  // each its key; an empty line between the pairs.
  std::vector<const SnTypeRow*> offered;
  // Rows without a menu name are left off the menu.
  for (const SnTypeRow& row : snTypeRows())
    if (row.menuName) offered.push_back(&row);
  for (;;) {
    for (size_t first = 0; first < offered.size(); first += 3) {
      if (first > 0) screen.endLine();
      // The last group may be short: seven types would be shown as three, three and one.
      const size_t last = std::min(first + 3, offered.size());
      std::string names = " ";
      std::string keys = "     ";
      for (size_t k = first; k < last; ++k) {
        names += offered[k]->menuName;
        keys += offered[k]->menuKey;
      }
      screen.writeLine(names);
      screen.writeLine(keys);
    }
    std::optional<int16_t> answer = askIntegerOrEmpty(screen);
    // askIntegerOrEmpty is used so that an empty line can be told from a typed 0, which is looked
    // up as a number like any other.
    if (!answer) return kDefaultSnType;
    // A number that belongs to no type falls through, and the whole menu is shown again without
    // "Redo from start".
    if (auto type = snTypeNumbered(*answer)) return *type;
  }
}
