#include "plot/cell_glyphs.h"

namespace {

// Braille dot bits by (row, column): dots 1, 2, 3 and 7 run down the left,
// dots 4, 5, 6 and 8 down the right.
constexpr unsigned kBrailleBit[4][2] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

bool dotOn(uint8_t dots, int row, int column) {
  return (dots >> (2 * row + column)) & 1u;
}

// The rows (bit r for row r) in which a dot column has dots.
unsigned columnRows(uint8_t dots, int column) {
  unsigned rows = 0;
  for (int row = 0; row < 4; ++row)
    if (dotOn(dots, row, column)) rows |= 1u << row;
  return rows;
}

int bitCount(unsigned bits) {
  int count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

int rowSum(unsigned rows) {
  int sum = 0;
  for (int row = 0; row < 4; ++row)
    if ((rows >> row) & 1u) sum += row;
  return sum;
}

bool contiguous(unsigned rows) {
  while ((rows & 1u) == 0) rows >>= 1;
  return (rows & (rows + 1)) == 0;
}

std::string brailleGlyph(uint8_t dots) {
  unsigned code = 0;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 2; ++column)
      if (dotOn(dots, row, column)) code |= kBrailleBit[row][column];
  unsigned point = 0x2800 + code;
  std::string glyph;
  glyph += static_cast<char>(0xE0 | (point >> 12));
  glyph += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  glyph += static_cast<char>(0x80 | (point & 0x3F));
  return glyph;
}

// The plot draws dots, level lines, slopes and error bars; the stand-in
// tells these apart by where the dots of the cell lie.
char asciiGlyph(uint8_t dots) {
  unsigned left = columnRows(dots, 0);
  unsigned right = columnRows(dots, 1);
  unsigned rows = left | right;
  // One dot: a point, high or low in the cell.
  if (bitCount(dots) == 1) return (rows & 0x3u) != 0 ? '\'' : '.';
  // One dot column: an upright stroke.
  if (left == 0 || right == 0) return contiguous(rows) ? '|' : ':';
  // The same rows on both sides: a level stroke.
  if (left == right) {
    if (bitCount(rows) == 1) return rows == 0x8u ? '_' : '-';
    return bitCount(rows) == 2 ? '=' : '#';
  }
  // An upright stroke with a bit of line beside it: a cap or a crossing.
  bool leftUpright = bitCount(left) >= 3 && (right & ~left) == 0;
  bool rightUpright = bitCount(right) >= 3 && (left & ~right) == 0;
  if (leftUpright || rightUpright) return '+';
  // A slope: y grows downwards, so a left side lower than the right rises.
  int leftWeight = rowSum(left) * bitCount(right);
  int rightWeight = rowSum(right) * bitCount(left);
  if (leftWeight > rightWeight) return '/';
  if (leftWeight < rightWeight) return '\\';
  return '+';
}

}  // namespace

std::string cellGlyph(uint8_t dots, CellGlyphs glyphs) {
  if (dots == 0) return " ";
  if (glyphs == CellGlyphs::kBraille) return brailleGlyph(dots);
  return std::string(1, asciiGlyph(dots));
}
