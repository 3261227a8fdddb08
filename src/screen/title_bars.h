// The title bars on row 1 and the background of rows 2 to 25.
#pragma once

#include <cstdint>
#include <span>

struct Program;

namespace screen {

void DrawMainTitleBar(Program& program);
void DrawArticleTitleBar(Program& program, std::span<const std::uint8_t> title);
void DrawBackground(Program& program);

}  // namespace screen
