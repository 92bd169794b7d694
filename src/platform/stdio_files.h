#ifndef L9STATIC_PLATFORM_STDIO_FILES_H_
#define L9STATIC_PLATFORM_STDIO_FILES_H_

#include <cstdio>
#include <memory>
#include <string>

#include "platform/file_system.h"

// The parts of the disk file system that are the same on every system:
// files open through the C library, and the names a system call would cut.

// The input file on an open stream, which it closes at the end.
std::unique_ptr<InputFile> stdioInputFile(std::FILE* file);
// The output file on an open stream, which it closes at the end or on
// close().
std::unique_ptr<OutputFile> stdioOutputFile(std::FILE* file);

// The system takes a name up to its first NUL byte, which would be another
// file than the one named.
bool cutBySystem(const std::string& name);

#endif  // L9STATIC_PLATFORM_STDIO_FILES_H_
