/*
 * Ends a run by throwing a RunStopped, filled by position in field order, for the caller to catch.
 */
#include "run/run_stopped.h"

void stopRun(std::vector<std::string> lines) {
  throw RunStopped{kExitStopped, std::move(lines), "", {}};
}

void stopRunAfterShowing(std::vector<std::string> shownLines) {
  // Lines stays empty, since the catcher would print it a second time.
  throw RunStopped{kExitStopped, {}, "", std::move(shownLines)};
}

void failRun(std::string consoleLine, std::string detail) {
  throw RunStopped{kExitFailed, {std::move(consoleLine)}, std::move(detail),
                   {}};
}

void endRunBySignal(const std::string& name, int exitStatus) {
  throw RunStopped{exitStatus, {}, "l9static: ended by " + name, {}, name};
}
