#ifndef L9STATIC_DRIVER_BATCH_RUN_H_
#define L9STATIC_DRIVER_BATCH_RUN_H_

class BatchConsole;
class Clock;
class FileSystem;
class Random;
struct BatchRequest;

// What a run from the command line uses of the outside world. Input files
// are read by the names the user gave; everything the run writes goes to
// `outputs`, the folder of the reports.
struct BatchPlatform {
  BatchConsole& console;
  FileSystem& inputs;
  FileSystem& outputs;
  Clock& clock;
  Random& random;
};

// Runs every experiment of the request in turn, each with the phases of the
// dialogue and the choices of the command line, and returns the highest of
// their exit statuses. One that stops or fails does not stop the others.
// Nothing asks, pauses or waits.
int runBatch(const BatchRequest& request, BatchPlatform& platform);

#endif  // L9STATIC_DRIVER_BATCH_RUN_H_
