// The main dispatch loop: show the current menu, act on the chosen row, until the user leaves.
#pragma once

struct Program;

namespace shell {

void RedrawFrame(Program& program);    // title bar and background
void RestoreScreen(Program& program);  // text mode, font, pointer, hidden cursor, frame
void RunMainLoop(Program& program);

}  // namespace shell
