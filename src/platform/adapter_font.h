// The display adapter's own 8 x 16 font (plain CP437), which every mode set restores.
#pragma once

#include <array>
#include <cstdint>

#include "platform/page_sizes.h"

namespace platform {
extern const std::array<std::uint8_t, kFontBytes> AdapterFont;
}  // namespace platform
