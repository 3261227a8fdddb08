// The article page (rows 2 to 24) and the viewer's status line (row 25).
#pragma once

#include <cstdint>

struct Program;

namespace viewer {

void DrawStatusLine(Program& program, bool hasPicture);
void ShowPosition(Program& program, std::int16_t topLine);
void DrawPage(Program& program, std::int16_t topLine);

// The share of the article above the page, 0..100, as ShowPosition writes it.
std::int32_t PositionPercent(std::int16_t topLine, std::int16_t lineCount);

}  // namespace viewer
