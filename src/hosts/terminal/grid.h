// What the terminal shows: a grid of character cells with their colours, compared frame to frame.
#pragma once

#include <cstdint>
#include <vector>

namespace terminal {

// A cell colour: the terminal's default, one of the 16 DOS text colours, or an RGB value.
using Colour = std::uint32_t;
inline constexpr Colour kDefaultColour = 0xFF000000;
inline constexpr Colour kDosColourTag = 0x01000000;
constexpr Colour DosColour(int index) { return kDosColourTag | static_cast<Colour>(index & 15); }
constexpr Colour RgbColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (static_cast<Colour>(r) << 16) | (static_cast<Colour>(g) << 8) | b;
}
constexpr bool IsDefault(Colour c) { return c == kDefaultColour; }
constexpr bool IsDos(Colour c) { return (c & 0xFF000000) == kDosColourTag; }

inline constexpr std::uint8_t kStyleBlink = 0x01;
// A cell whose contents on the terminal are not known (after a resize, or lines scrolled in):
// it never equals a cell that is to be shown, so it is always drawn.
inline constexpr std::uint8_t kStyleUnknown = 0x80;

struct Cell {
  char32_t ch = U' ';
  Colour fg = kDefaultColour;
  Colour bg = kDefaultColour;
  std::uint8_t style = 0;
  bool operator==(const Cell&) const = default;
};

struct Grid {
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;

  Grid() = default;
  Grid(int w, int h, Cell fill = {})
      : width(w), height(h), cells(static_cast<std::size_t>(w) * h, fill) {}
  Cell& At(int x, int y) { return cells[static_cast<std::size_t>(y) * width + x]; }
  const Cell& At(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
  bool RowEquals(int y, const Grid& other, int otherY) const {
    for (int x = 0; x < width; ++x) {
      if (!(At(x, y) == other.At(x, otherY))) return false;
    }
    return true;
  }
};

}  // namespace terminal
