#ifndef L9STATIC_TESTS_SUPPORT_SPREADSHEET_FILES_H_
#define L9STATIC_TESTS_SUPPORT_SPREADSHEET_FILES_H_

#include <string>
#include <vector>

// The die-casting example (examples/SPLD4.PAR and SPLD4.DAT) as a
// spreadsheet saves it, with the runs in the order 9, 1, 8, 2, 7, 3, 6, 4,
// 5: row 5 is the header, rows 6 to 14 hold the runs.
inline const std::vector<std::string> kSpld4SheetLines = {
    "Characteristic,POROSITY",
    "Units,PERCENT",
    "Ideal value,0",
    "",
    "Run,A MELT TEMPE,B INJECTION,C DIE TEMPER,D ALLOY,1,2,3,4",
    "9,700 C,4 M/S,220 C,A380,2.21,2.24,2.32,2.28",
    "1,660 C,2 M/S,180 C,A380,2.09,2.17,2.09,2.08",
    "8,700 C,3 M/S,180 C,A380,2.41,2.48,2.27,2.25",
    "2,660 C,3 M/S,220 C,ADC12,1.42,1.47,1.57,1.52",
    "7,700 C,2 M/S,260 C,ADC12,1.30,1.31,1.24,1.40",
    "3,660 C,4 M/S,260 C,A380,3.03,2.91,2.93,2.90",
    "6,680 C,4 M/S,180 C,ADC12,2.37,2.33,2.39,2.26",
    "4,680 C,2 M/S,220 C,A380,1.03,1.17,1.15,1.15",
    "5,680 C,3 M/S,260 C,A380,1.45,1.44,1.51,1.54",
};

// The lines joined, each ended with `lineEnd`.
inline std::string sheetText(const std::vector<std::string>& lines,
                             const std::string& lineEnd = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

// The same table with semicolons and decimal commas, as a spreadsheet in a
// decimal-comma locale saves it.
inline std::vector<std::string> semicolonSheet(
    std::vector<std::string> lines) {
  for (std::string& line : lines)
    for (char& c : line) c = c == ',' ? ';' : c == '.' ? ',' : c;
  return lines;
}

#endif  // L9STATIC_TESTS_SUPPORT_SPREADSHEET_FILES_H_
