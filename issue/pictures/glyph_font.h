// Reads the reader's 8 x 16 fonts from their glyph text files (font1.txt .. font4.txt).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace picgen {

// 256 glyphs of 16 rows; byte 16c + r is row r of glyph c, bit 7 the leftmost pixel.
using GlyphFont = std::array<std::uint8_t, 4096>;

class GlyphFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the text form: for each code 00..FF in order a line "glyph XX" (an optional comment may
// follow after a space), then 16 lines of 8 characters '#' or '.'. Blank lines and lines starting
// with ';' between glyphs are skipped. Throws GlyphFontError naming the line on any fault.
GlyphFont ParseGlyphFont(std::string_view text);

// Reads and parses a file; throws GlyphFontError when it cannot be read or parsed.
GlyphFont LoadGlyphFont(const std::string& path);

}  // namespace picgen
