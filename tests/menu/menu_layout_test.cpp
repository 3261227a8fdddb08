// Tests of the menu window: geometry, frame, cleared inside, title placement, clipping, and the
// XOR highlight bar.
#include "menu/menu_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/highlight.h"
#include "screen/screen_fixture.h"
#include "screen/text_page.h"
#include "shell/table_of_contents.h"
#include "support/test_machine.h"

namespace menu {
namespace {

using screen::AttrAt;
using screen::CharAt;
using screen::ToggleHighlight;
using testsupport::FillPage;
using testsupport::RowText;
using testsupport::SnapshotPage;
using testsupport::TestMachine;
using testsupport::UseTestScheme;

std::uint8_t Colour(const Program& p, std::uint8_t ch) { return p.settings.Scheme.CharColours[ch]; }

// Puts a menu of the given titles (plain ASCII) at positions 1.. of menu 42.
void MakeMenu(Program& p, const std::vector<std::string>& titles) {
  for (auto& row : p.shell.MenuTable) row = shell::MenuRow{};
  int position = 1;
  for (const std::string& t : titles) {
    auto& row = p.shell.MenuTable[position++];
    row.Title.Assign({reinterpret_cast<const std::uint8_t*>(t.data()), t.size()});
    row.MenuNo = 42;
  }
}

struct GeometryCase {
  const char* name;
  std::uint8_t menuNo;
  int rowCount, longest, left, top;
  int topBorderRow, bottomBorderRow, rightBorderColumn;
};

TEST(MenuLayout, GeometryOfTheBuiltInMenus) {
  const GeometryCase cases[] = {
      {"main menu", 1, 11, 34, 21, 5, 6, 20, 60},   {"menu 9", 9, 14, 46, 15, 4, 5, 22, 66},
      {"menu 2", 2, 9, 36, 20, 6, 7, 19, 61},       {"settings", 10, 8, 21, 27, 7, 8, 19, 54},
      {"alignment", 17, 2, 16, 30, 10, 11, 16, 51},
  };
  for (const auto& tc : cases) {
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    shell::FillTableOfContents(p);
    MenuWindow w;
    DrawMenu(p, tc.menuNo, w);
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(w.RowCount, tc.rowCount);
    EXPECT_EQ(w.LongestTitle, tc.longest);
    EXPECT_EQ(w.Left, tc.left);
    EXPECT_EQ(w.Top, tc.top);
    EXPECT_EQ(CharAt(p, tc.left, tc.topBorderRow), 218);
    EXPECT_EQ(CharAt(p, tc.rightBorderColumn, tc.topBorderRow), 183);
    EXPECT_EQ(CharAt(p, tc.left, tc.bottomBorderRow), 212);
    EXPECT_EQ(CharAt(p, tc.rightBorderColumn, tc.bottomBorderRow), 188);
    EXPECT_EQ(81 - w.Left, tc.rightBorderColumn);
    EXPECT_EQ(w.Top + w.RowCount + 4, tc.bottomBorderRow);
  }
}

TEST(MenuLayout, MainMenuFrameInsideAndTitles) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  shell::FillTableOfContents(p);
  FillPage(p);
  const auto before = SnapshotPage(p);
  MenuWindow w;
  DrawMenu(p, 1, w);

  // Every frame character carries its own colour.
  auto frame = [&](int c, int r, std::uint8_t ch) {
    EXPECT_EQ(CharAt(p, c, r), ch) << c << "," << r;
    EXPECT_EQ(AttrAt(p, c, r), Colour(p, ch)) << c << "," << r;
  };
  frame(21, 6, 218);
  frame(60, 6, 183);
  frame(21, 20, 212);
  frame(60, 20, 188);
  for (int c = 22; c <= 59; ++c) {
    frame(c, 6, 196);
    frame(c, 20, 205);
  }
  for (int r = 7; r <= 19; ++r) {
    frame(21, r, 179);
    frame(60, r, 186);
  }
  // The blank rows above and below the titles, and what the titles leave, are 0 on 0.
  for (int c = 22; c <= 59; ++c) {
    EXPECT_EQ(CharAt(p, c, 7), 0);
    EXPECT_EQ(AttrAt(p, c, 7), 0);
    EXPECT_EQ(CharAt(p, c, 19), 0);
    EXPECT_EQ(AttrAt(p, c, 19), 0);
  }
  EXPECT_EQ(CharAt(p, 22, 8), 0);
  EXPECT_EQ(CharAt(p, 23, 8), 0);
  EXPECT_EQ(AttrAt(p, 23, 8), 0);
  // Left alignment: every title starts in column 24; rows 8..18 list the 11 rows in order.
  const std::vector<std::string> expected = {
      "LOGIN",
      "Eredm\x82nyhirdet\x82s",
      "Az 1001(+23) karakter mes\x82i",
      "Az \xa3j m\xa0zolm\xa0nyok",
      "Ment\x81nk, l\xa0ttunk, j\x94tt\x81nk",
      "Lapszemle (fanti newsok)",
      "Stoberpunk rovat (k\x81\x62\x65rm\xa0nia!)",
      "AUD&D-rovat (Advanced Upgraded...)",
      "Vegyes savany\xa3s\xa0g",
      "S\x81ppeszt\x93, avagy be\xa0ll\xa1t\xa0sok",
      "LOGOUT",
  };
  for (int k = 1; k <= 11; ++k) {
    const std::string& t = expected[k - 1];
    EXPECT_EQ(RowText(p, 7 + k, 24, 23 + static_cast<int>(t.size())), t) << "place " << k;
    for (std::size_t j = 0; j < t.size(); ++j) {
      EXPECT_EQ(AttrAt(p, 24 + static_cast<int>(j), 7 + k), Colour(p, t[j]));
    }
    const int after = 24 + static_cast<int>(t.size());
    if (after <= 59) {
      EXPECT_EQ(CharAt(p, after, 7 + k), 0);
    }
  }
  // Nothing outside the window changed.
  const auto now = SnapshotPage(p);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r >= 6 && r <= 20 && c >= 21 && c <= 60) continue;
      const auto o = screen::CellOffset(c, r);
      ASSERT_EQ(now[o], before[o]) << c << "," << r;
      ASSERT_EQ(now[o + 1], before[o + 1]) << c << "," << r;
    }
  }
}

struct AlignmentCase {
  std::uint8_t alignment;
  int titleLength;
  int expectedStart;
};

TEST(MenuLayout, CentredTitlesStartHalfTheSpareWidthIn) {
  // Longest 34 gives Left 21; a title starts in 24 plus (34 - n) / 2 rounded down when centred.
  const AlignmentCase cases[] = {
      {1, 34, 24}, {1, 25, 28}, {1, 33, 24}, {1, 1, 40},  {1, 0, 0},
      {2, 25, 24}, {2, 1, 24},  {0, 25, 24}, {3, 25, 24},
  };
  for (const auto& tc : cases) {
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    p.settings.Alignment = tc.alignment;
    MakeMenu(p, {std::string(34, 'L'), std::string(tc.titleLength, 'T')});
    MenuWindow w;
    DrawMenu(p, 42, w);
    ASSERT_EQ(w.Left, 21);
    SCOPED_TRACE("alignment " + std::to_string(tc.alignment) + " length " +
                 std::to_string(tc.titleLength));
    // Row of place 2 is Top + 4.
    const int row = w.Top + 4;
    for (int c = 22; c <= 59; ++c) {
      const bool inTitle =
          tc.titleLength > 0 && c >= tc.expectedStart && c < tc.expectedStart + tc.titleLength;
      EXPECT_EQ(CharAt(p, c, row), inTitle ? 'T' : 0) << "column " << c;
    }
  }
}

TEST(MenuLayout, TwentyRowsFillTheScreenUnderTheTitleBar) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  MakeMenu(p, std::vector<std::string>(20, "Sor"));
  FillPage(p);
  const std::string row1 = RowText(p, 1);
  MenuWindow w;
  DrawMenu(p, 42, w);
  EXPECT_EQ(w.Top, 1);
  EXPECT_EQ(CharAt(p, w.Left, 2), 218);
  EXPECT_EQ(CharAt(p, w.Left, 25), 212);
  EXPECT_EQ(RowText(p, 1), row1);
}

TEST(MenuLayout, AnEmptyMenuIsAnEmptyWindow) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  MakeMenu(p, {});
  MenuWindow w;
  DrawMenu(p, 42, w);
  EXPECT_EQ(w.RowCount, 0);
  EXPECT_EQ(w.LongestTitle, 0);
  EXPECT_EQ(w.Left, 38);
  EXPECT_EQ(w.Top, 11);
  EXPECT_EQ(CharAt(p, 38, 12), 218);
  EXPECT_EQ(CharAt(p, 43, 15), 188);
}

// Too large a menu is clipped to the page: nothing lands outside rows 1..25, in the memory
// after the page or before it.
TEST(MenuLayout, OversizedMenusAreClippedToThePage) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  MakeMenu(p, std::vector<std::string>(30, "Sor"));
  const std::uint16_t seg = platform::kColourTextSegment;
  for (std::uint32_t o = 0; o < 0x8000; ++o) m.pc.Poke(seg, static_cast<std::uint16_t>(o), 0xA5);
  MenuWindow w;
  DrawMenu(p, 42, w);
  EXPECT_EQ(w.Left, 36);
  EXPECT_EQ(w.Top, -4);  // (24 - 34) / 2 + 1, truncating toward zero
  for (std::uint32_t o = 4000; o < 0x8000; ++o) {
    ASSERT_EQ(m.pc.Peek(seg, static_cast<std::uint16_t>(o)), 0xA5) << "offset " << o;
  }
  // Title k is on row Top + 2 + k, so rows 1..25 show titles 3..27 between the side borders.
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(CharAt(p, 36, r), 179) << "left border on row " << r;
    EXPECT_EQ(CharAt(p, 45, r), 186) << "right border on row " << r;
    EXPECT_EQ(RowText(p, r, 39, 41), "Sor") << "row " << r;
    EXPECT_EQ(CharAt(p, 35, r), 0xA5) << "left of the window on row " << r;
    EXPECT_EQ(CharAt(p, 46, r), 0xA5) << "right of the window on row " << r;
  }
}

// A title field holds 60 characters, so no title reaches the right border; the widest window
// still has its borders on the page.
TEST(MenuLayout, TheWidestTitleKeepsTheWindowOnThePage) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  MakeMenu(p, {std::string(80, 'W'), "Sor"});
  EXPECT_EQ(p.shell.MenuTable[1].Title.size(), 60u);
  MenuWindow w;
  DrawMenu(p, 42, w);
  EXPECT_EQ(w.Left, 8);
  const int row = w.Top + 3;
  EXPECT_EQ(RowText(p, row, 11, 70), std::string(60, 'W'));
  EXPECT_EQ(CharAt(p, 71, row), 0);
  EXPECT_EQ(CharAt(p, 72, row), 0);
  EXPECT_EQ(CharAt(p, 73, row), 186);
}

TEST(MenuLayout, ToggleHighlightTwiceRestoresEveryByte) {
  for (const std::uint8_t mode : {0, 1}) {
    for (const std::uint8_t highlight : {0, 1, 5, 7, 15}) {
      TestMachine m;
      Program& p = *m.program;
      UseTestScheme(p);
      p.settings.DisplayMode = mode;
      p.settings.HighlightColour = highlight;
      FillPage(p, 77);
      // Some cells of 0 and 255 so that the monochrome rule has something to change.
      for (int c = 1; c <= 80; c += 3) screen::PutChar(p, c, 12, c % 2 ? 0 : 255);
      const auto before = SnapshotPage(p);
      ToggleHighlight(p, 1, 12, 80);
      if (highlight % 16 != 0) {
        EXPECT_NE(SnapshotPage(p), before);
      }
      ToggleHighlight(p, 1, 12, 80);
      EXPECT_EQ(SnapshotPage(p), before) << "mode " << int{mode} << " colour " << int{highlight};
    }
  }
}

struct HighlightCell {
  std::uint8_t displayMode;
  std::uint8_t ch;
  std::uint8_t attr;
  std::uint8_t expected;
};

TEST(MenuLayout, ToggleHighlightXorsTheBackgroundNibble) {
  // HighlightColour 5 gives 50h; in monochrome only characters 0 and 255 take the bar.
  const HighlightCell cases[] = {
      {0, 'A', 0x0E, 0x5E}, {0, ' ', 0x07, 0x57}, {0, 0, 0x00, 0x50},   {0, 'Z', 0xF1, 0xA1},
      {1, 0, 0x00, 0x50},   {1, 255, 0x07, 0x57}, {1, ' ', 0x07, 0x07}, {1, 'A', 0x0E, 0x0E},
  };
  for (const auto& tc : cases) {
    TestMachine m;
    Program& p = *m.program;
    UseTestScheme(p);
    p.settings.DisplayMode = tc.displayMode;
    screen::PutCell(p, 30, 10, tc.ch, tc.attr);
    screen::PutCell(p, 29, 10, 0, 0x00);
    screen::PutCell(p, 31, 10, 0, 0x00);
    ToggleHighlight(p, 30, 10, 30);
    EXPECT_EQ(AttrAt(p, 30, 10), tc.expected)
        << "mode " << int{tc.displayMode} << " char " << int{tc.ch};
    EXPECT_EQ(CharAt(p, 30, 10), tc.ch);
    EXPECT_EQ(AttrAt(p, 29, 10), 0x00) << "only FromCol..ToCol change";
    EXPECT_EQ(AttrAt(p, 31, 10), 0x00);
  }
  // A highlight colour above 15 loses its high bits in the 8-bit shift.
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  p.settings.HighlightColour = 0x13;
  screen::PutCell(p, 5, 5, 'x', 0x07);
  ToggleHighlight(p, 5, 5, 5);
  EXPECT_EQ(AttrAt(p, 5, 5), 0x37);
}

TEST(MenuLayout, ToggleHighlightWithFromAfterToChangesNothing) {
  TestMachine m;
  Program& p = *m.program;
  UseTestScheme(p);
  FillPage(p);
  const auto before = SnapshotPage(p);
  ToggleHighlight(p, 30, 10, 29);
  EXPECT_EQ(SnapshotPage(p), before);
  // Cells off the page are not written either.
  ToggleHighlight(p, 79, 26, 90);
  ToggleHighlight(p, 0, 0, 0);
  EXPECT_EQ(SnapshotPage(p), before);
}

}  // namespace
}  // namespace menu
