// Tests of the menu loop in-process: keys and wrapping, the mouse, MenuResult and LastRow, and
// the bookmark keys on rows that open nothing.
#include "menu/menu_interaction.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/menu_layout.h"
#include "screen/mouse.h"
#include "screen/screen_fixture.h"
#include "screen/text_page.h"
#include "shell/dispatch.h"
#include "shell/table_of_contents.h"
#include "support/test_machine.h"

namespace menu {
namespace {

using testsupport::SnapshotPage;
using testsupport::TestMachine;
using testsupport::UseTestScheme;

// The menu polls the mouse once more after the key that ends it; a pause at the end of each
// script lets those polls find nothing instead of an exhausted script.
std::string WithPause(const std::string& script) {
  return testsupport::Settle(script) + "wait 100\n";
}

// A machine whose program has the table of contents, a colour page and a mouse, showing `menu`.
struct MenuMachine {
  explicit MenuMachine(const std::string& script, std::uint8_t menu = 1) : m(WithPause(script)) {
    Program& p = *m.program;
    UseTestScheme(p);
    shell::FillTableOfContents(p);
    screen::ResetMouse(p);
    p.shell.CurrentMenu = menu;
  }
  Program& P() { return *m.program; }
  std::int32_t Run() { return RunMenu(P(), P().shell.CurrentMenu, shell::OpenRowArticle); }
  TestMachine m;
};

// The place whose bar is shown in a colour menu: the bar's first column is a blank inside cell,
// so it holds the highlight colour only on the highlighted row.
int HighlightedPlace(Program& p, std::uint8_t menuNo) {
  // The bar is read from the page as it is; drawing the menu again only gives its geometry.
  const auto page = SnapshotPage(p);
  MenuWindow w;
  DrawMenu(p, menuNo, w);
  int found = 0;
  for (int k = 1; k <= w.RowCount; ++k) {
    const auto o = screen::CellOffset(w.Left + 2, w.Top + 2 + k);
    if (page[o + 1] == static_cast<std::uint8_t>(p.settings.HighlightColour << 4)) {
      EXPECT_EQ(found, 0) << "two rows highlighted";
      found = k;
    }
  }
  return found;
}

struct KeyCase {
  const char* script;
  std::int32_t result;
  int lastRow;
};

TEST(MenuInteraction, KeysMoveTheBarWrapAndEndWithEnterOrEsc) {
  const KeyCase cases[] = {
      {"key Enter", 26001, 1},
      {"key Down\nkey Enter", 26002, 2},
      // Place 6 skips the empty position 6 of the table.
      {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter", 26007, 6},
      {"key Up\nkey Enter", 26100, 11},
      {"key End\nkey Enter", 26100, 11},
      {"key End\nkey Down\nkey Enter", 26001, 1},
      {"key Down\nkey Down\nkey Home\nkey Enter", 26001, 1},
      {"key Up\nkey Up\nkey Enter", 26011, 10},
      {"key Esc", 54001, 1},
      {"key Down\nkey Down\nkey Esc", 54003, 3},
      // Keys the menu does not use change nothing.
      {"key F1\nkey Ctrl+F1\nkey Ctrl+F10\nkey PgUp\nkey PgDn\nkey Left\nkey Right\nkey a\n"
       "key 7\nkey Space\nkey F10\nkey Alt+x\nkey Down\nkey Enter",
       26002, 2},
  };
  for (const auto& tc : cases) {
    MenuMachine mm(tc.script);
    EXPECT_EQ(mm.Run(), tc.result) << tc.script;
    EXPECT_EQ(mm.P().shell.LastRow[1], tc.lastRow) << tc.script;
    EXPECT_EQ(HighlightedPlace(mm.P(), 1), tc.lastRow) << tc.script;
  }
}

TEST(MenuInteraction, TheMenuOpensOnTheRowItWasLeftOn) {
  MenuMachine mm("key Down\nkey Down\nkey Esc\nkey Enter");
  EXPECT_EQ(mm.Run(), 54003);
  EXPECT_EQ(mm.Run(), 26003);
  EXPECT_EQ(mm.P().shell.LastRow[1], 3);
  EXPECT_EQ(mm.P().shell.LastRow[2], 1) << "other menus keep their own row";
}

TEST(MenuInteraction, UpAndDownWrapInASmallMenu) {
  MenuMachine up("key Up\nkey Enter", 17);
  EXPECT_EQ(up.Run(), 26090);
  MenuMachine down("key Down\nkey Down\nkey Enter", 17);
  EXPECT_EQ(down.Run(), 26089);
}

struct ClickCase {
  int column, row;
  std::int32_t result;  // after the click, "key Down" and "key Enter" follow
};

TEST(MenuInteraction, LeftClicksPickOnlyTheBarSpanOfATitleRow) {
  // Main menu: Left 21, Top 5; titles on rows 8..18; bar columns 23..58.
  const ClickCase cases[] = {
      {23, 8, 26001},
      {58, 18, 26100},
      {40, 13, 26007},
      {30, 9, 26002},
      // The rest of the window, and outside it, does nothing: the bar goes from place 1 to 2.
      {22, 10, 26002},  // inside column next to the left border
      {59, 10, 26002},  // inside column next to the right border
      {21, 10, 26002},  // left border
      {60, 10, 26002},  // right border
      {40, 7, 26002},   // blank row above the first title
      {40, 19, 26002},  // blank row below the last title
      {40, 6, 26002},   // top border
      {40, 20, 26002},  // bottom border
      {5, 3, 26002},    // the background
      {40, 1, 26002},   // the title bar
  };
  for (const auto& tc : cases) {
    const std::string script = "click " + std::to_string(tc.column) + " " + std::to_string(tc.row) +
                               "\nkey Down\nkey Enter";
    MenuMachine mm(script);
    EXPECT_EQ(mm.Run(), tc.result) << tc.column << "," << tc.row;
  }
}

TEST(MenuInteraction, AClickReturnsOnceTheButtonIsReleased) {
  MenuMachine mm("move 40 13\npress left\nwait 200\nrelease left\nkey Enter");
  EXPECT_EQ(mm.Run(), 26007);
  EXPECT_FALSE(screen::LeftButtonDown(mm.P()));
  EXPECT_EQ(mm.P().shell.LastRow[1], 6);
  EXPECT_EQ(HighlightedPlace(mm.P(), 1), 6);
}

TEST(MenuInteraction, RightClickBacksOutExceptInTheMainMenu) {
  // The menu asks for the left button before the right one, so the right button is held
  // across a few polls, as a hand holds it.
  MenuMachine main("key Down\nmove 40 12\npress right\nwait 50\nrelease right\nkey Enter");
  EXPECT_EQ(main.Run(), 26002) << "the right button does nothing in the main menu";

  MenuMachine section("key Down\nmove 5 3\npress right\nwait 50\nrelease right\nkey Enter", 2);
  EXPECT_EQ(section.Run(), 54015);
  EXPECT_EQ(section.P().shell.LastRow[2], 2);
}

TEST(MenuInteraction, WithoutAMouseTheMouseCommandsDoNothing) {
  platform::PcConfig config;
  config.mousePresent = false;
  TestMachine m(WithPause("click 40 13\nkey Enter"), config);
  Program& p = *m.program;
  UseTestScheme(p);
  shell::FillTableOfContents(p);
  screen::ResetMouse(p);
  ASSERT_EQ(p.screen.MousePresent, 0);
  p.shell.CurrentMenu = 1;
  EXPECT_EQ(RunMenu(p, 1, shell::OpenRowArticle), 26001);
}

struct BookmarkCase {
  const char* key;
  int bookmark;
  std::uint8_t row;
  std::int32_t result;  // after "key Enter"
  std::uint8_t menuAfter;
};

// Bookmarks on rows that open no article move to the row's menu, on that row, and open nothing;
// bookmarks that point nowhere do nothing at all.
TEST(MenuInteraction, QuickOpenMovesToTheBookmarkedRowsMenu) {
  const BookmarkCase cases[] = {
      {"Alt+F1", 1, 90, 26090, 17},
      {"Alt+1", 1, 90, 26090, 17},
      {"Alt+F5", 5, 84, 26084, 10},
      {"Alt+5", 5, 84, 26084, 10},
      {"Alt+F10", 10, 97, 26097, 19},
      {"Alt+0", 10, 97, 26097, 19},
      {"Alt+9", 9, 3, 26003, 1},
      {"Alt+F9", 9, 23, 26023, 2},
      // Empty, outside the table, or a row of no menu: nothing happens.
      {"Alt+F4", 4, 0, 26002, 1},
      {"Alt+4", 4, 0, 26002, 1},
      {"Alt+2", 2, 6, 26002, 1},
      {"Alt+2", 2, 150, 26002, 1},
      {"Alt+F3", 3, 101, 26002, 1},
      {"Alt+3", 3, 255, 26002, 1},
      // Another bookmark's key does not use this one.
      {"Alt+7", 8, 90, 26002, 1},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string(tc.key) + " row " + std::to_string(tc.row));
    MenuMachine mm(std::string("key Down\nkey ") + tc.key + "\nkey Enter");
    mm.P().viewer.BookmarkTable[tc.bookmark].Row = tc.row;
    mm.P().viewer.BookmarkTable[tc.bookmark].Line = 7;
    EXPECT_EQ(mm.Run(), tc.result);
    EXPECT_EQ(mm.P().shell.CurrentMenu, tc.menuAfter);
    if (tc.menuAfter != 1) {
      EXPECT_EQ(mm.P().shell.LastRow[1], 1) << "the menu left by a quick-open keeps its row";
    }
  }
}

TEST(MenuInteraction, AnIgnoredBookmarkLeavesTheScreenAlone) {
  MenuMachine plain("key Down\nkey Enter");
  plain.Run();
  MenuMachine empty("key Down\nkey Alt+F4\nkey Alt+4\nkey Enter");
  empty.P().viewer.BookmarkTable[4].Row = 0;
  empty.Run();
  EXPECT_EQ(SnapshotPage(empty.P()), SnapshotPage(plain.P()));
}

TEST(MenuInteraction, QuickOpenRedrawsTheFrameAndTheNewMenu) {
  MenuMachine mm("key Alt+1\nkey Enter");
  Program& p = mm.P();
  p.viewer.BookmarkTable[1].Row = 92;  // "Minta", place 2 of menu 18
  testsupport::FillPage(p);
  EXPECT_EQ(mm.Run(), 26092);
  EXPECT_EQ(testsupport::RowText(p, 1, 34, 48), "Vexmorandil XI.");
  EXPECT_EQ(screen::CharAt(p, 1, 2), 'V') << "the background is drawn again";
  EXPECT_EQ(HighlightedPlace(p, 18), 2);
  EXPECT_EQ(p.shell.LastRow[18], 2);
}

}  // namespace
}  // namespace menu
