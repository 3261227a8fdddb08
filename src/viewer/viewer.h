// The article viewer's loop: scrolling, printing, the picture key and the bookmark keys.
#pragma once

#include <cstdint>
#include <span>

struct Program;

namespace viewer {

// The printing flag an article is opened with: "P" prints, or only rings the bell.
inline constexpr std::uint8_t kPrintingNotAllowed = 0;
inline constexpr std::uint8_t kPrintingAllowed = 1;

void ViewArticle(Program& program, std::uint8_t printable, std::uint8_t row, std::int16_t startLine,
                 std::span<const std::uint8_t> title, std::span<const std::uint8_t> pictureName);
void PrintArticle(Program& program, std::span<const std::uint8_t> title);

}  // namespace viewer
