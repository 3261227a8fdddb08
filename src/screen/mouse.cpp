// The mouse driver's four functions, each one fresh call of interrupt 33h.
#include "screen/mouse.h"

#include "program.h"

namespace screen {

namespace {
// Puts a function number in AX, raises the mouse interrupt and hands back the registers the
// callers pick from. Only the presence flag is stored, so button and position queries each see
// their own moment.
platform::Registers CallDriver(Program& program, std::uint16_t function) {
  platform::Registers regs;
  regs.ax = function;
  program.pc.MouseInterrupt(regs);
  return regs;
}
}  // namespace

void ResetMouse(Program& program) {
  program.screen.MousePresent = CallDriver(program, 0).ax != 0 ? 1 : 0;
}

void ShowMouse(Program& program) { CallDriver(program, 1); }
void HideMouse(Program& program) { CallDriver(program, 2); }

bool LeftButtonDown(Program& program) { return (CallDriver(program, 3).bx & 1) != 0; }
bool RightButtonDown(Program& program) { return (CallDriver(program, 3).bx & 2) != 0; }

void WaitForLeftRelease(Program& program) {
  while (LeftButtonDown(program)) {
  }
}

void WaitForRightRelease(Program& program) {
  while (RightButtonDown(program)) {
  }
}

std::uint16_t MouseColumn(Program& program) {
  // Positions come in units of eight to a cell, from 0: cx 0 to 7 is column 1, 632 is column 80.
  return static_cast<std::uint16_t>((CallDriver(program, 3).cx >> 3) + 1);
}

std::uint16_t MouseRow(Program& program) {
  return static_cast<std::uint16_t>((CallDriver(program, 3).dx >> 3) + 1);
}

}  // namespace screen
