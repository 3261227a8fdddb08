// The outline of an 8 x 16 bitmap glyph: closed rectilinear contours around its lit pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace webfont {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// A corner on the pixel grid: x to the right from the glyph's left edge, y upwards from its
// bottom edge, in pixels.
struct GridPoint {
  int x = 0;
  int y = 0;
  bool operator==(const GridPoint&) const = default;
};

using Contour = std::vector<GridPoint>;  // closed: the last corner joins the first

// Contours that run clockwise around lit areas and anticlockwise around holes, so that the
// non-zero rule fills exactly the lit pixels. Only corners are kept, no points along a straight
// edge. Row 0 of `rows` is the top row; bit 7 is the leftmost pixel.
std::vector<Contour> TraceGlyph(const std::array<std::uint8_t, kGlyphHeight>& rows);

}  // namespace webfont
