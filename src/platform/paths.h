#ifndef L9STATIC_PLATFORM_PATHS_H_
#define L9STATIC_PLATFORM_PATHS_H_

#include <string>

// File names with folders, as a command line gives them (UTF-8).

// The last part of a path: "trials/SPLD4.PAR" gives "SPLD4.PAR"; a path
// that ends with a separator gives "".
std::string fileNamePart(const std::string& path);
// Everything before the last part, with its separator: "trials/"; "" for a
// name without a folder.
std::string folderPart(const std::string& path);
// `name` in `folder` ("" is the current directory).
std::string pathIn(const std::string& folder, const std::string& name);

// Whether two paths name one file, judged on their absolute forms with
// "." and ".." and symbolic links of existing folders resolved; neither
// file needs to exist.
bool namesSameFile(const std::string& a, const std::string& b);

// Makes `folder` and every folder above it that is missing. False, with the
// system's reason, when that fails or `folder` is not a folder.
bool makeFolders(const std::string& folder, std::string& reason);

#endif  // L9STATIC_PLATFORM_PATHS_H_
