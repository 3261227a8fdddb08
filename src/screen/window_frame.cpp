// The frame of a menu window: single top and left edges, double right and bottom edges.
#include "screen/window_frame.h"

#include <cstdint>

#include "program.h"
#include "screen/highlight.h"
#include "screen/text_page.h"

namespace screen {

namespace {

constexpr std::uint8_t kTopLeft = 218, kTop = 196, kTopRight = 183;
constexpr std::uint8_t kLeft = 179, kRight = 186;
constexpr std::uint8_t kBottomLeft = 212, kBottom = 205, kBottomRight = 188;

void PutClipped(Program& program, int column, int row, std::uint8_t ch, std::uint8_t attr) {
  if (OnPage(column, row)) PutCell(program, column, row, ch, attr);
}

// Frame characters are drawn in the colour the scheme gives their own code, or in one given.
void PutFrame(Program& program, int column, int row, std::uint8_t ch, int attr) {
  PutClipped(program, column, row, ch,
             attr >= 0 ? static_cast<std::uint8_t>(attr) : program.settings.Scheme.CharColours[ch]);
}

}  // namespace

void DrawFrame(Program& program, int left, int topBorder, int right, int bottomBorder, int attr) {
  ScreenWrite guard(program);
  PutFrame(program, left, topBorder, kTopLeft, attr);
  for (int c = left + 1; c < right; ++c) PutFrame(program, c, topBorder, kTop, attr);
  PutFrame(program, right, topBorder, kTopRight, attr);
  for (int r = topBorder + 1; r < bottomBorder; ++r) {
    PutFrame(program, left, r, kLeft, attr);
    for (int c = left + 1; c < right; ++c) PutClipped(program, c, r, 0, 0);
    PutFrame(program, right, r, kRight, attr);
  }
  PutFrame(program, left, bottomBorder, kBottomLeft, attr);
  for (int c = left + 1; c < right; ++c) PutFrame(program, c, bottomBorder, kBottom, attr);
  PutFrame(program, right, bottomBorder, kBottomRight, attr);
}

}  // namespace screen
