#ifndef L9STATIC_PLATFORM_PATHS_H_
#define L9STATIC_PLATFORM_PATHS_H_

#include <cstdint>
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

// How this system tells two file names apart: Windows without regard to
// case, folded as Windows folds names, letters beyond ASCII too ("PRÜF4" is
// "prüf4"); elsewhere byte for byte. Below 0, 0 or above 0, as strcmp.
int compareFileNames(const std::string& a, const std::string& b);

// What makes a file itself. One that exists is known by its identity (the
// device and inode; on Windows the volume and the file index), whatever
// name reaches it: a hard link, a link, another case. One that does not
// exist yet is known by its name, compared as compareFileNames compares,
// in its folder, known by the folder's identity where that exists, else by
// its absolute path with "." and ".." and the links above it resolved.
struct FileKey {
  enum class Kind { kFile, kNameInFolder, kPath };
  Kind kind = Kind::kPath;
  uint64_t device = 0;  // of the file, or of its folder
  uint64_t index = 0;
  std::string name;     // the file name, or for kPath the whole path
};
bool operator<(const FileKey& a, const FileKey& b);

// A folder ("" is the current directory) as fileKeyIn takes it, looked at
// once for all the names in it.
struct KeyFolder {
  std::string given;  // as the user named it, for opening names in it
  bool exists = false;
  uint64_t device = 0;
  uint64_t index = 0;
  std::string path;  // resolved; only where it does not exist
};
KeyFolder keyFolderOf(const std::string& folder);

// The key of the file `name` (no folder in it) in `folder`.
FileKey fileKeyIn(const KeyFolder& folder, const std::string& name);
// The key of the file at `path`.
FileKey fileKeyOf(const std::string& path);
// Whether something (through links) stands at `path`.
bool isExistingFile(const std::string& path);

// Makes `folder` and every folder above it that is missing. False, with the
// system's reason, when that fails or `folder` is not a folder.
bool makeFolders(const std::string& folder, std::string& reason);

// Whether a file can be created in `folder`: one is created under a name
// of its own and removed again. False, with the system's reason, when that
// fails.
bool canCreateFilesIn(const std::string& folder, std::string& reason);

#endif  // L9STATIC_PLATFORM_PATHS_H_
