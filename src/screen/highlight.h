// The XOR highlight bar that the menus and the colour editor move over the live text page.
#pragma once

#include <cstdint>

struct Program;

namespace screen {

// Whether a cell (column, row), both counted from 1, lies on the 80 x 25 page.
bool OnPage(int column, int row);

// Flips the background of cells fromCol..toCol of `row` by the highlight colour, so the same
// call shows the bar and takes it away; cells off the page are left alone.
void ToggleHighlight(Program& program, std::uint8_t fromCol, std::uint8_t row, std::uint8_t toCol);

}  // namespace screen
