// The live text page, cell by cell, and the hardware cursor's hide bit.
#include "screen/text_page.h"

#include "screen/mouse.h"

namespace screen {

std::uint16_t LiveSegment(const Program& program) {
  return program.screen.VideoKind == kColourMemory ? platform::kColourTextSegment
                                                   : platform::kMonoTextSegment;
}

void PutChar(Program& program, int column, int row, std::uint8_t ch) {
  program.pc.Poke(LiveSegment(program), CellOffset(column, row), ch);
}

void PutAttr(Program& program, int column, int row, std::uint8_t attr) {
  program.pc.Poke(LiveSegment(program), CellOffset(column, row) + 1, attr);
}

void PutCell(Program& program, int column, int row, std::uint8_t ch, std::uint8_t attr) {
  PutChar(program, column, row, ch);
  PutAttr(program, column, row, attr);
}

std::uint8_t CharAt(const Program& program, int column, int row) {
  return program.pc.Peek(LiveSegment(program), CellOffset(column, row));
}

std::uint8_t AttrAt(const Program& program, int column, int row) {
  return program.pc.Peek(LiveSegment(program), CellOffset(column, row) + 1);
}

// The cursor's scan lines stay as they are; only the hide bit of the start line changes.
void HideTextCursor(Program& program) {
  const std::uint16_t cx = program.pc.ReadCursorShape();
  program.pc.SetCursorShape(static_cast<std::uint16_t>(cx | 0x2000));
}

void ShowTextCursor(Program& program) {
  const std::uint16_t cx = program.pc.ReadCursorShape();
  program.pc.SetCursorShape(static_cast<std::uint16_t>(cx & 0x1FFF));
}

ScreenWrite::ScreenWrite(Program& program) : program_(program) {
  if (program_.screen.MousePresent) HideMouse(program_);
}

ScreenWrite::~ScreenWrite() {
  if (program_.screen.MousePresent) ShowMouse(program_);
}

}  // namespace screen
