#ifndef L9STATIC_DRIVER_DATA_FILE_GIVEN_H_
#define L9STATIC_DRIVER_DATA_FILE_GIVEN_H_

#include <functional>
#include <string>

class FileSystem;

// A data file given where the parameter file belongs (an operand, or the
// answer to the parameter file question) would be read as a parameter file
// and stop on its second item. It is told apart by its name or by how it
// begins, and the run ends with one line that says what to give instead.

// Whether `name` ends in ".DAT", in any case.
bool namesDataFile(const std::string& name);

// Whether the file opens and begins as a data file does (see
// beginsLikeDataFile).
bool fileBeginsLikeDataFile(FileSystem& files, const std::string& name);

// "SPLD4.DAT looks like a data file: give its parameter file, SPLD4.PAR":
// the parameter file beside `given` (its stem and ".PAR", else ".par") is
// named where `exists` finds one that is not `given` itself; else the line
// ends after "parameter file".
std::string dataFileGivenText(
    const std::string& given,
    const std::function<bool(const std::string&)>& exists);

// The same where `files` opens the parameter file.
std::string dataFileGivenText(const std::string& given, FileSystem& files);

#endif  // L9STATIC_DRIVER_DATA_FILE_GIVEN_H_
