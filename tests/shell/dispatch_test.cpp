// Tests of the main dispatch loop in-process: moving between menus, Esc to the parent, the end
// of the loop, the settings rows and what each action redraws.
#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/archive.h"
#include "menu/menu_layout.h"
#include "platform/halt.h"
#include "screen/mouse.h"
#include "screen/screen_fixture.h"
#include "screen/text_page.h"
#include "shell/issue_fixture.h"
#include "shell/table_of_contents.h"
#include "support/scenario.h"
#include "support/test_machine.h"

namespace shell {
namespace {

using testsupport::FillPage;
using testsupport::RowText;
using testsupport::SnapshotPage;
using testsupport::TempFolder;
using testsupport::TestMachine;
using testsupport::UseTestScheme;

platform::PcConfig InFolder(const TempFolder& folder) {
  platform::PcConfig config;
  config.directory = folder.Path();
  return config;
}

// The menu polls the mouse once more after the key that ends it; a pause at the end of each
// script lets those polls find nothing instead of an exhausted script.
struct LoopMachine {
  LoopMachine(const std::string& script, std::uint8_t menu, platform::PcConfig config = {})
      : m(testsupport::Settle(script) + "wait 100\n", std::move(config)) {
    Program& p = *m.program;
    UseTestScheme(p);
    FillTableOfContents(p);
    screen::ResetMouse(p);
    screen::ShowMouse(p);  // the start-up leaves the pointer shown
    p.shell.CurrentMenu = menu;
  }
  Program& P() { return *m.program; }
  // Runs the loop; true when it ended by itself, false when the script ran out while the loop
  // was waiting for input (the state can then be looked at as it was at that moment).
  bool Run() {
    try {
      RunMainLoop(P());
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.kind, platform::HaltKind::ScriptExhausted);
      return false;
    }
    return true;
  }
  TestMachine m;
};

// The place of the highlighted row in the menu shown, read from the bar's first column.
int HighlightedPlace(Program& p, std::uint8_t menuNo) {
  const auto page = SnapshotPage(p);
  menu::MenuWindow w;
  menu::DrawMenu(p, menuNo, w);
  for (int k = 1; k <= w.RowCount; ++k) {
    const auto o = screen::CellOffset(w.Left + 2, w.Top + 2 + k);
    if (page[o + 1] == static_cast<std::uint8_t>(p.settings.HighlightColour << 4)) return k;
  }
  return 0;
}

struct WalkCase {
  std::uint8_t startMenu;
  const char* script;
  std::uint8_t menuShown;
};

TEST(Dispatch, RowsAndEscMoveBetweenMenus) {
  const WalkCase cases[] = {
      {1, "key Down\nkey Down\nkey Enter", 2},
      {1, "key Up\nkey Up\nkey Enter", 10},
      {1, "key Down\nkey Down\nkey Enter\nkey Esc", 1},
      {2, "key End\nkey Enter", 1},    // "Vissza"
      {9, "key End\nkey Enter", 1},    // "Vissza"
      {19, "key End\nkey Enter", 10},  // "Vissza" of the font menu leads to the settings
      {10, "key Enter", 17},
      {10, "key Down\nkey Down\nkey Enter", 18},
      {10, "key Down\nkey Down\nkey Down\nkey Enter", 19},
      {2, "key Esc", 1},
      {9, "key Esc", 1},
      {10, "key Esc", 1},
      {17, "key Esc", 10},
      {18, "key Esc", 10},
      {19, "key Esc", 10},
      // A menu without rows of its own still backs out to the main menu.
      {5, "key Esc", 1},
      {50, "key Esc", 1},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE("menu " + std::to_string(tc.startMenu) + ": " + tc.script);
    LoopMachine lm(tc.script, tc.startMenu);
    EXPECT_FALSE(lm.Run());
    EXPECT_EQ(lm.P().shell.CurrentMenu, tc.menuShown);
    EXPECT_EQ(lm.P().shell.QuitRequested, 0);
  }
}

TEST(Dispatch, EscInTheMainMenuEndsTheLoopLikeLogout) {
  LoopMachine logout("key End\nkey Enter", 1);
  EXPECT_TRUE(logout.Run());
  LoopMachine esc("key End\nkey Esc", 1);
  EXPECT_TRUE(esc.Run());
  EXPECT_EQ(esc.P().shell.QuitRequested, 1);
  EXPECT_EQ(logout.P().shell.QuitRequested, 1);
  EXPECT_EQ(SnapshotPage(esc.P()), SnapshotPage(logout.P()));
  EXPECT_EQ(esc.P().shell.LastRow[1], logout.P().shell.LastRow[1]);
  // From a section the first Esc only goes back to the main menu.
  LoopMachine twice("key Esc\nkey Esc", 4);
  EXPECT_TRUE(twice.Run());
}

struct SettingsReturnCase {
  const char* script;
  int placeInSettings;  // the row that led to the small menu
};

TEST(Dispatch, AfterAChoiceInASmallMenuTheSettingsComeBackOnTheRowThatLedThere) {
  const SettingsReturnCase cases[] = {
      {"key Enter\nkey Down\nkey Enter", 1},                                // left alignment
      {"key Down\nkey Down\nkey Enter\nkey Enter", 3},                      // "Felirat"
      {"key Down\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Enter", 4},  // font 2
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.script);
    LoopMachine lm(tc.script, 10);
    lm.P().settings.HeaderStyle = 2;
    EXPECT_FALSE(lm.Run());
    EXPECT_EQ(lm.P().shell.CurrentMenu, 10);
    EXPECT_EQ(lm.P().shell.LastRow[10], tc.placeInSettings);
    EXPECT_EQ(HighlightedPlace(lm.P(), 10), tc.placeInSettings);
  }
}

TEST(Dispatch, SmallMenuChoicesSetTheirSetting) {
  LoopMachine alignment("key Enter\nkey Down\nkey Enter", 10);
  alignment.P().settings.Alignment = 1;
  alignment.Run();
  EXPECT_EQ(alignment.P().settings.Alignment, 2);

  LoopMachine centred("key Enter\nkey Enter", 10);
  centred.Run();
  EXPECT_EQ(centred.P().settings.Alignment, 1);

  LoopMachine font("key Down\nkey Down\nkey Down\nkey Enter\nkey End\nkey Up\nkey Enter", 10);
  font.Run();
  EXPECT_EQ(font.P().settings.CharsetNo, 4);
  EXPECT_EQ(font.m.pc.VideoMode(), 3);
  EXPECT_FALSE(font.m.pc.CursorVisible()) << "the cursor is hidden again after the font change";
  EXPECT_TRUE(font.m.pc.MousePointerVisible()) << "the pointer is back";
  EXPECT_EQ(RowText(font.P(), 1, 34, 48), "Vexmorandil XI.");
}

struct BackgroundCase {
  const char* script;  // from menu 18
  std::uint8_t styleBefore, styleAfter;
  std::uint8_t firstChar;  // of cell (1, 2) afterwards
};

TEST(Dispatch, FeliratAndMintaRepaintOnlyRowsTwoToTwentyFive) {
  const BackgroundCase cases[] = {
      {"key Enter", 2, 1, 'V'},
      {"key Down\nkey Enter", 1, 2, 176},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.script);
    LoopMachine lm(tc.script, 18);
    Program& p = lm.P();
    p.settings.HeaderStyle = tc.styleBefore;
    FillPage(p, 9);
    const std::string row1 = RowText(p, 1);
    std::string attrs1;
    for (int c = 1; c <= 80; ++c) attrs1 += static_cast<char>(screen::AttrAt(p, c, 1));
    EXPECT_FALSE(lm.Run());
    EXPECT_EQ(p.settings.HeaderStyle, tc.styleAfter);
    EXPECT_EQ(RowText(p, 1), row1) << "row 1 stays as it was";
    std::string attrsNow;
    for (int c = 1; c <= 80; ++c) attrsNow += static_cast<char>(screen::AttrAt(p, c, 1));
    EXPECT_EQ(attrsNow, attrs1);
    // The corners of the background, outside every menu window, carry the new style.
    EXPECT_EQ(screen::CharAt(p, 1, 2), tc.firstChar);
    EXPECT_EQ(screen::CharAt(p, 80, 25), tc.styleAfter == 1 ? ' ' : 176);
  }
}

struct RedrawCase {
  const char* name;
  const char* script;  // from the settings menu
  bool redrawsRow1;
};

// Settings rows in monochrome mode, so that the colour editor does not run.
TEST(Dispatch, SettingsRowsRedrawTheFrameExceptSaving) {
  const RedrawCase cases[] = {
      {"colour editor in monochrome", "key Down\nkey Enter", true},
      {"save", "key Down\nkey Down\nkey Down\nkey Down\nkey Enter", false},
      {"load", "key Up\nkey Up\nkey Up\nkey Enter", true},
      {"defaults", "key Up\nkey Up\nkey Enter", true},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempFolder folder;
    LoopMachine lm(tc.script, 10, InFolder(folder));
    Program& p = lm.P();
    p.settings.DisplayMode = 1;
    for (int c = 1; c <= 80; ++c) screen::PutCell(p, c, 1, '#', 0x4F);
    EXPECT_FALSE(lm.Run());
    EXPECT_EQ(p.shell.CurrentMenu, 10);
    const std::string row1 = RowText(p, 1);
    if (tc.redrawsRow1) {
      EXPECT_EQ(row1, std::string(33, ' ') + "Vexmorandil XI." + std::string(32, ' '));
    } else {
      EXPECT_EQ(row1, std::string(80, '#'));
    }
  }
}

TEST(Dispatch, SavingWritesTheSettingsFile) {
  TempFolder folder;
  LoopMachine lm("key Down\nkey Down\nkey Down\nkey Down\nkey Enter", 10, InFolder(folder));
  lm.Run();
  EXPECT_EQ(std::filesystem::file_size(folder.File("VX11.CFG")), 268u);
}

TEST(Dispatch, PictureRowsWithoutVgaOnlyRestoreTheScreen) {
  for (const char* script : {"key Enter", "key End\nkey Up\nkey Enter"}) {
    SCOPED_TRACE(script);
    LoopMachine lm(script, 3);
    Program& p = lm.P();
    p.settings.VgaFlag = 0;
    FillPage(p);
    EXPECT_FALSE(lm.Run());
    EXPECT_EQ(p.shell.CurrentMenu, 3);
    EXPECT_FALSE(lm.m.pc.IsGraphicsMode());
    EXPECT_FALSE(lm.m.pc.CursorVisible());
    EXPECT_TRUE(lm.m.pc.MousePointerVisible());
    EXPECT_EQ(RowText(p, 1, 34, 48), "Vexmorandil XI.");
    EXPECT_EQ(screen::CharAt(p, 1, 2), 'V');
  }
}

TEST(Dispatch, RowsOfNoKnownKindDoNothing) {
  for (const std::uint8_t kind : {0, 15, 99}) {
    LoopMachine lm("key Enter\nkey Esc", 1);
    Program& p = lm.P();
    p.shell.MenuTable[1].Kind = kind;
    FillPage(p, 3);
    const std::string row1 = RowText(p, 1);
    EXPECT_TRUE(lm.Run()) << "kind " << int{kind};
    EXPECT_EQ(RowText(p, 1), row1) << "kind " << int{kind};
  }
}

struct NumberedCase {
  const char* script;
  std::int32_t bookmarkLine;  // of bookmark 1, for the quick-open
  const char* firstLine;
};

// No row of the issue has this kind; a row made for the test opens its Target followed by "1",
// from the dispatch and from a bookmark alike.
TEST(Dispatch, NumberedArticleRowsOpenTheirTargetFollowedByOne) {
  const NumberedCase cases[] = {
      {"key Enter", 0, "CIKK1 sor 1"},
      {"key Alt+1", 3, "CIKK1 sor 3"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.script);
    TempFolder folder;
    testsupport::WriteFixtureIssue(folder, {"CIKK1"});
    const std::string dump = folder.File("article.text");
    LoopMachine lm(std::string(tc.script) + "\ntext " + dump + "\nkey Esc", 1, InFolder(folder));
    Program& p = lm.P();
    archive::InitArchive(p);
    MenuRow& row = p.shell.MenuTable[1];
    row.Kind = KindNumberedArticle;
    row.Target.Assign(std::vector<std::uint8_t>{'C', 'I', 'K', 'K'});
    p.viewer.BookmarkTable[1] = {1, tc.bookmarkLine};
    EXPECT_FALSE(lm.Run());
    const std::string screen = testsupport::ReadText(dump);
    EXPECT_EQ(testsupport::DumpRow(screen, 1),
              " Vexmorandil XI." + std::string(80 - 16 - 5 - 1, ' ') + "LOGIN ");
    EXPECT_EQ(testsupport::DumpRow(screen, 2).substr(0, 11), tc.firstLine);
    // Back in the main menu, on the row, with the frame drawn again.
    EXPECT_EQ(p.shell.CurrentMenu, 1);
    EXPECT_EQ(RowText(p, 1, 34, 48), "Vexmorandil XI.");
    EXPECT_EQ(HighlightedPlace(p, 1), 1);
  }
}

}  // namespace
}  // namespace shell
