/*
 * Guards the reports of one base name with a lock file. lockReports tries the lock and sorts a
 * failure by its cause: two causes end the run through failRun, the others leave a message and a
 * null result. A lock that was taken passes to the caller.
 */
#include "report/report_lock.h"

#include "outputs/output_files.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "run/run_stopped.h"

std::string reportLockName(const std::string& folder,
                           const std::string& baseName) {
  const std::string name = reportLockFileName(baseName);
  if (folder.empty()) return name;
  // The folders "out" and "out/" both give "out/" before the file's name.
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::unique_ptr<FileLock> lockReports(FileSystem& files,
                                      const std::string& folder,
                                      const std::string& baseName,
                                      Console& console) {
  const std::string name = reportLockName(folder, baseName);
  LockAttempt attempt = files.tryLock(name);
  // The move is needed: a member of a local is not moved on return by itself, and a unique_ptr
  // cannot be copied.
  if (attempt.lock) return std::move(attempt.lock);
  if (attempt.heldElsewhere)
    failRun(" ANOTHER RUN IS WRITING THE REPORTS OF " + baseName +
                " IN THIS FOLDER",
            "l9static: " + name + " is locked by another run");
  // Whatever stands under the name was put there by hand or by another
  // program: the run neither uses it nor goes on without the lock.
  if (attempt.notAFile)
    failRun(" THE LOCK FILE " + name + " IS NOT A REGULAR FILE",
            "l9static: cannot lock " + name + ": " + attempt.reason +
                ", not a regular file; remove it");
  console.writeError("l9static: cannot lock " + name + ": " + attempt.reason +
                     "; the reports are written without the lock");
  return nullptr;
}
