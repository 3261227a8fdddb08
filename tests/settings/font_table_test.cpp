// The compiled-in fonts: blanks, Hungarian letters, frames that join, and four distinct looks.
#include "settings/font_table.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/adapter_font.h"

namespace {

using Glyph = std::array<std::uint8_t, 16>;

constexpr int kFontCount = 4;

Glyph ReaderGlyph(int font, int code) {
  Glyph glyph{};
  for (int row = 0; row < 16; ++row) {
    glyph[row] = settings::FontTable[static_cast<std::size_t>((font - 1) * 4096 + code * 16 + row)];
  }
  return glyph;
}

Glyph AdapterGlyph(int code) {
  Glyph glyph{};
  for (int row = 0; row < 16; ++row) {
    glyph[row] = platform::AdapterFont[static_cast<std::size_t>(code * 16 + row)];
  }
  return glyph;
}

bool IsEmpty(const Glyph& glyph) {
  for (std::uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

// How many pixels of column x are set.
std::uint8_t Column(const Glyph& glyph, int x) {
  int count = 0;
  for (std::uint8_t row : glyph) count += (row >> (7 - x)) & 1;
  return static_cast<std::uint8_t>(count);
}

std::string Hex(int code) {
  static const char* kDigits = "0123456789ABCDEF";
  return std::string{kDigits[code >> 4], kDigits[code & 15]};
}

TEST(FontTable, NulSpaceAndFfAreEmptyInEveryFont) {
  for (int font = 1; font <= kFontCount; ++font) {
    for (int code : {0x00, 0x20, 0xFF}) {
      EXPECT_TRUE(IsEmpty(ReaderGlyph(font, code))) << "font " << font << " code " << Hex(code);
    }
  }
}

TEST(FontTable, NoOtherGlyphIsTheSameInAllFourFonts) {
  std::vector<std::string> shared;
  for (int code = 0; code < 256; ++code) {
    if (code == 0x00 || code == 0x20 || code == 0xFF) continue;
    const Glyph first = ReaderGlyph(1, code);
    bool same = true;
    for (int font = 2; font <= kFontCount; ++font) same = same && ReaderGlyph(font, code) == first;
    if (same) shared.push_back(Hex(code));
    // Every other code draws something, in every font.
    for (int font = 1; font <= kFontCount; ++font) {
      EXPECT_FALSE(IsEmpty(ReaderGlyph(font, code))) << "font " << font << " code " << Hex(code);
    }
  }
  EXPECT_TRUE(shared.empty()) << "same in all four fonts: " << ::testing::PrintToString(shared);
}

// The accent rows of a glyph: those above the first blank row under the topmost ink.
std::vector<std::uint8_t> AccentRows(const Glyph& glyph) {
  int y = 0;
  while (y < 16 && glyph[y] == 0) ++y;
  std::vector<std::uint8_t> rows;
  while (y < 16 && glyph[y] != 0) rows.push_back(glyph[y++]);
  return rows;
}

int InkRuns(std::uint8_t row) {
  int runs = 0;
  for (int x = 0; x < 8; ++x) {
    const bool set = (row >> (7 - x)) & 1;
    const bool before = x > 0 && ((row >> (8 - x)) & 1);
    if (set && !before) ++runs;
  }
  return runs;
}

TEST(FontTable, HungarianLettersTakeTheCodesOfTheirCp437Neighbours) {
  struct Case {
    int code;       // the Hungarian letter
    int lookalike;  // a letter of the layout it must not be confused with
  };
  const Case cases[] = {
      {0x8D, 0xA1},  // Í, not í
      {0x8F, 0xA0},  // Á, not á
      {0x93, 0x94},  // ő, not ö
      {0x95, 0xA2},  // Ó, not ó
      {0x96, 0x81},  // ű, not ü
      {0x97, 0xA3},  // Ú, not ú
      {0x98, 0x9A},  // Ű, not Ü
      {0xA7, 0x99},  // Ő, not Ö
  };
  for (int font = 1; font <= kFontCount; ++font) {
    for (const Case& c : cases) {
      const Glyph letter = ReaderGlyph(font, c.code);
      EXPECT_NE(letter, AdapterGlyph(c.code)) << "font " << font << " code " << Hex(c.code);
      EXPECT_NE(letter, ReaderGlyph(font, c.lookalike)) << "font " << font << " " << Hex(c.code);
    }
    // The double acutes: two marks side by side, slanting (rows not all alike, unlike dots).
    for (int code : {0x93, 0x96, 0x98, 0xA7}) {
      const std::vector<std::uint8_t> accent = AccentRows(ReaderGlyph(font, code));
      ASSERT_GE(accent.size(), 2u) << "font " << font << " code " << Hex(code);
      EXPECT_LE(accent.size(), 3u) << "font " << font << " code " << Hex(code);
      for (std::uint8_t row : accent) {
        EXPECT_EQ(InkRuns(row), 2) << "font " << font << " code " << Hex(code);
      }
      EXPECT_NE(accent.front(), accent.back()) << "font " << font << " code " << Hex(code);
    }
  }
}

// Lines of a frame character: 1 = single, 2 = double, towards up, down, left and right.
struct Arms {
  int code;
  int up, down, left, right;
};

constexpr Arms kFrames[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// The pixels of column x, top to bottom, as a bit pattern.
std::uint16_t ColumnBits(const Glyph& glyph, int x) {
  std::uint16_t bits = 0;
  for (int y = 0; y < 16; ++y)
    bits = static_cast<std::uint16_t>((bits << 1) | ((glyph[y] >> (7 - x)) & 1));
  return bits;
}

TEST(FontTable, FrameLinesReachTheCellEdgesAndJoinTheirNeighbours) {
  for (int font = 1; font <= kFontCount; ++font) {
    // What a line of each weight looks like where it crosses an edge: the first frame
    // character with that arm sets it, every other one must match it.
    std::array<std::optional<std::uint8_t>, 3> vertical;
    std::array<std::optional<std::uint16_t>, 3> horizontal;
    for (const Arms& a : kFrames) {
      const Glyph g = ReaderGlyph(font, a.code);
      const std::string where = "font " + std::to_string(font) + " code " + Hex(a.code);
      EXPECT_EQ(g[0] != 0, a.up != 0) << where << " top row";
      EXPECT_EQ(g[15] != 0, a.down != 0) << where << " bottom row";
      EXPECT_EQ(Column(g, 0) != 0, a.left != 0) << where << " left column";
      EXPECT_EQ(Column(g, 7) != 0, a.right != 0) << where << " right column";
      const std::pair<int, std::uint8_t> rows[] = {{a.up, g[0]}, {a.down, g[15]}};
      for (const auto& [weight, row] : rows) {
        if (weight == 0) continue;
        if (!vertical[weight]) vertical[weight] = row;
        EXPECT_EQ(row, *vertical[weight]) << where << " vertical line of weight " << weight;
      }
      const std::pair<int, std::uint16_t> columns[] = {{a.left, ColumnBits(g, 0)},
                                                       {a.right, ColumnBits(g, 7)}};
      for (const auto& [weight, column] : columns) {
        if (weight == 0) continue;
        if (!horizontal[weight]) horizontal[weight] = column;
        EXPECT_EQ(column, *horizontal[weight]) << where << " horizontal line of weight " << weight;
      }
    }
    // A double line is not a single one.
    EXPECT_NE(*vertical[1], *vertical[2]) << "font " << font;
    EXPECT_NE(*horizontal[1], *horizontal[2]) << "font " << font;
  }
}

TEST(FontTable, BlocksAndShadesFillTheirPartOfTheCell) {
  struct Case {
    int code;
    bool top, bottom;  // ink in row 0, in row 15
  };
  const Case cases[] = {
      {0xB0, true, true},  {0xB1, true, true}, {0xB2, true, true}, {0xDB, true, true},
      {0xDC, false, true}, {0xDD, true, true}, {0xDE, true, true}, {0xDF, true, false},
  };
  for (int font = 1; font <= kFontCount; ++font) {
    for (const Case& c : cases) {
      const Glyph g = ReaderGlyph(font, c.code);
      EXPECT_EQ(g[0] != 0, c.top) << "font " << font << " code " << Hex(c.code);
      EXPECT_EQ(g[15] != 0, c.bottom) << "font " << font << " code " << Hex(c.code);
    }
    const Glyph full = ReaderGlyph(font, 0xDB);
    int ink = 0;
    for (std::uint8_t row : full) ink += std::popcount(row);
    EXPECT_GE(ink, 120) << "font " << font << ": the full block is nearly all ink";
    // The half blocks split the cell: left and right halves, top and bottom halves.
    EXPECT_EQ(Column(ReaderGlyph(font, 0xDD), 7), 0) << "font " << font;
    EXPECT_EQ(Column(ReaderGlyph(font, 0xDE), 0), 0) << "font " << font;
  }
}

TEST(FontTable, TheFourFontsArePairwiseDifferent) {
  for (int a = 1; a <= kFontCount; ++a) {
    for (int b = a + 1; b <= kFontCount; ++b) {
      int codes = 0;
      int letters = 0;
      for (int code = 0; code < 256; ++code) {
        if (ReaderGlyph(a, code) == ReaderGlyph(b, code)) continue;
        ++codes;
        if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) ++letters;
      }
      EXPECT_GE(codes, 100) << "fonts " << a << " and " << b;
      EXPECT_GE(letters, 40) << "fonts " << a << " and " << b << " differ in too few letters";
    }
  }
}

TEST(AdapterFont, IsPlainCp437WhereTheReaderHasHungarianLetters) {
  // CP437 puts accented small letters and signs on these codes; the adapter keeps them, so
  // each must differ from the capital the reader's fonts draw there, and from each other.
  for (int code : {0x00, 0x20, 0xFF}) EXPECT_TRUE(IsEmpty(AdapterGlyph(code))) << Hex(code);
  const int codes[] = {0x8D, 0x8F, 0x93, 0x95, 0x96, 0x97, 0x98, 0xA7};
  for (int code : codes) {
    EXPECT_FALSE(IsEmpty(AdapterGlyph(code))) << Hex(code);
    for (int other : codes) {
      if (other != code) {
        EXPECT_NE(AdapterGlyph(code), AdapterGlyph(other)) << Hex(code);
      }
    }
  }
  // ì (8Dh) is i with a grave: the same stem as í (A1h), another accent.
  EXPECT_NE(AdapterGlyph(0x8D), AdapterGlyph(0xA1));
  // Å (8Fh) is Ä's letter with a ring: the bottom rows match.
  for (int row = 10; row < 16; ++row) {
    EXPECT_EQ(AdapterGlyph(0x8F)[row], AdapterGlyph(0x8E)[row]) << "row " << row;
  }
}

}  // namespace
