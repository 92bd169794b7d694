#ifndef L9STATIC_DRIVER_RUN_PROGRAM_H_
#define L9STATIC_DRIVER_RUN_PROGRAM_H_

struct Platform;

// Runs the whole program, from the banner to the closing screen or a stop,
// and returns the exit status (kExitDone, kExitStopped, kExitFailed).
int runProgram(Platform& platform);

#endif  // L9STATIC_DRIVER_RUN_PROGRAM_H_
