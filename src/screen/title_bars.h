// The title bars on row 1 and the background of rows 2 to 25.
#pragma once

#include <cstdint>
#include <span>

#include "text/literal.h"

struct Program;

namespace screen {

// The name of the issue the program was made for.
inline constexpr auto kBuiltInIssueName = text::MakeCodePageText<"Vexmorandil XI.">();

// The issue's name as the bars, the background and the printout header show it.
std::span<const std::uint8_t> IssueName(const Program& program);

void DrawMainTitleBar(Program& program);
void DrawArticleTitleBar(Program& program, std::span<const std::uint8_t> title);
void DrawBackground(Program& program);

}  // namespace screen
