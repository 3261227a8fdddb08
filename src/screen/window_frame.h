// The frame of a menu window, shared by the menus and the windows drawn over a screen.
#pragma once

struct Program;

namespace screen {

// The frame from (left, topBorder) to (right, bottomBorder), its inside cleared to character 0
// on attribute 0; the top and left edges single lines, the right and bottom edges double. Frame
// characters have the colour the scheme gives their code, or `attr` when it is not negative.
// Cells off the page are not written.
void DrawFrame(Program& program, int left, int topBorder, int right, int bottomBorder,
               int attr = -1);

}  // namespace screen
