// The one renderer of what the display shows: VGA text mode at 720 x 400, mode 13h at 320 x 200.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc.h"

namespace render {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3
};

struct RenderOptions {
  bool blinkOn = true;        // blinking characters in their visible phase
  bool cursorOn = true;       // the hardware cursor's blink phase
  bool drawPointer = false;   // the mouse driver's text pointer, while the driver shows it
};

// Text mode: 9-dot cells from the loaded font, the ninth column repeating the eighth for
// C0h..DFh. Mode 13h: every pixel through the DAC.
Frame RenderDisplay(const platform::Pc& pc, const RenderOptions& options);

// Blink of bit 7 at the VGA rate: 16 ticks visible, 16 hidden.
constexpr bool BlinkVisibleAt(std::int64_t tick) { return (tick / 16) % 2 == 0; }

}  // namespace render
