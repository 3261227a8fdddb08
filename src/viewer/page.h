// The article page (rows 2 to 24) and the viewer's status line (row 25).
#pragma once

#include <cstdint>

#include "platform/page_sizes.h"

struct Program;

namespace viewer {

// The article's lines fill rows 2 to 24; the status line is the last row.
inline constexpr int kFirstPageRow = 2;
inline constexpr int kLastPageRow = platform::kPageRows - 1;
inline constexpr int kPageLines = kLastPageRow - kFirstPageRow + 1;  // 23
inline constexpr int kStatusRow = platform::kPageRows;

// The highest top line: the one that puts the article's last line on the page's last row.
constexpr std::int32_t LastTopLine(std::int32_t lineCount) { return lineCount - (kPageLines - 1); }

// A span of columns of the status line, which the page draws and the mouse is tested against.
struct StatusZone {
  int from;
  int to;
  constexpr bool Holds(int column) const { return column >= from && column <= to; }
};
inline constexpr StatusZone kUpArrowZone{4, 9};       // scroll up while held
inline constexpr StatusZone kDownArrowZone{16, 21};   // scroll down while held
inline constexpr StatusZone kUpDoubleZone{28, 29};    // one line up a click
inline constexpr StatusZone kDownDoubleZone{34, 35};  // one line down a click
inline constexpr StatusZone kBackZone{40, 45};        // "Vissza"
inline constexpr StatusZone kPictureZone{50, 54};     // "«Kép»", when the article has a picture

void DrawStatusLine(Program& program, bool hasPicture);
void ShowPosition(Program& program, std::int16_t topLine);
void DrawPage(Program& program, std::int16_t topLine);

// The share of the article above the page, 0..100, as ShowPosition writes it.
std::int32_t PositionPercent(std::int16_t topLine, std::int16_t lineCount);

}  // namespace viewer
