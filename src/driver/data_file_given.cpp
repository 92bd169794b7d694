/*
 * Recognises a data file given in place of a parameter file, by its extension or by its first
 * items, and builds the line that points to the parameter file beside it. The main text builder
 * takes its existence test as a function; the second overload supplies one that tries to open the
 * candidate.
 */
#include "driver/data_file_given.h"

#include "data/data_file.h"
#include "items/item_reader.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace {

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

bool namesDataFile(const std::string& name) {
  return name.size() >= 4 && upperCase(name.substr(name.size() - 4)) == ".DAT";
}

bool fileBeginsLikeDataFile(FileSystem& files, const std::string& name) {
  std::string reason;
  const std::unique_ptr<InputFile> file = files.openForReading(name, reason);
  if (!file) return false;
  ItemReader reader(*file, name);
  return beginsLikeDataFile(reader);
}

std::string dataFileGivenText(
    const std::string& given,
    const std::function<bool(const std::string&)>& exists) {
  const std::string text = given + " looks like a data file: give its "
                                   "parameter file";
  const std::string fileName = fileNamePart(given);
  // The dot is sought in the name part alone, so a dot in a folder name does not cut the path.
  const size_t dot = fileName.rfind('.');
  const std::string stem =
      folderPart(given) +
      (dot == std::string::npos ? fileName : fileName.substr(0, dot));
  for (const char* extension : {".PAR", ".par"}) {
    const std::string candidate = stem + extension;
    // A file called X.PAR may itself hold data; it is not offered as its own replacement.
    if (compareFileNames(candidate, given) != 0 && exists(candidate))
      return text + ", " + candidate;
  }
  return text;
}

std::string dataFileGivenText(const std::string& given, FileSystem& files) {
  return dataFileGivenText(given, [&files](const std::string& name) {
    std::string reason;
    return files.openForReading(name, reason) != nullptr;
  });
}
