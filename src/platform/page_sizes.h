// The sizes of the video memories: the 80 x 25 text page and the 320 x 200 graphics screen.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kPageColumns = 80;
inline constexpr int kPageRows = 25;
inline constexpr int kPageCells = kPageColumns * kPageRows;
inline constexpr int kCellBytes = 2;  // the character, then its attribute
inline constexpr int kPageRowBytes = kPageColumns * kCellBytes;
inline constexpr int kTextPageBytes = kPageCells * kCellBytes;  // 4000
static_assert(kTextPageBytes == 4000);

// The byte offset of cell (column, row), both counted from 1.
constexpr int CellOffset(int column, int row) {
  return (row - 1) * kPageRowBytes + (column - 1) * kCellBytes;
}

inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kGraphicsBytes = kGraphicsWidth * kGraphicsHeight;  // 64000
inline constexpr int kDacBytes = 768;                                    // 256 x red, green, blue

// The adapter's font: 256 glyphs of 16 rows, a byte a row.
inline constexpr int kGlyphRows = 16;
inline constexpr int kFontGlyphs = 256;
inline constexpr int kFontBytes = kFontGlyphs * kGlyphRows;  // 4096

}  // namespace platform
