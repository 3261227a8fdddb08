// Scenario tests of the colour editor in the whole reader: recolour, save, start again, and see
// the new scheme on the menu and on an article page; and the editor on a monochrome adapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/issue_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::Dump;
using testsupport::DumpRow;
using testsupport::ReadText;
using testsupport::RunIssue;
using testsupport::TempFolder;
using testsupport::WriteFixtureIssue;

// From the main menu: the settings menu, its "Színbeállítás" row, then in the editor the small
// letters get foreground 14 (yellow) and the title bar background 4 (red); Esc leaves the
// editor, "Beállítások elmentése" saves, and two Esc end the run.
const char* const kRecolourAndSave =
    "key End\nkey Up\nkey Enter\n"
    "key Down\nkey Enter\n"
    "key Down\nkey Enter\nkey Down\nkey Enter\nkey Right\n"
    "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
    "%CLICK%"
    "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n"
    "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
    "key Esc\n"
    "key Down\nkey Down\nkey Down\nkey Enter\n"
    "%RELEASE%"
    "key Esc\nkey Esc\n";

// The script with `press` put in after the first change and `release` after the save.
std::string Script(const std::string& press = "", const std::string& release = "") {
  std::string script = kRecolourAndSave;
  script.replace(script.find("%CLICK%"), 7, press);
  script.replace(script.find("%RELEASE%"), 9, release);
  return script;
}

// The attribute of cell (column, row) of an `attr` dump, as its two hex digits.
std::string AttrOf(const std::string& dump, int column, int row) {
  return DumpRow(dump, row).substr(static_cast<std::size_t>(column - 1) * 2, 2);
}

// The column (from 1) where `needle` starts in a text dump row, counted in characters; 0 when
// it is not there.
int ColumnOf(const std::string& row, const std::string& needle) {
  const std::size_t at = row.find(needle);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (std::size_t i = 0; i < at; ++i)
    column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
  return column;
}

TEST(ColourEditorScenario, ASavedSchemeColoursTheMenuAndArticlesOfTheNextRun) {
  TempFolder folder;
  WriteFixtureIssue(folder);
  const auto first = RunIssue(folder, Script(), {"s", "n", "1"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string saved = ReadText(folder.File("VX11.CFG"));
  ASSERT_EQ(saved.size(), 268u);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[97]), 14);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[65]), 10);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[260]), 0x4B);

  // The settings file is complete, so the second run asks nothing.
  const auto second =
      RunIssue(folder,
               "text menu.text\nattr menu.attr\nkey Enter\ntext art.text\nattr art.attr\nkey Esc\n"
               "key Esc\n",
               {});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const std::string menuText = Dump(folder, "menu.text");
  const std::string menuAttr = Dump(folder, "menu.attr");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttrOf(menuAttr, c, 1), "4B") << "title bar column " << c;
  bool found = false;
  for (int r = 2; r <= 25 && !found; ++r) {
    const int at = ColumnOf(DumpRow(menuText, r), "LOGIN");
    if (at == 0) continue;
    found = true;
    // "LOGIN" is highlighted (the bar's background 5), "Eredm..." two rows lower is not.
    EXPECT_EQ(AttrOf(menuAttr, at, r), "5A");
    const std::string next = DumpRow(menuText, r + 1);
    const int e = ColumnOf(next, "Eredm");
    ASSERT_GT(e, 0);
    EXPECT_EQ(AttrOf(menuAttr, e, r + 1), "0A") << "'E'";
    EXPECT_EQ(AttrOf(menuAttr, e + 1, r + 1), "0E") << "'r'";
  }
  EXPECT_TRUE(found) << menuText;

  const std::string artText = Dump(folder, "art.text");
  const std::string artAttr = Dump(folder, "art.attr");
  EXPECT_EQ(AttrOf(artAttr, 2, 1), "4B") << "the article's title bar";
  const std::string line = DumpRow(artText, 2);
  ASSERT_EQ(line.substr(0, 18), "BEVEZETO.DAT sor 1");
  EXPECT_EQ(AttrOf(artAttr, 1, 2), "0A") << "'B'";
  EXPECT_EQ(AttrOf(artAttr, 14, 2), "0E") << "'s'";
  EXPECT_EQ(AttrOf(artAttr, 15, 2), "0E") << "'o'";
}

// The monochrome adapter with colour mode chosen: the editor runs by keyboard alone, so the left
// button held down on "Vissza" while it is open changes nothing.
TEST(ColourEditorScenario, OnTheMonochromeAdapterTheEditorWorksByKeyboard) {
  TempFolder folder;
  WriteFixtureIssue(folder);
  const auto run = RunIssue(folder, Script("move 55 21\npress left\n", "release left\n"),
                            {"--adapter=mono", "s", "n", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string saved = ReadText(folder.File("VX11.CFG"));
  ASSERT_EQ(saved.size(), 268u);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[97]), 14);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[150]), 14);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[65]), 10);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[260]), 0x4B);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[262]), 0) << "colour mode was chosen";
}

}  // namespace
