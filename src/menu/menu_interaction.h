// The menu loop: keys and mouse until Enter or Esc, and the bookmark quick-open keys.
#pragma once

#include <cstdint>

struct Program;

namespace menu {

// Opens the article of a table row at a line, when the row is one (the shell's rule).
using RowOpener = void (*)(Program& program, int position, std::int32_t line);

// Shows menu `menuNo` and returns key x 2000 + the table position of the highlighted row. A
// bookmark key hands its row and line to `openRow`, then carries on in that row's menu.
std::int32_t RunMenu(Program& program, std::uint8_t menuNo, RowOpener openRow);

}  // namespace menu
