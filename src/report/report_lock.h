#ifndef L9STATIC_REPORT_REPORT_LOCK_H_
#define L9STATIC_REPORT_REPORT_LOCK_H_

#include <memory>
#include <string>

class Console;
class FileLock;
class FileSystem;

// The lock file of a base name: "." + baseName + ".lock" in `folder`
// (empty: the current directory).
std::string reportLockName(const std::string& folder,
                           const std::string& baseName);

// Takes the lock on the reports of `baseName` in `folder`, so that two runs
// never write the same report files at once. Another run holding it ends
// this run (exit 2) before anything is written, and so does anything but a
// regular file under the lock file's name. A lock that cannot be taken
// for another reason (a file system without locks) is one line on the
// error stream, and the run goes on without it (nullptr).
std::unique_ptr<FileLock> lockReports(FileSystem& files,
                                      const std::string& folder,
                                      const std::string& baseName,
                                      Console& console);

#endif  // L9STATIC_REPORT_REPORT_LOCK_H_
