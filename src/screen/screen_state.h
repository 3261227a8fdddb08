// The text screen's program-wide values: which text memory is live, and whether a mouse is there.
#pragma once

#include <cstdint>

namespace screen {

struct ScreenState {
  std::uint8_t VideoKind = 0;     // 1: colour memory at B800h; any other value: B000h
  std::uint8_t MousePresent = 0;  // set by ResetMouse
};

}  // namespace screen
