// The menu loop: keys and mouse until Enter or Esc, and the bookmark quick-open keys.
#pragma once

#include <cstdint>

struct Program;

namespace menu {

// Shows menu `menuNo` and returns key x 2000 + the table position of the highlighted row.
std::int32_t RunMenu(Program& program, std::uint8_t menuNo);

}  // namespace menu
