// Reads the reader's 8 x 16 fonts from their glyph text files (font1.txt .. font4.txt).
#include "glyph_font.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace picgen {
namespace {

// Parses a font text into 4096 bytes, one per glyph row. ParseGlyphFont cuts the text into lines,
// then walks them with a single index that only moves forward, so glyphs must come in code order.
// Any fault leaves through Fail as an exception carrying the line number, and LoadGlyphFont
// rethrows it with the path in front.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void Fail(std::size_t lineNo, const std::string& what) {
  throw GlyphFontError("line " + std::to_string(lineNo) + ": " + what);
}

}  // namespace

GlyphFont ParseGlyphFont(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The <= lets the loop take the empty piece after a final newline. Once end reaches text.size(),
  // start becomes one more and the loop stops.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  GlyphFont font{};
  std::size_t i = 0;
  for (int code = 0; code < 256; ++code) {
    while (i < lines.size() && (lines[i].empty() || lines[i].front() == ';')) ++i;
    // Here i equals the number of lines, so it already names the last line counted from 1;
    // elsewhere i + 1 is needed.
    if (i >= lines.size()) Fail(i, "file ends before glyph " + std::to_string(code));
    const std::string_view header = lines[i];
    if (header.size() < 8 || header.substr(0, 6) != "glyph " ||
        (header.size() > 8 && header[8] != ' ')) {
      Fail(i + 1, "expected a glyph header");
    }
    const int hi = HexDigit(header[6]);
    const int lo = HexDigit(header[7]);
    if (hi < 0 || lo < 0) Fail(i + 1, "glyph code is not two upper-case hex digits");
    if (hi * 16 + lo != code)
      Fail(i + 1, "glyph out of order, expected code " + std::to_string(code));
    ++i;
    for (int row = 0; row < 16; ++row, ++i) {
      if (i >= lines.size()) Fail(i, "glyph has fewer than 16 rows");
      const std::string_view bits = lines[i];
      // Skipping applies only before a header, so a blank or ';' line among the 16 rows fails
      // here.
      if (bits.size() != 8) Fail(i + 1, "a glyph row must have 8 characters");
      std::uint8_t byte = 0;
      for (int b = 0; b < 8; ++b) {
        if (bits[b] == '#') {
          // The leftmost character sets the highest bit: "#......#" gives 0x81.
          byte |= static_cast<std::uint8_t>(0x80 >> b);
        } else if (bits[b] != '.') {
          Fail(i + 1, "a glyph row holds only '#' and '.'");
        }
      }
      font[code * 16 + row] = byte;
    }
  }
  for (; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i].front() != ';') Fail(i + 1, "text after the last glyph");
  }
  return font;
}

GlyphFont LoadGlyphFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GlyphFontError(path + ": cannot be opened");
  std::ostringstream content;
  content << in.rdbuf();
  try {
    // The lines are views into this temporary string, which lives until the call returns; the
    // returned font holds its own bytes.
    return ParseGlyphFont(content.str());
  } catch (const GlyphFontError& e) {
    throw GlyphFontError(path + ": " + e.what());
  }
}

}  // namespace picgen
