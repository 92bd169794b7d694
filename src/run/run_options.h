#ifndef L9STATIC_RUN_RUN_OPTIONS_H_
#define L9STATIC_RUN_RUN_OPTIONS_H_

#include <cstdint>
#include <string>

// S/N ratio types: 1 smaller-the-better, 2 larger-the-better,
// 3 nominal-the-best, 4 mean, 5 the fifth type (accepted, not on the menu).
using SnType = int16_t;

// The answers of the opening dialogue, one record per run.
struct RunOptions {
  bool seeMode = false;    // echo the input files
  int16_t plotMode = 0;    // 0: no plot, 2: the 640 x 200 plot
  std::string baseName;    // 0 to 7 characters, stem of the report files
  std::string parFileName;
  std::string datFileName;
  SnType snType = 1;
};

// The name of each S/N type in the report header, indexed by SnType; the
// blanks around the names belong to them.
inline const char* const kSnTypeNames[] = {
    "",
    " SMALLER-THE-BETTER ",
    " LARGER-THE-BETTER ",
    " NOMINAL-THE-BEST ",
    " MEAN (FOR ADJ FACTOR)",
    " CASE # 5 (NAME)",
};

// mm-dd-yy from the clock's mm-dd-yyyy.
inline std::string todayTextFrom(const std::string& dateText) {
  if (dateText.size() < 8) return dateText;
  return dateText.substr(0, 6) + dateText.substr(dateText.size() - 2);
}

#endif  // L9STATIC_RUN_RUN_OPTIONS_H_
