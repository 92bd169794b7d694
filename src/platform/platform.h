#ifndef L9STATIC_PLATFORM_PLATFORM_H_
#define L9STATIC_PLATFORM_PLATFORM_H_

class Clock;
class Console;
class FileSystem;
class Random;

// Everything of the outside world that a run uses. main() builds the real
// one; tests pass a scripted console, a fixed clock and their own files.
struct Platform {
  Console& console;
  FileSystem& files;
  Clock& clock;
  Random& random;
};

#endif  // L9STATIC_PLATFORM_PLATFORM_H_
