// The waiting menu as HTML for a host that lists it: its titles in order in the scheme's
// classes, the heading of the row that leads to it from its parent menu (the name for the
// main menu or a menu no such row leads to), the bar's colour, and nothing while no menu waits.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "program.h"
#include "settings/colour_scheme.h"
#include "shell/entry.h"
#include "shell/table_of_contents.h"
#include "support/test_machine.h"

namespace {

std::string WithoutTags(const std::string& html) {
  return std::regex_replace(html, std::regex("<[^>]*>"), "");
}

std::vector<std::string> Texts(const std::vector<std::string>& html) {
  std::vector<std::string> texts;
  texts.reserve(html.size());
  for (const std::string& line : html) texts.push_back(WithoutTags(line));
  return texts;
}

TEST(WaitingMenuHtml, TitlesHeadingAndBarOfTheMenuThatWaits) {
  testsupport::TestMachine machine;
  Program& program = *machine.program;
  shell::FillTableOfContents(program);
  settings::DefaultSettings(program);

  struct Case {
    const char* what;
    std::uint8_t menuNo;
    std::uint8_t parentMenu;  // 0: as the table has it
    const char* heading;
    std::size_t rows;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"the main menu has the issue's name", 1, 0, "Vexmorandil XI.", 11, "LOGIN", "LOGOUT"},
      {"a submenu has its row's title in the main menu", 9, 0, "Vegyes savanyúság", 14,
       "Receptsarok: bitleves", "Vissza"},
      {"a menu Vissza rows lead back to has the row from its parent", 10, 0,
       "Süppesztő, avagy beállítások", 0, nullptr, "Vissza"},
      {"a menu three deep", 19, 0, "Karakterkészlet", 5, "Quibbet-féle charset", "Vissza"},
      {"a menu whose parent has no row to it has the issue's name", 2, 7, "Vexmorandil XI.", 9,
       "A kódoló, aki sosem aludt", "Vissza"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto keptParent = program.shell.ParentMenu[c.menuNo];
    if (c.parentMenu != 0) program.shell.ParentMenu[c.menuNo] = c.parentMenu;
    program.shell.WaitingMenu = {c.menuNo, 5, 3, 1};
    const shell::MenuHtml html = shell::WaitingMenuHtml(program);
    program.shell.ParentMenu[c.menuNo] = keptParent;

    EXPECT_EQ(WithoutTags(html.heading), c.heading);
    const std::vector<std::string> titles = Texts(html.titles);
    ASSERT_FALSE(titles.empty());
    if (c.rows != 0) {
      EXPECT_EQ(titles.size(), c.rows);
    }
    if (c.first != nullptr) {
      EXPECT_EQ(titles.front(), c.first);
    }
    EXPECT_EQ(titles.back(), c.last);
    // Each title is in the scheme's classes, as the text view's lines are.
    for (const std::string& title : html.titles) {
      EXPECT_EQ(title.rfind("<span class=\"a", 0), 0u) << title;
    }
    EXPECT_EQ(html.barColour, "#aa00aa");  // the default scheme's magenta bar
    EXPECT_TRUE(html.barUnderLetters);
  }

  // A monochrome display's bar takes only the blank cells around the lit title.
  program.settings.DisplayMode = settings::kMonochromeMode;
  settings::DefaultSettings(program);
  program.shell.WaitingMenu = {1, 5, 3, 1};
  const shell::MenuHtml mono = shell::WaitingMenuHtml(program);
  EXPECT_EQ(mono.barColour, "#aaaaaa");
  EXPECT_FALSE(mono.barUnderLetters);

  program.shell.WaitingMenu = {};
  const shell::MenuHtml none = shell::WaitingMenuHtml(program);
  EXPECT_TRUE(none.heading.empty());
  EXPECT_TRUE(none.titles.empty());
  EXPECT_TRUE(none.barColour.empty());
}

}  // namespace
