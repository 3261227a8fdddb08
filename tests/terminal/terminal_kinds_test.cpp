// End to end in tmux: the terminals people have, as the reader meets them: 24 rows, Alt as the
// eighth bit or as an ESC prefix, eight colours.
#include <gtest/gtest.h>

#include <string>

#include "terminal/tmux_scenario.h"

namespace e2e {
namespace {

// A headless dump without its first row: what a 24-row terminal shows of the page.
std::string RowsFromTheSecond(const std::string& dump) { return dump.substr(dump.find('\n') + 1); }

// Waits for an 80 x 24 pane to show the page's rows 2 to 25 of `dump`.
::testing::AssertionResult ShowsShortPage(const Session& session, const std::string& dump,
                                          const char* what) {
  const std::string expected = RowsFromTheSecond(dump);
  std::string last;
  const auto shown = [](const std::string& screen) {
    const std::string page = tmuxtest::PageText(screen, 0, 0, 80);  // 25 rows, the last blank
    return page.substr(0, page.rfind('\n', page.size() - 2) + 1);
  };
  if (session.WaitFor([&](const std::string& screen) { return shown(screen) == expected; }, last)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << ": the pane shows\n"
                                       << shown(last) << "but rows 2 to 25 are\n"
                                       << expected;
}

::testing::AssertionResult TitleBecomes(const Session& session, const std::string& title) {
  std::string shown;
  for (int i = 0; i < 500; ++i) {
    shown = session.Format("#{pane_title}");
    if (shown == title) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ::testing::AssertionFailure()
         << "the title is \"" << shown << "\", not \"" << title << "\"";
}

TEST_F(TerminalHost, At24RowsThePageShowsFromItsSecondRowAndItsTitleRowIsTheTitle) {
  const auto probe = RunHeadless("text menu.txt\nkey Esc\n", {"s", "n", "1"});
  const auto [row, column] = Find(probe->Dump("menu.txt"), "Eredményhirdetés");
  ASSERT_GT(row, 1);
  const auto headless =
      RunHeadless("text menu.txt\nclick " + std::to_string(column + 2) + " " + std::to_string(row) +
                      "\ntext credits.txt\nkey Esc\ntext menu2.txt\nkey Esc\n",
                  {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  const std::string credits = headless->Dump("credits.txt");
  const std::string articleTitleRow = testsupport::DumpRow(credits, 1);

  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"), 80, 24);
  ASSERT_TRUE(ShowsShortPage(session, headless->Dump("menu.txt"), "the main menu"));
  EXPECT_TRUE(TitleBecomes(session, "Vexmorandil XI."));
  // Every mouse row is one up: the click on the terminal's row row - 1 opens the page's row.
  session.Literal(SgrMouse(0, column + 2, row - 1, true) + SgrMouse(0, column + 2, row - 1, false));
  ASSERT_TRUE(ShowsShortPage(session, credits, "the article clicked on"));
  // The article's own title stays in sight, in the terminal's title.
  const std::size_t end = articleTitleRow.find_last_not_of(' ');
  const std::size_t start = articleTitleRow.rfind("  ", end) + 2;
  EXPECT_TRUE(TitleBecomes(
      session, "Vexmorandil XI. \u2014 " + articleTitleRow.substr(start, end - start + 1)));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsShortPage(session, headless->Dump("menu2.txt"), "the menu again"));
  EXPECT_TRUE(TitleBecomes(session, "Vexmorandil XI."));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

TEST_F(TerminalHost, UrxvtsFunctionKeysAndXtermsEighthBitAltSetAndOpenBookmarks) {
  const auto headless = RunHeadless(
      "text menu.txt\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Ctrl+F1\ntext set1.txt\n"
      "key Esc\ntext menu2.txt\nkey Alt+F1\ntext open1.txt\nkey PgDn\nkey Shift+F2\n"
      "text set2.txt\nkey Esc\ntext menu3.txt\nkey Alt+2\ntext open2.txt\nkey Esc\n"
      "text menu4.txt\nkey Esc\n",
      {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(),
                  ReaderCommand(folder, "s n 1", "COLORTERM=truecolor TERM=rxvt-unicode-256color"));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  session.Keys("Enter Down Down Down");
  session.Literal("\x1b[11^");  // Ctrl+F1 as urxvt sends it
  ASSERT_TRUE(ShowsPage(session, headless->Dump("set1.txt"), "bookmark 1 set"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu2.txt"), "the menu again"));
  session.Literal("\x1b\x1b[11~");  // urxvt's Alt+F1: an ESC, then F1, which is no Esc
  ASSERT_TRUE(ShowsPage(session, headless->Dump("open1.txt"), "bookmark 1 opened"));
  session.Keys("PageDown");
  session.Literal("\x1b[24~");  // urxvt's Shift+F2, its description's kf12
  ASSERT_TRUE(ShowsPage(session, headless->Dump("set2.txt"), "bookmark 2 set"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu3.txt"), "the menu a third time"));
  session.Literal("\xc2\xb2");  // Alt+2 as xterm sends it by default: 80h + '2', in UTF-8
  ASSERT_TRUE(ShowsPage(session, headless->Dump("open2.txt"), "bookmark 2 opened"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu4.txt"), "the menu at last"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
  EXPECT_EQ(testsupport::ReadBytes(folder.File("VX11.KJL")),
            testsupport::ReadBytes(headless->folder.File("VX11.KJL")));
}

TEST_F(TerminalHost, UnderGnuScreenTheMouseIsOnlyThereWhenAskedFor) {
  struct Case {
    const char* what;
    std::string environment;
    std::string args;
    const char* mouseFlags;  // tmux's mouse flags while the reader runs
  };
  // The pane is tmux's: TMUX is emptied where the reader is to be only in screen.
  const Case cases[] = {
      {"a plain terminal", "TMUX=", "s n 1", "111"},
      {"under GNU screen", "TMUX= STY=4242.pts-1.host", "s n 1", "000"},
      {"under GNU screen with --mouse", "TMUX= STY=4242.pts-1.host", "--mouse s n 1", "111"},
      {"tmux started in screen", "STY=4242.pts-1.host", "s n 1", "111"},
      {"--no-mouse", "TMUX=", "--no-mouse s n 1", "000"},
  };
  const auto headless = RunHeadless("text menu.txt\nkey Esc\n", {"s", "n", "1"});
  for (const Case& c : cases) {
    TempFolder folder;
    WriteIssue(folder);
    Session session(folder.Path().string(),
                    ReaderCommand(folder, c.args, "COLORTERM=truecolor " + c.environment));
    ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), c.what));
    EXPECT_EQ(session.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"),
              c.mouseFlags)
        << c.what;
    session.Keys("Escape");  // a lone Esc leaves the menu at once
    ASSERT_TRUE(EndsAndGivesBack(session, folder, 0)) << c.what;
  }
}

TEST_F(TerminalHost, ATerminalWithoutAnAlternateScreenIsLeftClean) {
  const auto headless = RunHeadless("text menu.txt\nkey Esc\n", {"s", "n", "1"});
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"), 100, 30,
                  "set -g alternate-screen off\n");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
  const std::string screen = session.Capture();
  EXPECT_EQ(screen.find("Vexmorandil"), std::string::npos) << screen;
}

TEST_F(TerminalHost, InEightColoursAPictureKeepsItsColours) {
  const IssueOptions logos{.logos = true, .greyBelow = true};
  const auto headless = RunHeadless("key Space\ntext menu.txt\nkey Esc\n", {"s", "v", "1"}, logos);
  TempFolder folder;
  WriteIssue(folder, logos);
  Session session(folder.Path().string(), ReaderCommand(folder, "--colours=8 s v 1"));
  // Red above the split row, dark grey below. Eight colours have no dark grey background: the
  // grey shows as full blocks in the bright black foreground, not as black.
  constexpr std::int32_t kPalette = 0x1000000;
  std::string last;
  // Once faded in (the fade's darker steps are other colours).
  const auto greyBelow = [&](const std::string& screen) {
    const ShownColours c = ParseColours(screen, 100);
    const auto lines = tmuxtest::Lines(session.Capture(), 100);
    if (c.bg.size() < 30 || lines.size() < 30) return false;
    for (int row = 17; row < 30; row += 4) {
      for (int column = 10; column < 90; column += 9) {
        if (c.fg[row][column] != (kPalette | 0) || lines[row][column] != U'\u2588') return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(session.WaitFor(greyBelow, last, true)) << last;
  // Every cell's background is one of the eight.
  const ShownColours c = ParseColours(session.Capture(true), 100);
  for (int row = 0; row < 30; ++row) {
    for (int column = 10; column < 90; ++column) {
      const std::int32_t bg = c.bg[row][column];
      EXPECT_TRUE(bg >= kPalette && bg < (kPalette | 8)) << row << "," << column << ": " << bg;
    }
  }
  session.Keys("Space");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the menu after the logo"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

}  // namespace
}  // namespace e2e
