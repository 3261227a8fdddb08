// The one renderer of what the display shows: VGA text mode at 720 x 400, mode 13h at 320 x 200.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pc.h"

namespace render {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3
  // Which blink phases the picture depends on: a blinking cell, the hardware cursor.
  bool usesBlink = false;
  bool usesCursor = false;
  // The text cells (0..1999) whose look turns with those phases, in page order.
  std::vector<int> phaseCells{};
};

// A text cell's size in the frame: 9 dots by 16 scan lines.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;

struct RenderOptions {
  bool blinkOn = true;       // blinking characters in their visible phase
  bool cursorOn = true;      // the hardware cursor in its visible phase
  bool drawPointer = false;  // the mouse driver's text pointer, while the driver shows it
};

// Screenshots and the headless png dump: blinking characters and the cursor in their visible
// phase, no mouse pointer. Both take this, so both give the same pixels for the same Pc.
inline constexpr RenderOptions kStillFrame{.blinkOn = true, .cursorOn = true, .drawPointer = false};

// Blink of bit 7 at the VGA rate: a 32-frame cycle, 16 ticks visible, 16 hidden.
constexpr bool BlinkVisibleAt(std::int64_t tick) { return (tick / 16) % 2 == 0; }
// The hardware cursor blinks twice as fast: 8 ticks on, 8 off.
constexpr bool CursorVisibleAt(std::int64_t tick) { return (tick / 8) % 2 == 0; }

// What a window shows at a tick: the blink phases of that tick, with the pointer.
constexpr RenderOptions LiveFrame(std::int64_t tick) {
  return {.blinkOn = BlinkVisibleAt(tick), .cursorOn = CursorVisibleAt(tick), .drawPointer = true};
}

// The scan lines (0..15 of the 16-line cell) the cursor shape covers, none when the shape
// shows nothing (start after end). The hide bit is the Pc's business (CursorVisible).
struct CursorLines {
  int first;
  int last;
};
std::optional<CursorLines> CursorLinesFor(std::uint16_t shape);

// The attribute under the driver's text pointer: the default screen mask FFFFh and cursor mask
// 7700h invert the colour bits and keep intensity and blink.
constexpr std::uint8_t PointerAttribute(std::uint8_t attr) {
  return static_cast<std::uint8_t>(attr ^ 0x77);
}

// Text mode: 9-dot cells from the loaded font, the ninth column repeating the eighth for
// C0h..DFh and blank otherwise; colours through the DAC on the colour adapter and as a
// monochrome display shows them in mode 7. Mode 13h: every pixel through the DAC.
Frame RenderDisplay(const platform::Pc& pc, const RenderOptions& options);

// Draws again only the phase cells of `frame`, a text frame of the same page (the Pc's display
// unchanged since), in the phases `options` gives: what a blink phase turning changes.
void RenderPhaseCells(const platform::Pc& pc, const RenderOptions& options, Frame& frame);

}  // namespace render
