// Tests of the glyph text reader the picture generator draws its lettering with: the bytes it
// builds, what it skips, and the faults it names.
#include <gtest/gtest.h>

#include <string>

#include "glyph_font.h"

namespace picgen {
namespace {

// A font text whose glyph c has row r set to the pattern of bits (c + r) & FFh.
std::string MakeFontText(const std::string& between = "", const std::string& eol = "\n") {
  std::string text;
  static const char kHex[] = "0123456789ABCDEF";
  for (int c = 0; c < 256; ++c) {
    text += between;
    text += "glyph ";
    text.push_back(kHex[c >> 4]);
    text.push_back(kHex[c & 15]);
    if (c == 0x93) text += " \xC5\x91";  // a comment after the code
    text += eol;
    for (int r = 0; r < 16; ++r) {
      const int bits = (c + r) & 0xFF;
      for (int b = 0; b < 8; ++b) text += (bits >> (7 - b)) & 1 ? '#' : '.';
      text += eol;
    }
  }
  return text;
}

TEST(GlyphFont, ParsesEveryGlyphRowIntoBytes) {
  struct Case {
    std::string name;
    std::string text;
  };
  const Case cases[] = {
      {"plain", MakeFontText()},
      {"blank and comment lines between glyphs", MakeFontText("\n; a remark\n\n")},
      {"CR LF line ends", MakeFontText("", "\r\n")},
  };
  for (const Case& c : cases) {
    const GlyphFont font = ParseGlyphFont(c.text);
    for (int code = 0; code < 256; ++code) {
      for (int r = 0; r < 16; ++r) {
        ASSERT_EQ(font[code * 16 + r], (code + r) & 0xFF)
            << c.name << " glyph " << code << " row " << r;
      }
    }
  }
}

// The text with count characters at the first place of what replaced by with.
std::string Replaced(const std::string& text, const std::string& what, std::size_t skip,
                     std::size_t count, const std::string& with) {
  const std::size_t at = text.find(what) + skip;
  return text.substr(0, at) + with + text.substr(at + count);
}

TEST(GlyphFont, RejectsFaultsNamingTheLine) {
  const std::string full = MakeFontText();
  const std::string outOfOrder = Replaced(full, "glyph 01", 0, 8, "glyph 02");
  const std::string lowerCase = Replaced(full, "glyph 0A", 0, 8, "glyph 0a");
  const std::string shortRow = Replaced(full, "glyph 00\n", 9, 9, ".......\n");
  const std::string badChar = Replaced(full, "glyph 00\n", 9, 1, "x");
  const std::string glued = Replaced(full, "glyph 05", 0, 8, "glyph 05x");
  const std::string missingGlyph = full.substr(0, full.find("glyph FF"));
  const std::string missingRow = full.substr(0, full.size() - 9);
  const std::string trailing = full + "glyph 00\n";
  struct Case {
    std::string name;
    std::string text;
    std::string expectedLine;
  };
  const Case cases[] = {
      {"glyph out of order", outOfOrder, "line 18:"},
      {"lower-case hex", lowerCase, "line 171:"},
      {"row of seven", shortRow, "line 2:"},
      {"stray character", badChar, "line 2:"},
      {"code glued to a comment", glued, "line 86:"},
      {"glyph FF missing", missingGlyph, "line "},
      {"last row missing", missingRow, "line "},
      {"text after the last glyph", trailing, "line 4353:"},
      {"empty", "", "line "},
  };
  for (const Case& c : cases) {
    try {
      ParseGlyphFont(c.text);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const GlyphFontError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.expectedLine, 0), 0u) << c.name << ": " << e.what();
    }
  }
}

TEST(GlyphFont, MissingFileIsAnError) {
  EXPECT_THROW(LoadGlyphFont("/nonexistent/font1.txt"), GlyphFontError);
}

}  // namespace
}  // namespace picgen
