// The glyph source reader used by fontgen: a good file, and every kind of mistake it names.
#include "tools/fontgen/glyph_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a complete font source in memory and feeds it to the parser, first intact and then with
// one mistake at a time. Each of the 256 glyphs is a header and sixteen rows, whose pixels come
// from a formula, so the expected font bytes can be worked out again without a stored font. The
// line helpers turn a glyph and row into the 1-based line number that an error message has to
// name.
constexpr char kDigits[] = "0123456789ABCDEF";

// The high digit comes first, in upper case as the headers need it; the value must lie in 0 to
// 255.
std::string HexByte(int value) { return {kDigits[value >> 4], kDigits[value & 15]}; }

// The pixel pattern that row r of glyph c gets in the generated sources.
std::uint8_t PatternByte(int code, int row) {
  // Neighbouring rows differ by 29 and neighbouring glyphs by 7, modulo 256, so a row stored one
  // place off shows up. Glyph 1 row 2 gives 7 + 58 + 3 = 68.
  return static_cast<std::uint8_t>((code * 7 + row * 29 + 3) & 0xFF);
}

std::string RowText(std::uint8_t bits) {
  std::string row;
  // The mask starts at the top bit, so 0x81 becomes "#......#".
  for (int x = 0; x < 8; ++x) row += (bits & (0x80 >> x)) ? '#' : '.';
  return row;
}

// A valid source as lines: glyph c's header is line 17c + 1, its row r line 17c + r + 2.
std::vector<std::string> ValidLines() {
  std::vector<std::string> lines;
  for (int code = 0; code < 256; ++code) {
    lines.push_back("glyph " + HexByte(code));
    for (int row = 0; row < 16; ++row) lines.push_back(RowText(PatternByte(code, row)));
  }
  return lines;
}

// Every line gets the ending, the last one too.
std::string Join(const std::vector<std::string>& lines, const char* eol = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + eol;
  return text;
}

int HeaderLine(int code) { return 17 * code + 1; }
int RowLine(int code, int row) { return 17 * code + row + 2; }

TEST(GlyphParser, ReadsEveryGlyphRowIntoItsByte) {
  std::vector<std::string> lines = ValidLines();
  // Comments after a header, and blank or ';' lines between glyphs, are allowed.
  lines[HeaderLine(0x93) - 1] = "glyph 93 \xC5\x91 (o with double acute)";
  // Edits go from the back of the file to the front: glyph 93 is changed before this insertion,
  // and the line at the very top comes last. In another order HeaderLine would no longer point at
  // the right places.
  lines.insert(lines.begin() + HeaderLine(0x41) - 1, {"", "; capitals", ""});
  lines.insert(lines.begin(), "; a font");
  lines.push_back("");
  // With "\r\n" the carriage return must not count as a ninth character of a row.
  for (const char* eol : {"\n", "\r\n"}) {
    const fontgen::ParseResult result = fontgen::ParseGlyphText(Join(lines, eol), "f.txt");
    ASSERT_FALSE(result.error) << result.error->Message();
    // The first and last glyphs, the one after the inserted lines, and the one with a comment in
    // its header.
    for (int code : {0x00, 0x41, 0x93, 0xFF}) {
      for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(result.font[code * 16 + row], PatternByte(code, row)) << code << ' ' << row;
      }
    }
  }
  // Bit 7 is the leftmost pixel.
  lines = ValidLines();
  lines[RowLine(0x20, 0) - 1] = "#......#";
  lines[RowLine(0x20, 1) - 1] = ".#.....#";
  const fontgen::ParseResult result = fontgen::ParseGlyphText(Join(lines), "f.txt");
  ASSERT_FALSE(result.error);
  // Glyph 20 starts at byte 0x20 * 16 = 0x200, one byte for each row.
  EXPECT_EQ(result.font[0x200], 0x81);
  EXPECT_EQ(result.font[0x201], 0x41);
}

TEST(GlyphParser, NamesTheFileAndLineOfEachMistake) {
  // One mistake and the message it must cause. A case uses just one of the three ways to damage
  // the source: change or remove a line, cut the file, or append a line.
  struct Case {
    const char* what;
    int line;             // the line to change (1-based), or 0 to leave all
    const char* replace;  // its new text; nullptr removes it
    int keepLines;        // if > 0, the file is cut to this many lines
    const char* append;   // extra last line, or nullptr
    int expectedLine;
    const char* expectedReason;
  };
  // For a cut file the last remaining line is named: glyph 7F cut after row 4 leaves 2165 lines
  // and five rows. Appended text is named by its own line, 4353, one past the 4352 valid ones.
  const Case cases[] = {
      {"row too short", RowLine(0x05, 3), "#######", 0, nullptr, RowLine(0x05, 3),
       "glyph 05 row 3 has 7 characters; expected 8"},
      {"row too long", RowLine(0xFF, 15), "#########", 0, nullptr, RowLine(0xFF, 15),
       "glyph FF row 15 has 9 characters; expected 8"},
      {"foreign character", RowLine(0x41, 0), "...x....", 0, nullptr, RowLine(0x41, 0),
       "glyph 41 row 0 column 3: 'x' is neither '#' nor '.'"},
      {"blank line inside a glyph", RowLine(0x10, 8), "", 0, nullptr, RowLine(0x10, 8),
       "glyph 10 row 8 has 0 characters; expected 8"},
      {"missing header", HeaderLine(0x01), nullptr, 0, nullptr, HeaderLine(0x01),
       "expected the header 'glyph 01'"},
      {"header out of order", HeaderLine(0x80), "glyph 81", 0, nullptr, HeaderLine(0x80),
       "glyph 81 out of order; expected glyph 80"},
      {"lower-case hex digits", HeaderLine(0xAB), "glyph ab", 0, nullptr, HeaderLine(0xAB),
       "expected the header 'glyph AB'"},
      {"no space before the comment", HeaderLine(0x30), "glyph 300", 0, nullptr, HeaderLine(0x30),
       "expected the header 'glyph 30'"},
      {"file cut inside a glyph", 0, nullptr, RowLine(0x7F, 4), nullptr, RowLine(0x7F, 4),
       "glyph 7F ends after 5 rows; expected 16"},
      {"file ends before the last glyph", 0, nullptr, HeaderLine(0xFF) - 1, nullptr,
       HeaderLine(0xFF) - 1, "the file ends before glyph FF; expected 256 glyphs, 00 to FF"},
      {"text after the last glyph", 0, nullptr, 0, "glyph 00", HeaderLine(0x100),
       "text after the last glyph (FF)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = ValidLines();
    if (c.line > 0) {
      if (c.replace) {
        lines[c.line - 1] = c.replace;
      } else {
        // The following lines move up, so the glyph's row 0 now stands where its header was, and
        // the error names that same line.
        lines.erase(lines.begin() + c.line - 1);
      }
    }
    if (c.keepLines > 0) lines.resize(c.keepLines);
    if (c.append) lines.push_back(c.append);
    const fontgen::ParseResult result = fontgen::ParseGlyphText(Join(lines), "fonts/x.txt");
    // Stops here when there is no error, because the message is read through it next.
    ASSERT_TRUE(result.error) << c.what;
    EXPECT_EQ(result.error->Message(),
              "fonts/x.txt:" + std::to_string(c.expectedLine) + ": " + c.expectedReason)
        << c.what;
  }
}

TEST(GlyphParser, AnEmptyOrMissingFileIsAnError) {
  const fontgen::ParseResult empty = fontgen::ParseGlyphText("", "e.txt");
  ASSERT_TRUE(empty.error);
  EXPECT_EQ(empty.error->Message(),
            "e.txt:1: the file ends before glyph 00; expected 256 glyphs, 00 to FF");
  const fontgen::ParseResult missing = fontgen::ParseGlyphFile("/nonexistent/font.txt");
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->Message(), "/nonexistent/font.txt:0: cannot be read");
}

}  // namespace
