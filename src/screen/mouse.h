// A thin layer over the mouse driver: detection, pointer, buttons and the pointer's text cell.
#pragma once

#include <cstdint>

struct Program;

namespace screen {

void ResetMouse(Program& program);
void ShowMouse(Program& program);
void HideMouse(Program& program);
bool LeftButtonDown(Program& program);
bool RightButtonDown(Program& program);
// Waits (polling the driver) until the button is up: a click is over once it is let go.
void WaitForLeftRelease(Program& program);
void WaitForRightRelease(Program& program);
std::uint16_t MouseColumn(Program& program);
std::uint16_t MouseRow(Program& program);

}  // namespace screen
