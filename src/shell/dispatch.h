// The main dispatch loop: show the current menu, act on the chosen row, until the user leaves.
#pragma once

#include <cstdint>

struct Program;

namespace shell {

// Opens the article of table row `position` at `line` when the row is an article; rows of
// other kinds open nothing. Choosing a row opens it at line 1, a bookmark at its own line.
void OpenRowArticle(Program& program, int position, std::int32_t line);

void RedrawFrame(Program& program);    // title bar and background
void RestoreScreen(Program& program);  // text mode, font, pointer, hidden cursor, frame
void RunMainLoop(Program& program);

}  // namespace shell
