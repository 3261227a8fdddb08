// Colours on the terminal: how many it has, and the SGR parameters for DOS and RGB colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/terminal/grid.h"
#include "platform/vga_palette.h"

namespace terminal {

enum class ColourDepth : std::uint8_t { Mono, Ansi8, Ansi16, Xterm256, TrueColour };

// COLORTERM=truecolor/24bit or terminfo's RGB flag give true colour; otherwise terminfo's
// colour count decides.
ColourDepth DetectColourDepth(std::string_view colorterm, int terminfoColours, bool terminfoRgb);

// The ANSI colour number (0..7) with the same name as a DOS colour (0..7): DOS blue is ANSI
// blue, DOS brown ANSI yellow.
constexpr int DosToAnsi(int dos) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[dos & 7];
}

// The nearest entry of the xterm 256-colour palette's fixed part (the 6x6x6 cube and the grey
// ramp, 16..255; 0..15 are left out because terminals let users theme them).
int Nearest256(platform::Rgb rgb);
// The nearest of the 16 DOS text colours.
int NearestDos(platform::Rgb rgb);

// A cell's colours as the terminal is told them. fg/bg are -1 for the terminal's default, else
// an RGB value (true colour), a palette index (256) or an ANSI number 0..15 (16 and 8 colours).
struct Pen {
  std::int32_t fg = -1;
  std::int32_t bg = -1;
  bool blink = false;
  bool bold = false;     // bright foregrounds on an 8-colour or monochrome terminal
  bool reverse = false;  // a non-black background on a monochrome terminal
  bool operator==(const Pen&) const = default;
};

Pen ResolvePen(const Cell& cell, ColourDepth depth);

// Appends the SGR sequence that changes the terminal's pen from `from` to `to`; with no `from`
// (the terminal's pen unknown) the sequence starts from a reset. Nothing when they are equal.
void AppendSgr(std::string& out, const Pen* from, const Pen& to, ColourDepth depth);

}  // namespace terminal
