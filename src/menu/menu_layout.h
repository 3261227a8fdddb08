// Menu geometry and drawing.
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

}  // namespace menu
