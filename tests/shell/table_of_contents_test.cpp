// Tests of the built-in table of contents: the rows of each menu, where Esc leads, the first
// rows lit, and the positions that bookmarks rely on.
#include "shell/table_of_contents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "program.h"
#include "shell/row_kinds.h"
#include "support/test_machine.h"
#include "text/code_page.h"

namespace shell {
namespace {

using testsupport::TestMachine;

// Checks the table in which the rows of all menus share one array and belong to a menu through
// MenuNo. Filled makes a fresh machine and fills its table, and most tests only read the result;
// the last one spoils the table first and fills it itself. PositionsOf collects where a menu's
// rows lie, and Text turns stored bytes into a string so that titles and targets compare byte for
// byte. A row's Kind decides how its Target reads: a file name, a menu number, the number of a
// choice, or nothing.
std::string Text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Scans upwards, so the result is sorted: menu 4 gives 36, 37, 40. Rows above 100 are not looked
// at here; the test of empty rows covers them.
std::vector<int> PositionsOf(const Program& p, int menuNo) {
  std::vector<int> out;
  for (int i = 1; i <= 100; ++i) {
    if (p.shell.MenuTable[i].MenuNo == menuNo) out.push_back(i);
  }
  return out;
}

struct Filled {
  // The member m is declared further down but is already constructed when this body runs.
  Filled() { FillTableOfContents(*m.program); }
  const Program& P() const { return *m.program; }
  TestMachine m;
};

TEST(TableOfContents, TheMainMenuListsItsElevenRowsInOrder) {
  Filled f;
  // The titles are raw code-page bytes. A hex escape swallows every hex digit after it, so the b
  // and e that follow \x81 in one title are written as escapes too; the r after them is no hex
  // digit and ends the last one.
  const std::vector<std::string> titles = {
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
  // A row's position is not its place in the menu: the sixth row lies at 7, because 6 is empty,
  // and LOGOUT lies at 100.
  const std::vector<int> positions = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 100};
  // Must hold before the loop, which uses the same k for positions and titles.
  ASSERT_EQ(PositionsOf(f.P(), 1), positions);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    EXPECT_EQ(Text(f.P().shell.MenuTable[positions[k]].Title.View()), titles[k])
        << "place " << k + 1;
  }
  EXPECT_EQ(f.P().shell.MenuTable[100].Kind, KindLogout);
  EXPECT_EQ(f.P().shell.MenuTable[1].Kind, KindArticle);
  EXPECT_EQ(Text(f.P().shell.MenuTable[1].Target.View()), "BEVEZETO.DAT");
  EXPECT_EQ(Text(f.P().shell.MenuTable[2].Target.View()), "CREDITS.DAT");
}

struct MenuShape {
  int menuNo;
  std::vector<int> positions;
  std::uint8_t contentKind;  // of every row but the last "Vissza" (0: mixed, not checked)
};

TEST(TableOfContents, EachMenuHoldsItsRowsAtTheirPositions) {
  // Both ends are included and the tail follows: range(14, 21, {23}) gives 14 to 21 and then 23,
  // nine rows.
  auto range = [](int from, int to, std::vector<int> tail) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  const MenuShape shapes[] = {
      {2, range(14, 21, {23}), KindArticleNoPrint},
      {3, range(24, 29, {35}), 0},
      {4, {36, 37, 40}, KindArticle},
      {6, {41, 42, 43, 44}, KindArticle},
      {7, range(45, 49, {52}), KindArticle},
      {8, range(53, 56, {59}), KindArticle},
      {9, range(60, 72, {76}), KindArticle},
      {10, range(81, 88, {}), 0},
      {17, {89, 90}, KindAlignment},
      {18, {91, 92}, KindHeaderStyle},
      {19, range(93, 97, {}), 0},
  };
  Filled f;
  const auto& table = f.P().shell.MenuTable;
  for (const auto& shape : shapes) {
    SCOPED_TRACE("menu " + std::to_string(shape.menuNo));
    ASSERT_EQ(PositionsOf(f.P(), shape.menuNo), shape.positions);
    // Menus 17 and 18 have no "Vissza" row, so their last row is an ordinary choice and is checked
    // as content.
    const bool endsWithBack = shape.menuNo != 17 && shape.menuNo != 18;
    // Menu 4 has three positions and so two content rows; menu 17 has two positions and both are
    // content.
    const std::size_t contentRows = shape.positions.size() - (endsWithBack ? 1 : 0);
    for (std::size_t k = 0; k < contentRows; ++k) {
      const MenuRow& row = table[shape.positions[k]];
      EXPECT_FALSE(row.Title.empty());
      if (shape.contentKind != 0) {
        EXPECT_EQ(row.Kind, shape.contentKind) << shape.positions[k];
      }
    }
    if (endsWithBack) {
      const MenuRow& back = table[shape.positions.back()];
      EXPECT_EQ(Text(back.Title.View()), "Vissza");
      EXPECT_EQ(back.Kind, KindSubmenu);
      // The way back leads to the parent menu: 10 for the character sets, the main menu for the
      // others, including menu 10 itself.
      EXPECT_EQ(Text(back.Target.View()), shape.menuNo == 19 ? "10" : "1");
    }
  }
  // The rows named by the issue's own pages and the picture series.
  EXPECT_EQ(Text(table[48].Target.View()), "CYBTSHOP.DAT");
  EXPECT_EQ(Text(table[70].Target.View()), "HAJOS.DAT");
  EXPECT_EQ(Text(table[29].Target.View()), "ADD1.PCX");
  EXPECT_EQ(table[29].Kind, KindPictureSeries);
  // Menu 3 mixes single pictures with the series at 29, so its shape above carries 0 and the kinds
  // are checked here.
  for (int i = 24; i <= 28; ++i) EXPECT_EQ(table[i].Kind, KindPicture) << i;
}

TEST(TableOfContents, TheSettingsRowsAndTheirTargets) {
  struct Row {
    int position;
    std::uint8_t kind;
    const char* target;
  };
  // Submenu rows carry the number of the menu they open, as 81 opens menu 17 with rows 89 and 90.
  // Alignment, header and character-set rows carry the number of the choice, and rows that just
  // act carry nothing.
  const Row rows[] = {
      {81, KindSubmenu, "17"},  {82, KindColourEditor, ""}, {83, KindSubmenu, "18"},
      {84, KindSubmenu, "19"},  {85, KindSaveSettings, ""}, {86, KindLoadSettings, ""},
      {87, KindDefaults, ""},   {88, KindSubmenu, "1"},     {89, KindAlignment, "1"},
      {90, KindAlignment, "2"}, {91, KindHeaderStyle, "1"}, {92, KindHeaderStyle, "2"},
      {93, KindCharset, "1"},   {94, KindCharset, "2"},     {95, KindCharset, "3"},
      {96, KindCharset, "4"},   {97, KindSubmenu, "10"},    {100, KindLogout, ""},
  };
  Filled f;
  for (const auto& r : rows) {
    const MenuRow& row = f.P().shell.MenuTable[r.position];
    EXPECT_EQ(row.Kind, r.kind) << r.position;
    EXPECT_EQ(Text(row.Target.View()), r.target) << r.position;
  }
  EXPECT_EQ(Text(f.P().shell.MenuTable[94].Title.View()), "K\x94z\x82pkori ihlet\x82s\x96");
  EXPECT_EQ(Text(f.P().shell.MenuTable[96].Title.View()), "A ZOZ.COM bet\x96k\x82szlete");
}

TEST(TableOfContents, EmptyRowsBelongToNoMenuAndNoRowLeadsNowhere) {
  Filled f;
  const auto& table = f.P().shell.MenuTable;
  // These 24 gaps leave 76 rows in use, the sum of the rows of all the menus listed in the tests
  // above.
  const std::set<int> empty = {6,  12, 13, 22, 30, 31, 32, 33, 34, 38, 39, 50,
                               51, 57, 58, 73, 74, 75, 77, 78, 79, 80, 98, 99};
  for (int i = 1; i <= 200; ++i) {
    const MenuRow& row = table[i];
    if (i > 100 || empty.count(i)) {
      EXPECT_EQ(row.MenuNo, 0) << i;
      EXPECT_EQ(row.Kind, 0) << i;
      EXPECT_TRUE(row.Title.empty()) << i;
      EXPECT_TRUE(row.Target.empty()) << i;
      // An empty row has no target to convert or measure, so the checks below must not see it.
      continue;
    }
    EXPECT_NE(row.MenuNo, 0) << i;
    EXPECT_LE(row.Title.size(), 60u) << i;
    if (row.Kind == KindSubmenu) {
      // A target that is not a number makes stoi throw, which fails the test as well.
      const int target = std::stoi(Text(row.Target.View()));
      EXPECT_FALSE(PositionsOf(f.P(), target).empty())
          << "row " << i << " leads to menu " << target;
    }
    // Names of articles and pictures fit the archive's 12 characters and end as their kind says.
    if (row.Kind == KindArticle || row.Kind == KindArticleNoPrint || row.Kind == KindPicture ||
        row.Kind == KindPictureSeries) {
      const std::string name = Text(row.Target.View());
      EXPECT_LE(name.size(), 12u) << i;
      const bool picture = row.Kind == KindPicture || row.Kind == KindPictureSeries;
      // Takes the last four characters: BEVEZETO.DAT has 12, so the part from index 8 is ".DAT".
      EXPECT_EQ(name.substr(name.size() - 4), picture ? ".PCX" : ".DAT") << i;
    }
  }
}

TEST(TableOfContents, ParentsAndLastRows) {
  Filled f;
  const auto& shell = f.P().shell;
  for (int m = 1; m <= 100; ++m) {
    // Menus default to the main menu as parent. The main menu has none, and 17 to 19 hang below
    // the settings menu, 10. All 100 numbers are checked, even those without rows.
    int parent = 1;
    if (m == 1) parent = 0;
    if (m >= 17 && m <= 19) parent = 10;
    EXPECT_EQ(shell.ParentMenu[m], parent) << "menu " << m;
    EXPECT_EQ(shell.LastRow[m], 1) << "menu " << m;
  }
}

TEST(TableOfContents, FillingStartsFromAnEmptyTable) {
  TestMachine m;
  Program& p = *m.program;
  // The old contents look real: every row claims to belong to menu 3, so any row that filling
  // fails to clear would still count there.
  for (auto& row : p.shell.MenuTable) {
    row.Kind = 7;
    row.MenuNo = 3;
    row.Title.Assign(std::vector<std::uint8_t>{'x'});
  }
  p.shell.LastRow.fill(9);
  p.shell.ParentMenu.fill(9);
  FillTableOfContents(p);
  EXPECT_EQ(p.shell.MenuTable[6].MenuNo, 0);
  EXPECT_EQ(p.shell.MenuTable[150].Kind, 0);
  EXPECT_TRUE(p.shell.MenuTable[200].Title.empty());
  // The seven are 24 to 29 and 35; a leftover in any gap would raise the count.
  EXPECT_EQ(PositionsOf(p, 3).size(), 7u);
  EXPECT_EQ(p.shell.LastRow[3], 1);
  EXPECT_EQ(p.shell.ParentMenu[50], 1);
}

}  // namespace
}  // namespace shell
