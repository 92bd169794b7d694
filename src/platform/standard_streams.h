#ifndef L9STATIC_PLATFORM_STANDARD_STREAMS_H_
#define L9STATIC_PLATFORM_STANDARD_STREAMS_H_

// What the consoles do alike with the standard streams.

// A standard stream (0, 1, 2) that is closed gets /dev/null, so that the
// first file the program opens does not take its number; true when it was
// closed. Windows gives a program without a stream a handle of nothing,
// which no file takes: there it does nothing.
bool openWhenClosed(int fd);

// Says once on standard error that the console output could not be
// written, with the system's reason for `error`.
void reportOutputFailure(int error);

#endif  // L9STATIC_PLATFORM_STANDARD_STREAMS_H_
