// The BIOS video modes the emulated adapters know.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint8_t kColourTextMode = 3;   // 80 x 25 text in 16 colours
inline constexpr std::uint8_t kMonoTextMode = 7;     // 80 x 25 text, the mono adapter's only mode
inline constexpr std::uint8_t kGraphicsMode = 0x13;  // 320 x 200 in 256 colours

}  // namespace platform
