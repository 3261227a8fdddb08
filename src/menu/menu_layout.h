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

void DrawMenu(Program& program, std::uint8_t menuNo, MenuWindow& window);
void ToggleHighlight(Program& program, std::uint8_t fromCol, std::uint8_t row, std::uint8_t toCol);

}  // namespace menu
