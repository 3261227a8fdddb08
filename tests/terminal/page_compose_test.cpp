// The text page as terminal cells: the code page, colours, blink, centring, the mouse pointer,
// and the notice for a terminal that is too small.
#include "hosts/terminal/page_compose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

TEST(PageCompose, CellsThroughTheCodePage) {
  struct Case {
    std::uint8_t ch, attr;
    Cell cell;
  };
  const Case cases[] = {
      {0x00, 0x07, {U' ', kDefaultColour, DosColour(0), 0}},  // code 0 is a blank
      {0x20, 0xCE, {U' ', kDefaultColour, DosColour(4), 0}},  // a blank shows no blink
      {0x41, 0x1E, {U'A', DosColour(14), DosColour(1), 0}},
      {0x41, 0x9E, {U'A', DosColour(14), DosColour(1), kStyleBlink}},
      {0x8F, 0x07, {U'Á', DosColour(7), DosColour(0), 0}},
      {0x93, 0x70, {U'ő', DosColour(0), DosColour(7), 0}},
      {0xA7, 0x0F, {U'Ő', DosColour(15), DosColour(0), 0}},
      {0x96, 0x07, {U'ű', DosColour(7), DosColour(0), 0}},
      {0x01, 0x07, {U'\u263A', DosColour(7), DosColour(0), 0}},
      {0x1F, 0x07, {U'\u25BC', DosColour(7), DosColour(0), 0}},
      {0xC4, 0x07, {U'\u2500', DosColour(7), DosColour(0), 0}},
      {0xDB, 0x07, {U'\u2588', DosColour(7), DosColour(0), 0}},
      {0xFF, 0x07, {U'\u00A0', DosColour(7), DosColour(0), 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageCell(c.ch, c.attr), c.cell) << std::hex << int(c.ch) << " " << int(c.attr);
  }
}

// A terminal with a row below the page names the help key there, right-aligned under the page;
// one of 25 rows right of the page's last row when that margin is wide enough; an exact 80 x 25
// has no room for it, and the page itself never shows it.
TEST(PageCompose, TheHelpKeyOutsideThePageWhereThereIsRoom) {
  const std::vector<std::uint8_t> page(4000, 0);
  const std::u32string hint = U"F1: súgó / help";
  const int length = static_cast<int>(hint.size());
  enum Where { None, Below, Right };
  const struct {
    int width, height;
    Where where;
  } kCases[] = {{80, 25, None},   {100, 25, None}, {110, 25, None},
                {111, 25, Right}, {80, 26, Below}, {120, 40, Below}};
  for (const auto& c : kCases) {
    Grid grid(c.width, c.height);
    const PageOrigin origin = CentrePage(c.width, c.height);
    ComposeTextPage(page, -1, origin, grid);
    const auto textAt = [&](int x0, int y) {
      std::u32string text;
      for (int x = x0; x < x0 + length && x < c.width && y < c.height; ++x)
        text += grid.At(x, y).ch;
      return text;
    };
    EXPECT_EQ(textAt(origin.left + 80 - length, origin.top + 25) == hint, c.where == Below)
        << c.width << " x " << c.height;
    EXPECT_EQ(textAt(origin.left + 81, origin.top + 24) == hint, c.where == Right)
        << c.width << " x " << c.height;
    int hintCells = 0;
    for (const Cell& cell : grid.cells) hintCells += cell.ch != U' ';
    EXPECT_EQ(hintCells, c.where == None ? 0 : 12) << c.width << " x " << c.height;  // 3 spaces
    for (int y = origin.top; y < origin.top + 25; ++y) {
      for (int x = origin.left; x < origin.left + 80; ++x) ASSERT_EQ(grid.At(x, y).ch, U' ');
    }
  }
}

TEST(PageCompose, CentredInALargerTerminal) {
  struct Case {
    int width, height, left, top;
  };
  // At 24 rows the page's first row is above the terminal.
  const Case cases[] = {{80, 25, 0, 0},    {81, 26, 0, 0},  {100, 30, 10, 2},
                        {200, 60, 60, 17}, {80, 24, 0, -1}, {120, 24, 20, -1}};
  for (const Case& c : cases) {
    const PageOrigin origin = CentrePage(c.width, c.height);
    EXPECT_EQ(origin.left, c.left) << c.width << "x" << c.height;
    EXPECT_EQ(origin.top, c.top) << c.width << "x" << c.height;
  }
}

TEST(PageCompose, PageMarginsAndPointer) {
  std::vector<std::uint8_t> page(4000);
  for (int i = 0; i < 2000; ++i) {
    page[i * 2] = static_cast<std::uint8_t>('a' + i % 26);
    page[i * 2 + 1] = 0x1E;
  }
  Grid grid(100, 30);
  const int pointer = 12 * 80 + 40;
  ComposeTextPage(page, pointer, CentrePage(100, 30), grid);
  EXPECT_EQ(grid.At(10, 2), (Cell{U'a', DosColour(14), DosColour(1), 0}));
  EXPECT_EQ(grid.At(89, 26), PageCell(page[3998], 0x1E));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 2}, {90, 2}, {10, 1}, {10, 27}}) {
    EXPECT_EQ(grid.At(x, y), Cell{}) << x << "," << y;  // the margins are the terminal's own
  }
  // The pointer's cell has its colours swapped: yellow on blue becomes light blue on brown.
  EXPECT_EQ(PointerAttribute(0x1E), 0x69);
  EXPECT_EQ(grid.At(50, 14), PageCell(page[pointer * 2], 0x69));
  EXPECT_EQ(PointerAttribute(0x9F), 0xF9);  // blink and intensity stay
}

TEST(PageCompose, At24RowsThePageShowsFromItsSecondRow) {
  std::vector<std::uint8_t> page(4000);
  for (int i = 0; i < 2000; ++i) {
    page[i * 2] = static_cast<std::uint8_t>('A' + (i / 80) % 26);  // each row its own letter
    page[i * 2 + 1] = 0x07;
  }
  Grid grid(80, 24);
  ComposeTextPage(page, -1, CentrePage(80, 24), grid);
  EXPECT_EQ(grid.At(0, 0).ch, U'B');
  EXPECT_EQ(grid.At(79, 23).ch, U'Y');
}

TEST(PageCompose, TheTitleRowAsATerminalTitle) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> row;  // the first row's characters; the rest are code 0
    std::string title;
  };
  const auto row = [](std::initializer_list<const char*> parts) {
    std::vector<std::uint8_t> bytes;
    for (const char* part : parts) {
      for (const char* p = part; *p; ++p) bytes.push_back(static_cast<std::uint8_t>(*p));
    }
    return bytes;
  };
  const Case cases[] = {
      {"the menu's centred name", row({"                 Vexmorandil XI.  "}), "Vexmorandil XI."},
      {"an article: the name, then its title far right",
       row({" Vexmorandil XI.                     LOGIN "}), "Vexmorandil XI. \u2014 LOGIN"},
      {"accented letters through the code page", row({"Eredm\x82nyhirdet\x82s"}),
       "Eredményhirdetés"},
      {"control codes never reach the terminal", row({"a\x1b]2;x\x07", "b\x9b"}),
       "a\u2190]2;x\u2022b\u00A2"},
      {"an empty row", {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> page(4000, 0);
    for (std::size_t i = 0; i < c.row.size(); ++i) page[i * 2] = c.row[i];
    const std::string title = PageTitle(page);
    EXPECT_EQ(title, c.title) << c.what;
    EXPECT_EQ(title.find_first_of("\x1b\x07"), std::string::npos) << c.what;
  }
}

TEST(PageCompose, TooSmallNotice) {
  Grid grid(60, 20);
  ComposeTooSmall(grid);
  std::vector<std::string> rows;
  for (int y = 0; y < grid.height; ++y) {
    std::string row;
    for (int x = 0; x < grid.width; ++x) row.push_back(static_cast<char>(grid.At(x, y).ch));
    rows.push_back(row);
  }
  EXPECT_NE(rows[8].find("at least 80 x 24"), std::string::npos) << rows[8];
  EXPECT_NE(rows[9].find("This one is 60 x 20"), std::string::npos) << rows[9];
  EXPECT_NE(rows[10].find("Ctrl+C"), std::string::npos) << rows[10];
  // Centred: as many blanks before the first line as after it, give or take one.
  const std::size_t start = rows[8].find_first_not_of(' ');
  const std::size_t end = rows[8].find_last_not_of(' ');
  EXPECT_LE(start - (59 - end), 1u);

  Grid tiny(10, 2);  // narrower than the notice: cut, never out of bounds
  ComposeTooSmall(tiny);
  EXPECT_EQ(tiny.At(0, 0).ch, U'v');
}

}  // namespace
}  // namespace terminal
