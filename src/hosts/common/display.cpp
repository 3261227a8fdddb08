// Drawing the text page with the loaded font, or mode 13h through the DAC, into an RGB frame.
#include "hosts/common/display.h"

#include <algorithm>
#include <array>

#include "platform/page_sizes.h"
#include "platform/vga_palette.h"
#include "platform/video_modes.h"

namespace render {

namespace {

using platform::Rgb;

// Mode 7 puts its underline on this scan line of the 16-line cell.
constexpr int kUnderlineLine = 13;

Rgb DacColour(const platform::Pc& pc, std::uint8_t index) {
  const auto& dac = pc.Dac();
  return {platform::DacTo8Bit(dac[index * 3 + 0]), platform::DacTo8Bit(dac[index * 3 + 1]),
          platform::DacTo8Bit(dac[index * 3 + 2])};
}

// How one cell's attribute shows: its two colours and whether an underline is drawn.
struct CellLook {
  Rgb fore;
  Rgb back;
  bool underline = false;
};

// The colour adapter: 16 foreground and 8 background colours, bit 7 blinks.
CellLook ColourLook(const std::array<Rgb, 16>& colours, std::uint8_t attr) {
  return {colours[attr & 0x0F], colours[(attr >> 4) & 0x07], false};
}

// A monochrome display: normal and bright on black, x111 0000 reversed, xxxx x001 underlined,
// and attributes with neither a foreground nor a background colour show nothing.
CellLook MonoLook(std::uint8_t attr) {
  const Rgb black = platform::kTextColours[0];
  const Rgb normal = platform::kTextColours[7];
  const Rgb bright = platform::kTextColours[15];
  const std::uint8_t colours = attr & 0x77;
  if (colours == 0x00) return {black, black, false};
  if (colours == 0x70) return {black, normal, false};
  return {(attr & 0x08) ? bright : normal, black, (attr & 0x07) == 0x01};
}

void Put(Frame& frame, int x, int y, Rgb c) {
  std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * frame.width + x) * 3];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

// What every cell of the text page needs, gathered once per frame.
struct TextContext {
  const platform::Pc& pc;
  const RenderOptions& options;
  bool mono = false;
  std::array<Rgb, 16> colours{};
  int cursorCell = -1;
  std::optional<CursorLines> cursorLines{};
  int pointerCell = -1;
};

TextContext MakeTextContext(const platform::Pc& pc, const RenderOptions& options) {
  TextContext context{.pc = pc, .options = options};
  context.mono = pc.VideoMode() == platform::kMonoTextMode;
  // The Pc's DAC holds the sixteen text colours in its first entries in every mode.
  for (std::size_t c = 0; c < context.colours.size(); ++c) {
    context.colours[c] = DacColour(pc, static_cast<std::uint8_t>(c));
  }
  context.cursorLines = CursorLinesFor(pc.ReadCursorShape());
  if (pc.CursorVisible() && context.cursorLines) {
    context.cursorCell = (pc.CursorRow() - 1) * 80 + (pc.CursorColumn() - 1);
  }
  if (options.drawPointer && pc.MousePointerShown()) {
    context.pointerCell = platform::MouseCell(pc.MouseX(), pc.MouseY());
  }
  return context;
}

// Draws one cell; whether its look depends on a blink phase (a blinking character, the cursor).
bool DrawCell(const TextContext& context, int cell, Frame& frame) {
  const auto page = context.pc.TextPage();
  const auto& font = context.pc.Font();
  const std::uint8_t ch = page[cell * 2];
  std::uint8_t attr = page[cell * 2 + 1];
  if (cell == context.pointerCell) attr = PointerAttribute(attr);
  const CellLook look = context.mono ? MonoLook(attr) : ColourLook(context.colours, attr);
  const bool blinking = (attr & 0x80) != 0;
  const bool foreShown = !blinking || context.options.blinkOn;
  const bool hasCursor = cell == context.cursorCell;
  frame.usesBlink = frame.usesBlink || blinking;
  frame.usesCursor = frame.usesCursor || hasCursor;
  const bool lineGraphics = ch >= 0xC0 && ch <= 0xDF;
  const int x0 = (cell % 80) * kCellWidth;
  const int y0 = (cell / 80) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    auto bits = static_cast<std::uint16_t>(font[ch * 16 + y] << 1);
    if (lineGraphics) bits |= (bits >> 1) & 1;  // the ninth dot repeats the eighth
    if (look.underline && y == kUnderlineLine) bits = 0x1FF;
    if (!foreShown) bits = 0;
    // The cursor is drawn in the cell's foreground colour, whatever the character's blink.
    if (hasCursor && context.options.cursorOn && y >= context.cursorLines->first &&
        y <= context.cursorLines->last) {
      bits = 0x1FF;
    }
    for (int x = 0; x < kCellWidth; ++x) {
      Put(frame, x0 + x, y0 + y, (bits >> (8 - x)) & 1 ? look.fore : look.back);
    }
  }
  return blinking || hasCursor;
}

void DrawTextMode(const platform::Pc& pc, const RenderOptions& options, Frame& frame) {
  frame.width = 720;
  frame.height = 400;
  frame.rgb.assign(static_cast<std::size_t>(frame.width) * frame.height * 3, 0);
  frame.usesBlink = false;
  frame.usesCursor = false;
  frame.phaseCells.clear();
  const TextContext context = MakeTextContext(pc, options);
  for (int cell = 0; cell < 2000; ++cell) {
    if (DrawCell(context, cell, frame)) frame.phaseCells.push_back(cell);
  }
}

void DrawGraphicsMode(const platform::Pc& pc, Frame& frame) {
  frame.width = 320;
  frame.height = 200;
  frame.rgb.resize(320 * 200 * 3);
  frame.usesBlink = false;
  frame.usesCursor = false;
  frame.phaseCells.clear();
  const auto pixels = pc.GraphicsMemory();
  std::array<Rgb, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = DacColour(pc, static_cast<std::uint8_t>(i));
  }
  for (int i = 0; i < platform::kGraphicsBytes; ++i) {
    const Rgb c = colours[pixels[i]];
    frame.rgb[i * 3 + 0] = c.r;
    frame.rgb[i * 3 + 1] = c.g;
    frame.rgb[i * 3 + 2] = c.b;
  }
}

}  // namespace

// A shape given for the 8-line cell of the older adapters (both lines below 8) is stretched
// to the 16-line cell the way the BIOS's cursor emulation does, so the 0607h underline that
// a mode set leaves covers lines 13 and 14; other shapes are taken as 16-line values.
std::optional<CursorLines> CursorLinesFor(std::uint16_t shape) {
  int first = (shape >> 8) & 0x1F;
  int last = shape & 0x1F;
  if (first > last) return std::nullopt;
  if (last < 8) {
    first = first == 0 ? 0 : first * 2 + 1;
    last = std::max(last * 2, first);
  }
  if (first > 15) return std::nullopt;
  return CursorLines{first, std::min(last, 15)};
}

void RenderPhaseCells(const platform::Pc& pc, const RenderOptions& options, Frame& frame) {
  if (pc.IsGraphicsMode() || frame.width != 720) return;
  const TextContext context = MakeTextContext(pc, options);
  for (const int cell : frame.phaseCells) DrawCell(context, cell, frame);
}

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
