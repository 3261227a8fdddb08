// Direct access to the live text page, the hardware cursor, and the mouse rule for screen writers.
#pragma once

#include <cstdint>

#include "platform/page_sizes.h"
#include "program.h"

namespace screen {

// The segment of the live text memory, by VideoKind.
std::uint16_t LiveSegment(const Program& program);

// Cell (column, row), both counted from 1.
constexpr std::uint16_t CellOffset(int column, int row) {
  return static_cast<std::uint16_t>(platform::CellOffset(column, row));
}

void PutChar(Program& program, int column, int row, std::uint8_t ch);
void PutAttr(Program& program, int column, int row, std::uint8_t attr);
void PutCell(Program& program, int column, int row, std::uint8_t ch, std::uint8_t attr);
std::uint8_t CharAt(const Program& program, int column, int row);
std::uint8_t AttrAt(const Program& program, int column, int row);

void HideTextCursor(Program& program);
void ShowTextCursor(Program& program);

// Every operation that writes the screen hides the mouse pointer first and shows it last.
class ScreenWrite {
 public:
  explicit ScreenWrite(Program& program);
  ~ScreenWrite();
  ScreenWrite(const ScreenWrite&) = delete;
  ScreenWrite& operator=(const ScreenWrite&) = delete;

 private:
  Program& program_;
};

}  // namespace screen
