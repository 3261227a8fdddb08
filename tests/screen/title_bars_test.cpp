// Tests of the title bars and the two background styles.
#include "screen/title_bars.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/mouse.h"
#include "screen/screen_fixture.h"
#include "screen/text_page.h"
#include "support/test_machine.h"

namespace screen {
namespace {

using testsupport::FillPage;
using testsupport::RowText;
using testsupport::SnapshotPage;
using testsupport::TestMachine;
using testsupport::UseTestScheme;

// Draws title bars and backgrounds into a test machine's text page and reads the cells back.
// UseTestScheme comes first, because it sets the colours, style and VideoKind the checks rely on;
// tests of one style or display then change that one setting. Where cells must stay untouched,
// FillPage puts noise on the page, a copy is kept, and the same cells are compared after drawing.
// Bytes gives a view into the string's own storage, so the string must outlive the call that uses
// it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(TitleBars, MainTitleBarCentresTheTitleOnRowOneInBarColour) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  FillPage(p);
  const auto before = SnapshotPage(p);
  DrawMainTitleBar(p);
  // The title has 15 characters, leaving 65 spaces; the odd one goes to the left, so the title
  // starts at column 34.
  EXPECT_EQ(RowText(p, 1), std::string(33, ' ') + "Vexmorandil XI." + std::string(32, ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttrAt(p, c, 1), 0x70) << "column " << c;
  // Row 1 takes 80 * 2 = 160 bytes, so the comparison starts at row 2.
  const auto after = SnapshotPage(p);
  EXPECT_TRUE(std::equal(before.begin() + 160, before.end(), after.begin() + 160))
      << "rows 2..25 must stay as they were";
}

// One title and the full 80-character row it must give.
struct ArticleBarCase {
  std::string title;  // code-page bytes
  std::string expectedRow;
};

TEST(TitleBars, ArticleTitleBarRightAlignsTheTitleToColumn79) {
  const std::string bar = " Vexmorandil XI.";
  const std::string sixty(60, 'x');
  // The last character belongs in column 79, so a title of n characters starts at column 80 - n:
  // "A" at 79, sixty characters at 20, 79 at column 1. Column 80 stays blank.
  const ArticleBarCase cases[] = {
      {"", bar + std::string(64, ' ')},
      {"A", bar + std::string(62, ' ') + "A "},
      {"Rejtv\x82ny", bar + std::string(55, ' ') + "Rejtv\x82ny "},
      // 60 characters fill columns 20..79 and leave the bar's own text whole.
      {sixty, bar + "   " + sixty + " "},
      // 79 characters reach column 1 and cover the bar's text.
      {std::string(79, 'y'), std::string(79, 'y') + " "},
      // A title past its 79-character limit is cut to its first 79 characters.
      {std::string(79, 'z') + "Q", std::string(79, 'z') + " "},
  };
  for (const auto& tc : cases) {
    // A new machine for each title keeps one bar's characters out of the next check.
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    FillPage(p);
    const auto before = SnapshotPage(p);
    DrawArticleTitleBar(p, Bytes(tc.title));
    EXPECT_EQ(RowText(p, 1), tc.expectedRow) << "title '" << tc.title << "'";
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttrAt(p, c, 1), 0x70) << "column " << c;
    const auto after = SnapshotPage(p);
    EXPECT_TRUE(std::equal(before.begin() + 160, before.end(), after.begin() + 160));
  }
}

TEST(TitleBars, TiledCaptionRunsItsIndexOnAcrossRowEnds) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  FillPage(p);
  const std::string row1 = RowText(p, 1);
  // UseTestScheme chose style 1, the tiled caption.
  DrawBackground(p);
  // 15 characters and three spaces make a tile of 18. Since 80 mod 18 = 8, each row starts eight
  // characters further on than the one above.
  const std::string caption = "Vexmorandil XI.   ";
  // The caption character of cell (c, r) is number ((r - 2) * 80 + c - 1) mod 18 + 1.
  for (int r = 2; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Column 1 of row 3 gives 80 mod 18 = 8, the 'd' of the first word.
      const char ch = caption[((r - 2) * 80 + c - 1) % 18];
      ASSERT_EQ(CharAt(p, c, r), static_cast<std::uint8_t>(ch)) << c << "," << r;
      // The space colour is the starting value, and letters and the dot replace it.
      std::uint8_t attr = 0x13;
      if (ch >= 'A' && ch <= 'Z') attr = 0x1E;
      if (ch >= 'a' && ch <= 'z') attr = 0x1B;
      if (ch == '.') attr = 0x1C;
      ASSERT_EQ(AttrAt(p, c, r), attr) << c << "," << r;
    }
  }
  // The fixed points: rows start with caption characters 1, 9 and 17, and the last cell,
  // number 1920, holds caption character (1920 - 1) mod 18 + 1 = 12, the space between the words.
  EXPECT_EQ(CharAt(p, 1, 2), 'V');
  EXPECT_EQ(CharAt(p, 1, 3), static_cast<std::uint8_t>(caption[8]));
  EXPECT_EQ(CharAt(p, 1, 4), static_cast<std::uint8_t>(caption[16]));
  EXPECT_EQ(CharAt(p, 80, 25), static_cast<std::uint8_t>(caption[12 - 1]));
  EXPECT_EQ(CharAt(p, 80, 25), ' ');
  EXPECT_EQ(CharAt(p, 79, 25), 'l');
  // Column 69 is cell number 1909, and 1908 is 106 * 18, so the last, unfinished tile begins here.
  EXPECT_EQ(CharAt(p, 81 - 12, 25), 'V');
  EXPECT_EQ(AttrAt(p, 80, 25), 0x13);
  EXPECT_EQ(RowText(p, 1), row1) << "row 1 is never touched by the background";
}

TEST(TitleBars, PatternFillsRowsTwoToTwentyFiveWithTheShadeBlock) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  // Set after UseTestScheme, which would put the style back to 1.
  p.settings.HeaderStyle = 2;
  FillPage(p);
  const std::string row1 = RowText(p, 1);
  DrawBackground(p);
  for (int r = 2; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // 176 is B0h, the light shade of the PC character set.
      ASSERT_EQ(CharAt(p, c, r), 176) << c << "," << r;
      ASSERT_EQ(AttrAt(p, c, r), 0x19) << c << "," << r;
    }
  }
  EXPECT_EQ(RowText(p, 1), row1);
}

TEST(TitleBars, OtherStylesDrawNothing) {
  // 0 and 3 lie on either side of the two drawn styles, and 255 is the largest value a byte holds.
  for (const std::uint8_t style : {0, 3, 255}) {
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    p.settings.HeaderStyle = style;
    FillPage(p);
    const auto before = SnapshotPage(p);
    DrawBackground(p);
    EXPECT_EQ(SnapshotPage(p), before) << "style " << int{style};
  }
}

TEST(TitleBars, BackgroundTwiceGivesTheSamePicture) {
  for (const std::uint8_t style : {1, 2}) {
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    p.settings.HeaderStyle = style;
    DrawBackground(p);
    const auto first = SnapshotPage(p);
    // A caption index kept from the first call would show here: 1920 cells end 12 characters into
    // a tile, so the second picture would be shifted.
    DrawBackground(p);
    EXPECT_EQ(SnapshotPage(p), first) << "style " << int{style};
  }
}

TEST(TitleBars, MonochromeMemoryIsWrittenWhenVideoKindIsNotOne) {
  platform::PcConfig config;
  config.adapter = platform::Adapter::Mono;
  TestMachine m("", config);
  Program& p = *m.program;
  UseTestScheme(p);
  // UseTestScheme sets VideoKind to 1, so the change has to follow it.
  p.screen.VideoKind = 2;
  DrawMainTitleBar(p);
  // Column 34 holds the first letter of the centred title, and the byte after it is the attribute.
  EXPECT_EQ(m.pc.Peek(platform::kMonoTextSegment, CellOffset(34, 1)), 'V');
  EXPECT_EQ(m.pc.Peek(platform::kMonoTextSegment, CellOffset(34, 1) + 1), 0x70);
}

TEST(TitleBars, DrawingKeepsThePointerShownWhenAMouseIsThere) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  ResetMouse(p);
  // Without a mouse the final check would prove nothing, so the test stops here.
  ASSERT_EQ(p.screen.MousePresent, 1);
  ShowMouse(p);
  ASSERT_TRUE(m.pc.MousePointerVisible());
  DrawMainTitleBar(p);
  DrawArticleTitleBar(p, Bytes("Cikk"));
  DrawBackground(p);
  // Checked once after all three calls: a hide left without its show in one of them would leave
  // the pointer off.
  EXPECT_TRUE(m.pc.MousePointerVisible()) << "each writer hides and shows the pointer in pairs";
}

}  // namespace
}  // namespace screen
