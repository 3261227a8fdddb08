// The reader's four built-in 8 x 16 fonts, 4096 bytes each, generated from the glyph sources.
#pragma once

#include <array>
#include <cstdint>

namespace settings {
extern const std::array<std::uint8_t, 16384> FontTable;
}  // namespace settings
