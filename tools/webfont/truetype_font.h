// A TrueType font of 256 bitmap glyphs: every lit pixel filled, 8 x 16 pixels to the em.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace webfont {

using FontBytes = std::vector<std::uint8_t>;

// The font's pixel grid: an em is 16 pixels, 12 above the baseline and 4 below, and every glyph
// advances 8 pixels. At a font size of 16 px one pixel of a glyph is one CSS pixel, and a line
// height of 1 puts the rows of two lines edge to edge.
inline constexpr int kUnitsPerPixel = 64;
inline constexpr int kUnitsPerEm = 16 * kUnitsPerPixel;
inline constexpr int kPixelsAboveBaseline = 12;

// `glyphs`: 256 glyphs of 16 bytes, row 0 the top, bit 7 the leftmost pixel. Glyph c is reached
// through the character `unicodeOf[c]`; a character that two codes share keeps the first code's
// glyph. `family` names the font (ASCII).
FontBytes BuildTrueType(const std::array<std::uint8_t, 4096>& glyphs,
                        const std::array<char32_t, 256>& unicodeOf, const std::string& family);

}  // namespace webfont
