// Tests of the viewer's page and status line: columns, the position, the walk down the lines.
#include "viewer/page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "viewer/viewer_fixture.h"

namespace viewer {
namespace {

using testsupport::FillPage;
using testsupport::LoadLines;
using testsupport::NumberedLine;
using testsupport::NumberedLines;
using testsupport::RowText;
using testsupport::ShownLine;
using testsupport::ShownPercent;
using testsupport::SnapshotPage;
using testsupport::TestMachine;
using testsupport::UseTestScheme;

// The status line as it stands before the position is filled in.
std::string ExpectedStatus(bool picture) {
  std::string s;
  // Columns 1 to 21: the first group of arrows fills 4 to 9, the second 16 to 21. The pieces must
  // add up to 80 cells, as every column checked in these tests is counted from here.
  s += "   " + std::string(6, '\x18') + std::string(6, ' ') + std::string(6, '\x19');
  s += std::string(6, ' ') + std::string(2, '\x18') + "    " + std::string(2, '\x19');
  s += "    Vissza";
  // Both forms are 13 cells wide, columns 46 to 58, so the label never shifts what stands to its
  // right.
  s += picture ? std::string("    \xAEK\x82p\xAF    ") : std::string(13, ' ');
  // Leaves columns 64 to 67 blank for the line number and 74 to 76 for the percentage, which
  // ShowPosition fills in later.
  s += "Sor:     " + std::string(6, ' ') + "    %  ";
  return s;
}

TEST(StatusLine, ColumnsWithAndWithoutThePictureLabel) {
  for (const bool picture : {false, true}) {
    SCOPED_TRACE(picture ? "with picture" : "without picture");
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    // Puts content on the page before the snapshot, so that the comparison at the end has
    // something to lose if the drawing strays off row 25.
    FillPage(p);
    const auto before = SnapshotPage(p);
    DrawStatusLine(p, picture);
    const std::string row = RowText(p, 25);
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row, ExpectedStatus(picture));
    EXPECT_EQ(RowText(p, 25, 40, 45), "Vissza");
    EXPECT_EQ(RowText(p, 25, 46, 58),
              picture ? std::string("    \xAEK\x82p\xAF    ") : std::string(13, ' '));
    EXPECT_EQ(RowText(p, 25, 50, 54), picture ? "\xAEK\x82p\xAF" : "     ");
    EXPECT_EQ(RowText(p, 25, 59, 62), "Sor:");
    EXPECT_EQ(RowText(p, 25, 78, 78), "%");
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen::AttrAt(p, c, 25), 0x70) << "column " << c;
    const auto after = SnapshotPage(p);
    // A cell takes two bytes, character then attribute, so 24 rows of 80 cells are 3840 bytes and
    // row 25 starts there.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 3840, after.begin()))
        << "rows 1..24 stay as they were";
  }
}

// The pointer is shown first and checked once after all three drawing calls. A routine that hides
// it while writing must bring it back, but a failure here does not tell which of the three left it
// hidden.
TEST(StatusLine, DrawingKeepsTheMousePointerShown) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  screen::ResetMouse(p);
  screen::ShowMouse(p);
  ASSERT_TRUE(p.pc.MousePointerVisible());
  DrawStatusLine(p, true);
  ShowPosition(p, 1);
  DrawPage(p, 1);
  EXPECT_TRUE(p.pc.MousePointerVisible());
}

// The expected texts have the full width of their cells, padded on the left. A number too long for
// its four cells keeps its first four characters: 32745 shows as "3274" and -1234 as "-123".
struct PositionCase {
  std::int16_t lineCount;
  std::int16_t topLine;
  std::string line;     // columns 64..67
  std::string percent;  // columns 74..76
};

TEST(ShowPosition, LineNumberAndPercentage) {
  const PositionCase cases[] = {
      {24, 1, "   1", "  0"},
      {24, 2, "   2", "100"},
      {100, 1, "   1", "  0"},
      {100, 39, "  39", " 49"},  // 3800 / 77 = 49.35
      {100, 77, "  77", " 99"},  // 7600 / 77 = 98.70
      {100, 78, "  78", "100"},
      {31, 2, "   2", " 13"},  // 100 / 8 = 12.5, the half rounded up
      {31, 6, "   6", " 63"},  // 62.5
      {31, 4, "   4", " 38"},  // 37.5
      {25, 2, "   2", " 50"},
      {10, 1, "   1", "100"},
      {23, 1, "   1", "100"},
      {120, 120, " 120", "100"},
      {2000, 1234, "1234", " 62"},  // 123300 / 1977 = 62.37: the product needs more than 16 bits
      {32767, 32745, "3274", "100"},
      {32767, 16373, "1637", " 50"},  // 1637200 / 32744 is exactly 50
      {100, 7, "   7", "  8"},        // 600 / 77 = 7.79
      // Lines below 1 come only from a damaged bookmark; the share counts them as line 1.
      {23, 0, "   0", "100"},
      {100, -5, "  -5", "  0"},
      {100, -1234, "-123", "  0"},
  };
  for (const PositionCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << "LineCount " << tc.lineCount << " TopLine " << tc.topLine);
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    // Only the count is set and no lines are loaded, since the position is worked out from numbers
    // alone. This keeps the cases of 32767 lines cheap.
    p.archive.LineCount = tc.lineCount;
    DrawStatusLine(p, false);
    ShowPosition(p, tc.topLine);
    EXPECT_EQ(ShownLine(p), tc.line);
    EXPECT_EQ(ShownPercent(p), tc.percent);
    // The cells around the two numbers must still hold what DrawStatusLine put there, so a number
    // that runs over its field is caught.
    EXPECT_EQ(RowText(p, 25, 59, 63), "Sor: ");
    EXPECT_EQ(RowText(p, 25, 68, 73), std::string(6, ' '));
    EXPECT_EQ(RowText(p, 25, 77, 80), " %  ");
  }
}

TEST(ShowPosition, WritesOnlyItsSevenCellsInBarColour) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  p.archive.LineCount = 100;
  FillPage(p);
  const auto before = SnapshotPage(p);
  ShowPosition(p, 39);
  const auto after = SnapshotPage(p);
  for (int c = 1; c <= 80; ++c) {
    const bool written = (c >= 64 && c <= 67) || (c >= 74 && c <= 76);
    // The offset is that of the character byte; the attribute is the byte after it.
    const std::size_t at = screen::CellOffset(c, 25);
    if (written) {
      EXPECT_EQ(after[at + 1], 0x70) << "column " << c;
    } else {
      EXPECT_EQ(after[at], before[at]) << "column " << c;
      EXPECT_EQ(after[at + 1], before[at + 1]) << "column " << c;
    }
  }
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 3840, after.begin()));
}

TEST(ShowPosition, ThePercentageOfEveryLineIsTheRoundedShare) {
  // The integer rule against the share worked out in real numbers, for every top line.
  for (const std::int16_t n : {24, 31, 47, 100, 1000}) {
    for (std::int16_t top = 1; top <= n; ++top) {
      const double share = top < n - 22 ? (top - 1) * 100.0 / (n - 23) : 100.0;
      const auto expected = static_cast<std::int32_t>(std::lround(share));
      ASSERT_EQ(PositionPercent(top, n), expected) << "n " << n << " top " << top;
    }
  }
}

// The row text and the attribute of each cell, as DrawPage should leave them.
void ExpectRow(const Program& p, int row, const std::string& text) {
  // The text may have at most 80 bytes: a longer one would make the unsigned subtraction wrap and
  // ask for a huge string.
  const std::string padded = text + std::string(80 - text.size(), ' ');
  EXPECT_EQ(RowText(p, row), padded) << "row " << row;
  for (int c = 1; c <= 80; ++c) {
    // The cast keeps codes from 80h up from becoming negative indexes where char is signed.
    const auto ch = static_cast<std::uint8_t>(padded[c - 1]);
    // The assertion leaves only this helper, so one wrong cell ends the check of its row and the
    // caller goes on with the next row.
    ASSERT_EQ(screen::AttrAt(p, c, row), p.settings.Scheme.CharColours[ch])
        << "row " << row << " column " << c;
  }
}

TEST(DrawPage, TenLinesThenBlankRowsInTheSpaceColour) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  LoadLines(p, NumberedLines(10));
  FillPage(p);
  const auto before = SnapshotPage(p);
  DrawPage(p, 1);
  // The text area starts on row 2, so row r shows line r - 1 while the top line is 1.
  for (int r = 2; r <= 11; ++r) ExpectRow(p, r, NumberedLine(r - 1));
  for (int r = 12; r <= 24; ++r) ExpectRow(p, r, "");
  const auto after = SnapshotPage(p);
  // The first 160 bytes are row 1, the title's place; DrawPage owns rows 2 to 24 only.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 160, after.begin())) << "row 1 kept";
  EXPECT_TRUE(std::equal(before.begin() + 3840, before.end(), after.begin() + 3840))
      << "row 25 kept";
}

struct PageCase {
  int lineCount;
  std::int16_t topLine;
  int firstShown;  // the line on row 2
};

TEST(DrawPage, TheWalkFromTheFirstLine) {
  const PageCase cases[] = {
      {100, 1, 1},     {100, 39, 39},
      {100, 78, 78},   {100, 90, 90},  // past the usual range the rest of the page is blank
      {120, 500, 120},                 // past the end the walk stays on the last line
      {10, 11, 10},    {1, 5, 1},
      {10, 0, 1},      {10, -7, 1},  // a top line of 1 or less starts at line 1
  };
  for (const PageCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.lineCount << " lines, top " << tc.topLine);
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    LoadLines(p, NumberedLines(tc.lineCount));
    DrawPage(p, tc.topLine);
    for (int r = 2; r <= 24; ++r) {
      const int n = tc.firstShown + r - 2;
      ExpectRow(p, r, n <= tc.lineCount ? NumberedLine(n) : "");
    }
  }
}

TEST(DrawPage, LineCharactersGetTheirOwnColoursAndAFullLineNoPadding) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  // 40 + 39 + 1 characters fill the row exactly, and the last one differs from its neighbours so
  // that a line cut one cell short is noticed.
  const std::string full = std::string(40, 'A') + std::string(39, '\xC4') + "\x93";
  const std::string hungarian = "\x93r\x96lt \x8F\x95";
  LoadLines(p, {full, "", hungarian, std::string(79, 'z')});
  DrawPage(p, 1);
  ExpectRow(p, 2, full);
  ExpectRow(p, 3, "");
  ExpectRow(p, 4, hungarian);
  ExpectRow(p, 5, std::string(79, 'z'));
  // The full line keeps its own last character in column 80, while the line of 79 gets one space
  // there.
  EXPECT_EQ(screen::CharAt(p, 80, 2), 0x93);
  EXPECT_EQ(screen::CharAt(p, 80, 5), ' ');
}

TEST(DrawPage, MonochromeMemoryWhenVideoKindIsNotOne) {
  platform::PcConfig config;
  config.adapter = platform::Adapter::Mono;
  TestMachine m("", config);
  Program& p = *m.program;
  UseTestScheme(p);
  // Set by hand before anything is drawn, because the drawing calls choose the segment by it.
  p.screen.VideoKind = 2;
  LoadLines(p, NumberedLines(3));
  DrawPage(p, 1);
  DrawStatusLine(p, false);
  EXPECT_EQ(p.pc.Peek(platform::kMonoTextSegment, screen::CellOffset(1, 2)), 'L');
  EXPECT_EQ(p.pc.Peek(platform::kMonoTextSegment, screen::CellOffset(40, 25)), 'V');
  // The colour segment must stay without the text, or the page would have been written to both
  // places.
  EXPECT_NE(p.pc.Peek(platform::kColourTextSegment, screen::CellOffset(1, 2)), 'L');
}

}  // namespace
}  // namespace viewer
