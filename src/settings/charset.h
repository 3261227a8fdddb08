// Setting text mode and loading one of the four built-in fonts.
#pragma once

#include <cstdint>

struct Program;

namespace settings {

void LoadCharset(Program& program, std::uint8_t n);

}  // namespace settings
