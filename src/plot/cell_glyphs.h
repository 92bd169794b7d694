#ifndef L9STATIC_PLOT_CELL_GLYPHS_H_
#define L9STATIC_PLOT_CELL_GLYPHS_H_

#include <cstdint>
#include <string>

// How the pixels of one 8 x 8 text cell are shown as one character. A cell
// has 2 x 4 dots, each standing for 4 x 2 pixels; a dot is on when any of
// its pixels is. Dot (row r from the top, column c from the left) is bit
// 2r + c of the dot mask.
enum class CellGlyphs {
  kBraille,  // the Unicode braille character with the same dots
  kAscii,    // a character of the ASCII set that looks most like them
};

// The character (UTF-8) for a dot mask; a blank for no dots.
std::string cellGlyph(uint8_t dots, CellGlyphs glyphs);

#endif  // L9STATIC_PLOT_CELL_GLYPHS_H_
