// Menu geometry and drawing, and the XOR highlight bar.
#pragma once

#include <cstdint>

struct Program;

namespace menu {

struct MenuWindow {
  std::int16_t RowCount = 0;
  std::int16_t LongestTitle = 0;
  std::int16_t Left = 0;  // the right border is column 81 - Left
  std::int16_t Top = 0;   // the top border is on row Top + 1
};

// The frame of a menu window from (left, topBorder) to (right, bottomBorder), its inside cleared
// to character 0 on attribute 0; frame characters in the colour the scheme gives their code,
// or in `attr` when it is not negative. Cells off the page are not written.
void DrawFrame(Program& program, int left, int topBorder, int right, int bottomBorder,
               int attr = -1);

void DrawMenu(Program& program, std::uint8_t menuNo, MenuWindow& window);
void ToggleHighlight(Program& program, std::uint8_t fromCol, std::uint8_t row, std::uint8_t toCol);

}  // namespace menu
