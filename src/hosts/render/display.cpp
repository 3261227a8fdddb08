// Drawing the text page with the loaded font, or mode 13h through the DAC, into an RGB frame.
#include "hosts/render/display.h"

#include "platform/vga_palette.h"

namespace render {

namespace {

// Fills an RGB frame, three bytes a pixel and row after row, from the Pc's display memory.
// RenderDisplay asks the Pc for its mode and calls one of two painters, each of which sets the
// frame's size and every pixel. Text mode gives 720 by 400 from 2000 cells of 9 by 16; graphics
// mode gives 320 by 200 through the DAC. The options for cursor, blinking and pointer affect text
// mode only.
void DrawTextMode(const platform::Pc& pc, const RenderOptions& options, Frame& frame) {
  frame.width = 720;
  frame.height = 400;
  frame.rgb.assign(static_cast<std::size_t>(frame.width) * frame.height * 3, 0);
  const auto page = pc.TextPage();
  const auto& font = pc.Font();
  // Row and column count from 1, cells from 0: row 2, column 1 is cell 80.
  const int cursorCell = (pc.CursorRow() - 1) * 80 + (pc.CursorColumn() - 1);
  const std::uint16_t shape = pc.ReadCursorShape();
  // Shape 0x0607 gives start 12 and end 15, the bottom four lines of the 16-line cell.
  const int cursorStart = ((shape >> 8) & 0x1F) * 2;  // scan lines of an 8-line cell, doubled
  const int cursorEnd = (shape & 0x1F) * 2 + 1;
  const int pointerCell = (pc.MouseY() / 8) * 80 + pc.MouseX() / 8;

  for (int cell = 0; cell < 2000; ++cell) {
    const std::uint8_t ch = page[cell * 2];
    std::uint8_t attr = page[cell * 2 + 1];
    if (options.drawPointer && pc.MousePointerVisible() && cell == pointerCell) {
      // Swaps the two three-bit colours but keeps the blink and bright bits where they are: 0x1F
      // becomes 0x79.
      attr = static_cast<std::uint8_t>((attr & 0x88) | ((attr & 0x70) >> 4) | ((attr & 0x07) << 4));
    }
    std::uint8_t fore = attr & 0x0F;
    const std::uint8_t back = (attr >> 4) & 0x07;
    // Bit 7 means blinking and not a bright background. In the off phase the character takes the
    // background colour and so disappears.
    if ((attr & 0x80) && !options.blinkOn) fore = back;
    const platform::Rgb fg = platform::kTextColours[fore];
    const platform::Rgb bg = platform::kTextColours[back];
    const int x0 = (cell % 80) * 9;
    const int y0 = (cell / 80) * 16;
    const bool lineGraphics = ch >= 0xC0 && ch <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      const std::uint8_t bits = font[ch * 16 + y];
      bool cursorRow = false;
      if (options.cursorOn && pc.CursorVisible() && cell == cursorCell) {
        cursorRow = y >= cursorStart && y <= cursorEnd;
      }
      for (int x = 0; x < 9; ++x) {
        bool on;
        if (x < 8) {
          on = (bits >> (7 - x)) & 1;
        } else {
          // The font has eight columns. The ninth repeats the eighth for 0xC0 to 0xDF, so that
          // horizontal lines join across cells, and is background for other characters.
          on = lineGraphics && (bits & 1);
        }
        if (cursorRow) on = true;
        const platform::Rgb c = on ? fg : bg;
        std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y0 + y) * 720 + x0 + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    }
  }
}

void DrawGraphicsMode(const platform::Pc& pc, Frame& frame) {
  frame.width = 320;
  frame.height = 200;
  frame.rgb.resize(320 * 200 * 3);
  const auto pixels = pc.GraphicsMemory();
  const auto& dac = pc.Dac();
  for (int i = 0; i < 64000; ++i) {
    const std::uint8_t index = pixels[i];
    // Each DAC entry is three bytes, red, green and blue, so index 255 reads bytes 765 to 767.
    frame.rgb[i * 3 + 0] = platform::DacTo8Bit(dac[index * 3 + 0]);
    frame.rgb[i * 3 + 1] = platform::DacTo8Bit(dac[index * 3 + 1]);
    frame.rgb[i * 3 + 2] = platform::DacTo8Bit(dac[index * 3 + 2]);
  }
}

}  // namespace

Frame RenderDisplay(const platform::Pc& pc, const RenderOptions& options) {
  Frame frame;
  if (pc.IsGraphicsMode()) {
    DrawGraphicsMode(pc, frame);
  } else {
    DrawTextMode(pc, options, frame);
  }
  return frame;
}

}  // namespace render
