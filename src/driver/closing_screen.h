#ifndef L9STATIC_DRIVER_CLOSING_SCREEN_H_
#define L9STATIC_DRIVER_CLOSING_SCREEN_H_

#include <string>

class ConsoleChannel;

// The list of report files (7 listed, 8 left out), the support lines, and a
// wait for a key.
void showClosingScreen(ConsoleChannel& screen, const std::string& baseName);

#endif  // L9STATIC_DRIVER_CLOSING_SCREEN_H_
