// End to end in tmux: the reader's screens, keys and mouse in a real terminal, checked against
// the headless host's dumps for the same input.
#include <gtest/gtest.h>

#include <string>

#include "terminal/tmux_scenario.h"

namespace e2e {
namespace {

// The headless run finishes first and its dumps are the expected pages. The pane then gets the
// same keys one at a time, and the next key waits until the page for the last one has appeared, so
// a failure names the step where the two hosts part.
TEST_F(TerminalHost, PromptsMenuAndArticleMatchTheHeadlessScreens) {
  // No answers are passed as arguments here, so the three questions come up and the script answers
  // them with s, n and 1. A "text" step dumps the page as it stands at that point, which is why it
  // follows the key whose effect it records.
  const auto headless = RunHeadless(
      "text p1.txt\nkey s\ntext p2.txt\nkey n\ntext p3.txt\nkey 1\ntext menu.txt\nkey Enter\n"
      "text article.txt\nkey Down\ntext down.txt\nkey PgDn\ntext pgdn.txt\nkey End\n"
      "text end.txt\nkey Esc\ntext back.txt\nkey Esc\n",
      {});
  // The dumps are the yardstick for the pane, so a script that failed must stop the test here and
  // not show up later as a mismatch in the terminal.
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  TempFolder folder;
  WriteIssue(folder);
  // The folder is declared before the session, so it is destroyed after it and outlives the reader
  // that works in it. The pane is 100 x 30 and the 80 x 25 page is centred in it: (100 - 80) / 2 =
  // 10 columns and (30 - 25) / 2 = 2 rows come before it. A cursor 24 characters along the page's
  // second row is therefore at x = 10 + 24 = 34, y = 2 + 1 = 3, counted from 0.
  Session session(folder.Path().string(), ReaderCommand(folder, ""));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("p1.txt"), "the first prompt"));
  // The cursor shows after the prompt's 24 characters, on the page's second row.
  EXPECT_EQ(session.Format("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 34 3");
  session.Keys("s");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("p2.txt"), "the second prompt"));
  session.Keys("n");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("p3.txt"), "the third prompt"));
  session.Keys("1");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  // Past the questions nothing is typed in, so the cursor is hidden again, while the alternate
  // screen and SGR mouse reports are on.
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag} #{mouse_sgr_flag}"), "1 0 1");
  session.Keys("Enter");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("article.txt"), "the article"));
  session.Keys("Down");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("down.txt"), "one line down"));
  session.Keys("PageDown");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("pgdn.txt"), "one page down"));
  session.Keys("End");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("end.txt"), "the end"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("back.txt"), "back in the menu"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
  // The user's screen is back as it was, with nothing of the reader's left on it.
  const std::string screen = session.Capture();
  EXPECT_EQ(screen.substr(0, 6), "BEFORE") << screen;
  EXPECT_EQ(screen.find("Vexmorandil"), std::string::npos) << screen;
}

// Both hosts set bookmark 1, open it from the menu, move on a page, set bookmark 2 and open that.
// The page alone cannot prove a bookmark was taken, as setting one shows nothing. The proof is the
// page it opens later and the saved file.
TEST_F(TerminalHost, BookmarksRoundTripWithTheFunctionKeysAndTheirAlternatives) {
  const auto headless = RunHeadless(
      "text menu.txt\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Ctrl+F1\ntext set1.txt\n"
      "key Esc\ntext menu2.txt\nkey Alt+F1\ntext open1.txt\nkey PgDn\nkey Shift+F2\n"
      "text set2.txt\nkey Esc\ntext menu3.txt\nkey Alt+2\ntext open2.txt\nkey Esc\n"
      "text menu4.txt\nkey Esc\n",
      {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  session.Keys("Enter Down Down Down");
  // Literal sends these exact bytes, where Keys leaves the encoding of a named key to tmux. It is
  // used where the test is about one particular terminal's sequence.
  session.Literal("\x1b[1;5P");  // Ctrl+F1 as xterm sends it
  ASSERT_TRUE(ShowsPage(session, headless->Dump("set1.txt"), "bookmark 1 set"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu2.txt"), "the menu again"));
  session.Keys("M-F1");  // Alt+F1 as tmux sends it
  ASSERT_TRUE(ShowsPage(session, headless->Dump("open1.txt"), "bookmark 1 opened"));
  // Moving on first gives bookmark 2 a place of its own, so opening it cannot be mistaken for
  // opening bookmark 1.
  session.Keys("PageDown");
  session.Literal("\x1b[1;2Q");  // Shift+F2: the viewer's stand-in for Ctrl+F2
  ASSERT_TRUE(ShowsPage(session, headless->Dump("set2.txt"), "bookmark 2 set"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu3.txt"), "the menu a third time"));
  // The string is split because a hex escape takes in all hex digits after it: "\x1b2" would be
  // one escape, too large for a char. Both bytes go in one call so that they arrive together,
  // since an ESC taken alone would leave the menu and end the run.
  session.Literal(
      "\x1b"
      "2");  // Alt+2: the menus' stand-in for Alt+F2
  ASSERT_TRUE(ShowsPage(session, headless->Dump("open2.txt"), "bookmark 2 opened"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu4.txt"), "the menu at last"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
  // Read after the reader has ended, because leaving is what saves the bookmarks. The size is
  // checked as well, since two empty results would also compare equal.
  const auto saved = testsupport::ReadBytes(folder.File("VX11.KJL"));
  EXPECT_EQ(saved.size(), 50u);
  EXPECT_EQ(saved, testsupport::ReadBytes(headless->folder.File("VX11.KJL")));
}

TEST_F(TerminalHost, AClickOpensTheRowUnderThePointer) {
  TempFolder probe;
  WriteIssue(probe);
  // The click's coordinates are part of the second script, so a first run is needed just to learn
  // where the title stands in the menu.
  const auto menu = RunHeadless("text menu.txt\nkey Esc\n", {"s", "n", "1"});
  const auto [row, column] = Find(menu->Dump("menu.txt"), "Eredményhirdetés");
  ASSERT_GT(row, 0);
  // The click lands inside the title. Page coordinates are used here; the pane's are the same cell
  // moved by the page's offset, 10 columns and 2 rows.
  const auto headless =
      RunHeadless("text menu.txt\nclick " + std::to_string(column + 2) + " " + std::to_string(row) +
                      "\ntext credits.txt\nkey Esc\n" + "text menu2.txt\nkey Esc\n",
                  {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  // A click beside the page acts on nothing; the one on the row opens its article.
  session.Literal(SgrMouse(0, 3, row + 2, true) + SgrMouse(0, 3, row + 2, false));
  // Press and release go to the same cell in two separate sends, unlike the click beside the page,
  // whose column 3 lies left of the page's first column.
  session.Literal(SgrMouse(0, column + 2 + 10, row + 2, true));
  session.Literal(SgrMouse(0, column + 2 + 10, row + 2, false));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("credits.txt"), "the article clicked on"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu2.txt"), "the menu again"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

// How far the text has scrolled at a given moment depends on timing, so there is no headless dump
// to compare with. The test waits for the line number in the status row to pass a threshold.
TEST_F(TerminalHost, HoldingTheButtonOnTheArrowsKeepsScrolling) {
  const auto headless =
      RunHeadless("key Enter\ntext article.txt\nkey Esc\nkey Esc\n", {"s", "n", "1"});
  const std::string article = headless->Dump("article.txt");
  const auto [row, column] = Find(article, "↓↓↓↓↓↓");
  // The arrows must be on the page's last row, the same row the line number is read from below.
  ASSERT_EQ(row, 25) << article;

  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsText(session, "LOGIN"));
  session.Keys("Enter");
  ASSERT_TRUE(ShowsPage(session, article, "the article"));
  session.Literal(SgrMouse(0, column + 10 + 1, row + 2, true));  // pressed, and held
  std::string last;
  const bool scrolled = session.WaitFor(
      [](const std::string& screen) {
        // The number follows the four characters of "Sor:", and atoi skips blanks before it, so
        // "Sor:  31" gives 31. A screen without the label counts as not there yet. No input is
        // sent during the wait, so reaching 30 must come from the held button.
        const std::string status = testsupport::DumpRow(tmuxtest::PageText(screen), 25);
        const std::size_t at = status.find("Sor:");
        return at != std::string::npos && std::atoi(status.c_str() + at + 4) >= 30;
      },
      last);
  // An EXPECT, so that on failure the button is still released and the reader still left in the
  // usual way.
  EXPECT_TRUE(scrolled) << tmuxtest::PageText(last);
  session.Literal(SgrMouse(0, column + 10 + 1, row + 2, false));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

// The attribute dump gives the DOS colours of each page cell, and the pane's captured colours are
// checked against it cell by cell, once for each way of choosing the colour depth.
TEST_F(TerminalHost, DosColoursAreExactInTrueColourAndNearestIn256) {
  const auto headless = RunHeadless("text menu.txt\nattr menu.attr\nkey Esc\n", {"s", "n", "1"});
  const std::string text = headless->Dump("menu.txt");
  const std::string attrs = headless->Dump("menu.attr");
  ASSERT_FALSE(attrs.empty());
  // The xterm palette's entries nearest to the 16 DOS colours.
  const int nearest[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  struct Case {
    const char* environment;
    const char* args;
    bool trueColour;
  };
  const Case cases[] = {
      {"COLORTERM=truecolor", "s n 1", true},
      {"COLORTERM=", "--colours=256 s n 1", false},
      // TERM says eight colours; asked, the terminal (tmux) names itself, and it shows them all.
      {"COLORTERM= TERM=xterm", "s n 1", true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteIssue(folder);
    Session session(folder.Path().string(), ReaderCommand(folder, c.args, c.environment));
    ASSERT_TRUE(ShowsPage(session, text, "the main menu"));
    const ShownColours shown = ParseColours(session.Capture(true), 100);
    // The loops below read pane rows 2 to 26, counted from 0, so at least 27 must have been
    // captured.
    ASSERT_GE(shown.bg.size(), 27u);
    // Colours and characters come from two captures, one with the escapes and one plain. The menu
    // stands still, so both show the same page.
    const auto lines = tmuxtest::Lines(session.Capture(), 100);
    int checked = 0;
    for (int row = 0; row < 25; ++row) {
      const std::string attrRow = testsupport::DumpRow(attrs, row + 1);
      for (int column = 0; column < 80; ++column) {
        // No mouse pointer over any cell: it shows once the mouse is used.
        const int attr = std::stoi(attrRow.substr(column * 2, 2), nullptr, 16);
        // 0x1000000 lies just above the largest 24-bit colour and marks a palette entry, so entry
        // 19 cannot be confused with the RGB value 19. For DOS colour 1 the 256-colour case
        // expects 0x1000000 | 19 = 0x1000013.
        const auto colour = [&](int dos) {
          return c.trueColour ? Rgb(dos) : 0x1000000 | nearest[dos];
        };
        // An attribute is two hex digits with no separator, so column 3 is at characters 6 and 7.
        // For "1F" the background is 1 and the foreground 15. The mask with 7 drops the top bit,
        // which is not part of the background: "9F" gives background 1 too.
        EXPECT_EQ(shown.bg[row + 2][column + 10], colour((attr >> 4) & 7))
            << c.environment << " at " << column + 1 << "," << row + 1;
        // A blank shows no foreground, so its colour there is not compared.
        if (lines[row + 2][column + 10] != U' ') {
          EXPECT_EQ(shown.fg[row + 2][column + 10], colour(attr & 15))
              << c.environment << " at " << column + 1 << "," << row + 1;
          ++checked;
        }
      }
    }
    // Of the page's 2000 cells more than 500 must have had their foreground compared; otherwise a
    // nearly empty capture could pass.
    EXPECT_GT(checked, 500) << c.environment;
    session.Keys("Escape");
    ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
  }
}

TEST_F(TerminalHost, TheWheelScrollsAsTheArrowsDo) {
  const auto headless = RunHeadless(
      "key Enter\nkey Down\nkey Down\nkey Down\ntext down3.txt\nkey Up\ntext up1.txt\nkey Esc\n"
      "key Esc\n",
      {"s", "n", "1"});
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Enter");
  // In an SGR report 65 is a turn down and 64 a turn up, followed by column and row from 1. Column
  // 50, row 12 is inside the page, and a wheel turn has no release to send.
  const std::string wheelDown = "\x1b[<65;50;12M";
  session.Literal(wheelDown + wheelDown + wheelDown);
  ASSERT_TRUE(ShowsPage(session, headless->Dump("down3.txt"), "three turns down"));
  session.Literal("\x1b[<64;50;12M");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("up1.txt"), "one turn up"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

TEST_F(TerminalHost, ThirtyArrowsInOneReadScrollThirtyLines) {
  // A paste or key repeat over a slow line: more keys at once than the 15-key BIOS buffer
  // holds, all of them taken as the reader drains it.
  std::string script = "key Enter\n";
  for (int i = 0; i < 30; ++i) script += "key Down\n";
  script += "text down30.txt\nkey Esc\nkey Esc\n";
  const auto headless = RunHeadless(script, {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Enter");
  // The article must be open before the burst, or the arrows would move the menu's selection.
  ASSERT_TRUE(ShowsText(session, "1. sora"));
  std::string arrows;
  for (int i = 0; i < 30; ++i) arrows += "\x1b[B";
  // One send of 30 three-byte sequences, 90 bytes. A dropped key would leave the page short of the
  // thirtieth line, and the wait below would fail.
  session.Literal(arrows);
  ASSERT_TRUE(ShowsPage(session, headless->Dump("down30.txt"), "thirty lines down"));
  session.Keys("Escape");
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

TEST_F(TerminalHost, PicturesShowAsHalfBlocksWithEveryFadeStep) {
  const IssueOptions logos{.logos = true};
  const auto headless = RunHeadless("key Space\ntext menu.txt\nkey Esc\n", {"s", "v", "1"}, logos);
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  TempFolder folder;
  WriteIssue(folder, logos);
  Session session(folder.Path().string(), ReaderCommand(folder, "s v 1"));
  // Faded in: 80 x 30 cells of the 100 x 30 pane, red above the split row, blue below, black
  // beside.
  constexpr std::int32_t kRed = 0xFF0000, kBlue = 0x0000FF;
  std::string last;
  // In an upper half block the foreground is the top half of the cell and the background the
  // bottom half. The split falls inside row 15, so that cell is red over blue, with row 14 wholly
  // red. Columns 10 and 89 are the picture's edges, 9 and 90 the black beside it. The exact values
  // also keep the wait going through the fade's darker steps.
  const bool shown = session.WaitFor(
      [&](const std::string& screen) {
        const ShownColours c = ParseColours(screen, 100);
        return c.bg.size() >= 30 && c.bg[0][10] == kRed && c.bg[14][89] == kRed &&
               c.fg[15][50] == kRed && c.bg[15][50] == kBlue && c.bg[29][10] == kBlue &&
               c.bg[29][89] == kBlue && c.bg[10][9] == 0 && c.bg[10][90] == 0;
      },
      last, true);
  ASSERT_TRUE(shown) << last;
  EXPECT_EQ(tmuxtest::Lines(session.Capture(), 100)[15][50], U'\u2580');
  // Every step of the fade in was a frame of its own.
  const std::string trace = testsupport::ReadText(folder.File("trace.txt"));
  int pictureFrames = 0;
  for (std::size_t at = trace.find("picture"); at != std::string::npos;
       at = trace.find("picture", at + 1)) {
    ++pictureFrames;
  }
  // At least 16, not exactly, since further picture frames may be drawn besides the fade's steps.
  EXPECT_GE(pictureFrames, 16) << trace;
  session.Keys("Space");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the menu after the logo"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

TEST_F(TerminalHost, ResizeRecentresAndASmallTerminalShowsANotice) {
  const auto headless =
      RunHeadless("text menu.txt\nkey Down\ntext down.txt\nkey Esc\n", {"s", "n", "1"});
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  session.Resize(120, 40);
  // The page is centred anew: (120 - 80) / 2 = 20 columns and (40 - 25) / 2 = 7 rows before it, in
  // lines now 120 wide.
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the menu recentred", 20, 7, 120));
  session.Resize(70, 20);
  ASSERT_TRUE(ShowsText(session, "at least 80 x 24"));
  EXPECT_TRUE(ShowsText(session, "This one is 70 x 20"));
  session.Resize(100, 30);
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the menu back"));
  session.Keys("Down");
  // The notice must not have cost the reader its place or its input: one Down gives the same page
  // as in a run that was never resized.
  ASSERT_TRUE(ShowsPage(session, headless->Dump("down.txt"), "a key after the resizes"));
  // While the page cannot be shown, Ctrl+C leaves as "LOGOUT" does.
  session.Resize(60, 20);
  ASSERT_TRUE(ShowsText(session, "This one is 60 x 20"));
  session.Keys("C-c");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

TEST_F(TerminalHost, TypedHungarianLettersReachTheSearchAndItsListShows) {
  // UTF-8 from the terminal through the code page into the prompt; the letters match whatever
  // their case and accents.
  const auto headless = RunHeadless(
      "key F3\ntype stÁbLISTA\ntext prompt.txt\nkey Enter\ntext hits.txt\nkey Enter\n"
      "text hit.txt\nkey Ctrl+C\n",
      {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  // Two hosts that both found nothing would agree with each other, so the expected list is first
  // checked to hold real hits.
  ASSERT_NE(headless->Dump("hits.txt").find("40 találat"), std::string::npos);
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("F3");
  session.Literal("stÁbLISTA");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("prompt.txt"), "the prompt with the letters"));
  session.Keys("Enter");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("hits.txt"), "the list of hits"));
  session.Keys("Enter");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("hit.txt"), "the article at the first hit"));
  // Ctrl+C ends the run straight from the article, as the script's last key does, without going
  // back through the menu.
  session.Keys("C-c");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

}  // namespace
}  // namespace e2e
