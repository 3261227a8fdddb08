// The text screen's program-wide values: which text memory is live, and whether a mouse is there.
#pragma once

#include <cstdint>

namespace screen {

// VideoKind: which text memory answered the start-up test write.
inline constexpr std::uint8_t kColourMemory = 1;  // B800h
inline constexpr std::uint8_t kMonoMemory = 2;    // B000h

struct ScreenState {
  std::uint8_t VideoKind = 0;     // 1: colour memory at B800h; any other value: B000h
  std::uint8_t MousePresent = 0;  // set by ResetMouse
};

}  // namespace screen
