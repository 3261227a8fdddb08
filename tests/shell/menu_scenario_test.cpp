// Scenario tests of the whole reader through the headless host: the main menu as golden
// screens, articles and pictures opened from the menus, the bookmark keys, the walk through
// every menu, and the two ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/issue_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::Dump;
using testsupport::DumpRow;
using testsupport::HighlightedPlace;
using testsupport::ReadText;
using testsupport::RunIssue;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using testsupport::WriteFixtureIssue;

const std::vector<std::string> kColourNoVga = {"s", "n", "1"};

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// The screen column (from 1) where `needle` starts in a dump row, counted in characters.
std::size_t ColumnOf(const std::string& row, const std::string& needle) {
  const std::size_t at = row.find(needle);
  return at == std::string::npos ? 0 : CodePoints(row.substr(0, at)) + 1;
}

// The article title bar as a text dump shows it: the bar text, the title ending in column 79.
std::string ArticleBar(const std::string& title) {
  return " Vexmorandil XI." + Spaces(80 - 16 - CodePoints(title) - 1) + title + " ";
}

const std::string kMainTitle = Spaces(33) + "Vexmorandil XI." + Spaces(32);

// A golden screen: a missing file is written and the test fails; a mismatch writes the actual
// screen beside it as NAME.actual for review.
void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(VX11_SOURCE_DIR) / "tests/golden" / name;
  if (!std::filesystem::exists(path)) {
    WriteBytes(path.string(), {actual.begin(), actual.end()});
    ADD_FAILURE() << "golden screen " << path << " was missing and has been written; review it";
    return;
  }
  const std::string expected = ReadText(path.string());
  if (expected != actual) {
    WriteBytes(path.string() + ".actual", {actual.begin(), actual.end()});
    ADD_FAILURE() << "screen differs from " << path << "; the actual screen is in " << path
                  << ".actual";
  }
}

struct GoldenCase {
  const char* name;
  std::vector<std::string> args;
};

TEST(MenuScenario, MainMenuGoldenScreens) {
  const GoldenCase cases[] = {
      {"main_menu_colour", {"s", "n", "1"}},
      {"main_menu_mono", {"--adapter=mono", "m", "n", "1"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempFolder folder;
    WriteFixtureIssue(folder);
    const auto run = RunIssue(folder, "text main.text\nattr main.attr\nkey Esc", tc.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = Dump(folder, "main.text");
    EXPECT_EQ(DumpRow(text, 1), kMainTitle);
    ExpectGolden(std::string(tc.name) + ".text", text);
    ExpectGolden(std::string(tc.name) + ".attr", Dump(folder, "main.attr"));
  }
}

TEST(MenuScenario, EscInTheMainMenuEndsLikeLogout) {
  std::string finalScreens[2];
  const char* scripts[2] = {"key Esc\nwait 100\ntext end.text",
                            "key End\nkey Enter\nwait 100\ntext end.text"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(scripts[i]);
    TempFolder folder;
    WriteFixtureIssue(folder);
    const auto run = RunIssue(folder, scripts[i], kColourNoVga);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::filesystem::file_size(folder.File("VX11.KJL")), 50u) << "the shutdown ran";
    finalScreens[i] = Dump(folder, "end.text");
  }
  EXPECT_EQ(finalScreens[0], finalScreens[1]);
  EXPECT_EQ(DumpRow(finalScreens[0], 1), Spaces(80));
}

struct ArticleCase {
  const char* keys;     // from the main menu to the article
  const char* title;    // UTF-8
  const char* entry;    // its archive name
  const char* back;     // keys back to the main menu after the viewer
  int left, top, rows;  // the menu the article was opened from
  int place;
};

TEST(MenuScenario, ArticlesOpenFromTheirRowsAndTheMenuComesBackOnTheSameRow) {
  const ArticleCase cases[] = {
      {"key Enter", "LOGIN", "BEVEZETO.DAT", "", 21, 5, 11, 1},
      {"key Down\nkey Enter", "Eredményhirdetés", "CREDITS.DAT", "", 21, 5, 11, 2},
      {"key Down\nkey Down\nkey Enter\nkey Down\nkey Enter", "Éjféli modemzúgás", "MODEM.DAT",
       "key Esc", 20, 6, 9, 2},
      {"key Up\nkey Up\nkey Up\nkey Enter\nkey End\nkey Up\nkey Up\nkey Up\nkey Enter",
       "Hajós kalandok (képpel)", "HAJOS.DAT", "key Esc", 15, 4, 14, 11},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.title);
    TempFolder folder;
    WriteFixtureIssue(folder);
    const std::string script = std::string(tc.keys) +
                               "\ntext art.text\nkey Esc\ntext menu.text\nattr menu.attr\n" +
                               tc.back + "\nkey Esc";
    const auto run = RunIssue(folder, script, kColourNoVga);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string art = Dump(folder, "art.text");
    EXPECT_EQ(DumpRow(art, 1), ArticleBar(tc.title));
    const std::string firstLine = std::string(tc.entry) + " sor 1";
    EXPECT_EQ(DumpRow(art, 2).substr(0, firstLine.size()), firstLine);
    const std::string menu = Dump(folder, "menu.text");
    EXPECT_EQ(DumpRow(menu, 1), kMainTitle) << "the frame is redrawn";
    EXPECT_EQ(HighlightedPlace(Dump(folder, "menu.attr"), tc.left, tc.top, tc.rows), tc.place);
  }
}

struct QuickOpenCase {
  const char* key;
  int bookmark;
};

// Bookmark n on "Éjféli modemzúgás" (row 15, place 2 of menu 2) at line 5, opened from the main
// menu's third row.
TEST(MenuScenario, BookmarkKeysOpenTheArticleAndCarryOnInItsMenu) {
  const QuickOpenCase cases[] = {{"Alt+F2", 2}, {"Alt+2", 2}, {"Alt+F10", 10}, {"Alt+0", 10}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.key);
    TempFolder folder;
    WriteFixtureIssue(folder);
    std::vector<std::uint8_t> bookmarks(50, 0);
    bookmarks[5 * (tc.bookmark - 1)] = 15;
    bookmarks[5 * (tc.bookmark - 1) + 1] = 5;
    WriteBytes(folder.File("VX11.KJL"), bookmarks);
    const std::string script = std::string("key Down\nkey Down\nkey ") + tc.key +
                               "\ntext art.text\nkey Esc\ntext back.text\nattr back.attr\n"
                               "key Esc\nattr main.attr\nkey Esc";
    const auto run = RunIssue(folder, script, kColourNoVga);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string art = Dump(folder, "art.text");
    EXPECT_EQ(DumpRow(art, 1), ArticleBar("Éjféli modemzúgás"));
    EXPECT_EQ(DumpRow(art, 2).substr(0, 15), "MODEM.DAT sor 5");
    const std::string back = Dump(folder, "back.text");
    EXPECT_EQ(DumpRow(back, 1), kMainTitle);
    EXPECT_NE(DumpRow(back, 10).find("Éjféli modemzúgás"), std::string::npos) << "menu 2 is shown";
    EXPECT_EQ(HighlightedPlace(Dump(folder, "back.attr"), 20, 6, 9), 2);
    // The main menu was left by the bookmark key, so it keeps the row it had before.
    EXPECT_EQ(HighlightedPlace(Dump(folder, "main.attr"), 21, 5, 11), 1);
  }
}

TEST(MenuScenario, PictureRowsShowTheirPicturesAndASeriesShowsFive) {
  TempFolder folder;
  WriteFixtureIssue(folder);
  std::string script = "key Space\n";                     // the logo at start-up
  script += "key Down\nkey Down\nkey Down\nkey Enter\n";  // "Az új mázolmányok"
  script += "key Enter\nvga single.vga\nkey Space\ntext after1.text\n";
  script += "key End\nkey Up\nkey Enter\n";
  for (int i = 1; i <= 5; ++i) script += "vga p" + std::to_string(i) + ".vga\nkey Space\n";
  script += "text back.text\nattr back.attr\nkey Esc\nkey Esc";
  const auto run = RunIssue(folder, script, {"s", "v", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  auto middlePixel = [&](const std::string& name) {
    const std::string vga = Dump(folder, name);
    return vga.size() == 64000 + 768 ? static_cast<unsigned char>(vga[32000]) : -1;
  };
  EXPECT_EQ(middlePixel("single.vga"), testsupport::FixturePictureColour("BALATON.PCX"));
  const char* series[] = {"ADD1.PCX", "ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX"};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(middlePixel("p" + std::to_string(i) + ".vga"),
              testsupport::FixturePictureColour(series[i - 1]))
        << "picture " << i;
  }
  EXPECT_EQ(DumpRow(Dump(folder, "after1.text"), 1), kMainTitle);
  EXPECT_EQ(DumpRow(Dump(folder, "back.text"), 1), kMainTitle);
  EXPECT_EQ(HighlightedPlace(Dump(folder, "back.attr"), 22, 7, 7), 6);
}

// Every row of every menu, the settings changed, saved, loaded and reset, and out by "LOGOUT".
TEST(MenuScenario, AUserCanWalkTheWholeMenuTree) {
  struct Section {
    int mainPlace;
    int rows;                        // with "Vissza"
    std::vector<std::string> names;  // the articles, in order; empty for the pictures
  };
  const Section sections[] = {
      {3,
       9,
       {"KODOLO.DAT", "MODEM.DAT", "FLOPPY.DAT", "SARKANY.DAT", "SZEKTOR.DAT", "PARTICIO.DAT",
        "HOFEHER.DAT", "640KB.DAT"}},
      {4, 7, {}},
      {5, 3, {"PARTI1.DAT", "PARTI2.DAT"}},
      {6, 4, {"HIREK.DAT", "LEVELEK.DAT", "FANZIN.DAT"}},
      {7, 6, {"NEON.DAT", "SZOTAR.DAT", "PEREM.DAT", "CYBTSHOP.DAT", "IMPLANT.DAT"}},
      {8, 5, {"KALAND.DAT", "VARAZS.DAT", "SARKOLO.DAT", "KOCKA.DAT"}},
      {9,
       14,
       {"RECEPT.DAT", "HOROSZK.DAT", "REJTVENY.DAT", "MEGFEJT.DAT", "APRO.DAT", "VICC.DAT",
        "JATEK.DAT", "ZENE.DAT", "TIPPEK.DAT", "BILLENTY.DAT", "HAJOS.DAT", "OLVASO.DAT",
        "BUCSU.DAT"}},
  };
  auto go = [](int place) {
    std::string keys = "key Home\n";
    for (int i = 1; i < place; ++i) keys += "key Down\n";
    return keys + "key Enter\n";
  };
  std::string script;
  std::vector<std::string> dumps;
  std::vector<std::string> expectedNames;
  for (const auto& section : sections) {
    script += go(section.mainPlace);
    const int content = section.rows - 1;
    for (int k = 1; k <= content; ++k) {
      script += go(k);
      if (!section.names.empty()) {
        const std::string dump = "a" + std::to_string(dumps.size()) + ".text";
        script += "text " + dump + "\nkey Esc\n";
        dumps.push_back(dump);
        expectedNames.push_back(section.names[k - 1]);
      }
    }
    script += go(section.rows);  // "Vissza"
  }
  // The settings: left alignment, the pattern, the third font, save, load, defaults.
  script += go(10) + go(1) + go(2) + "attr s1.attr\n";
  script += go(3) + go(2) + go(4) + go(3);
  script += "text s2.text\nattr s2.attr\n";
  script += go(5) + "key Esc\ntext left.text\n" + go(10);
  script += go(6) + go(7) + "key Esc\ntext defaults.text\n";
  script += "key End\nkey Enter";
  TempFolder folder;
  WriteFixtureIssue(folder);
  const auto run = RunIssue(folder, script, kColourNoVga);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(dumps.size(), 35u);
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    const std::string row2 = DumpRow(Dump(folder, dumps[i]), 2);
    EXPECT_EQ(row2.substr(0, expectedNames[i].size() + 6), expectedNames[i] + " sor 1")
        << "article " << expectedNames[i];
  }
  // Back in the settings after the left alignment, on "Szövegigazítás".
  EXPECT_EQ(HighlightedPlace(Dump(folder, "s1.attr"), 27, 7, 8), 1);
  // After the pattern and the font: the pattern outside the window, on the font's row.
  const std::string s2 = Dump(folder, "s2.text");
  EXPECT_EQ(DumpRow(s2, 1), kMainTitle);
  EXPECT_EQ(DumpRow(s2, 2), [] {
    std::string row;
    for (int i = 0; i < 80; ++i) row += "░";
    return row;
  }());
  EXPECT_EQ(HighlightedPlace(Dump(folder, "s2.attr"), 27, 7, 8), 4);
  // The main menu with left-aligned titles: "LOGIN" starts in column 24.
  const std::string left = DumpRow(Dump(folder, "left.text"), 8);
  EXPECT_EQ(ColumnOf(left, "│"), 21u) << left;
  EXPECT_EQ(ColumnOf(left, "LOGIN"), 24u) << left;
  // Saved: the settings file is there and whole.
  EXPECT_EQ(std::filesystem::file_size(folder.File("VX11.CFG")), 268u);
  // The defaults centre the titles again and bring back the tiled caption.
  const std::string defaults = Dump(folder, "defaults.text");
  EXPECT_EQ(DumpRow(defaults, 2).substr(0, 18), "Vexmorandil XI.   ");
  EXPECT_EQ(ColumnOf(DumpRow(defaults, 8), "LOGIN"), 38u);
}

}  // namespace
