// Scenarios of finding text across the issue under the headless host: the prompt, the list of
// hits in table order with its count, opening at a hit with the hit marked, F3 and Shift+F3 on
// through the articles, and the way back to the list and to where the search began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/archive_builder.h"
#include "support/scenario.h"

namespace viewer {
namespace {

using testsupport::ArchiveEntry;
using testsupport::DumpRow;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::ShownLine;
using testsupport::TempFolder;
using testsupport::WriteBytes;

const std::vector<std::string> kLetters = {"S", "N", "1"};

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(stem + " " + std::to_string(n));
  return lines;
}

// Code-page lines: "ŐRÜLT" on line 5 and "orult" on line 30 of LOGIN (row 1, 40 lines), "őrült"
// on line 3 of "Eredményhirdetés" (row 2), "Őrült" on line 12 of the floppy tale (row 16, not
// printable). The other rows' articles are not in the archive.
void WriteIssue(const TempFolder& folder) {
  std::vector<std::string> intro = Numbered("Bevezet\x93", 40);
  intro[4] = "Ez egy \xA7R\x9ALT \x94tlet volt";
  intro[29] = "  \x82s m\x82g egy orult sor";
  std::vector<std::string> credits = Numbered("Stafflista", 10);
  credits[2] = "Az \x93r\x81lt csapat";
  std::vector<std::string> floppy = Numbered("Floppy", 30);
  floppy[11] = "Egy \xA7r\x81lt floppy";
  WriteBytes(folder.File("VX11.DAT"), testsupport::BuildArchive({
                                          {"BEVEZETO.DAT", testsupport::ArticleData(intro)},
                                          {"CREDITS.DAT", testsupport::ArticleData(credits)},
                                          {"FLOPPY.DAT", testsupport::ArticleData(floppy)},
                                      }));
}

std::string Screen(const TempFolder& folder, const std::string& name) {
  return ReadText(folder.File(name));
}

bool Shows(const std::string& dump, const std::string& text) {
  return dump.find(text) != std::string::npos;
}

// The rows of the list window that name an article, top to bottom: the titles.
std::vector<std::string> ListedTitles(const std::string& dump) {
  const std::vector<std::string> titles = {"LOGIN", "Eredményhirdetés", "A floppy, amely"};
  std::vector<std::string> found;
  for (int row = 2; row <= 24; ++row) {
    const std::string line = DumpRow(dump, row);
    for (const std::string& title : titles) {
      if (line.find("│  " + title) != std::string::npos) found.push_back(title);
    }
  }
  return found;
}

TEST(SearchScenario, FindsLettersWhateverTheirCaseAndAccentsInTableOrder) {
  TempFolder folder;
  WriteIssue(folder);
  for (const std::string query : {"orult", "ORULT", "őrült", "ŐRÜLT", "OrÜlT"}) {
    const RunResult run = RunScript(
        folder, "key F3\ntype " + query + "\nkey Enter\ntext list.txt\nkey Ctrl+C\n", kLetters);
    ASSERT_EQ(run.exitCode, 0) << query << run.err;
    const std::string list = Screen(folder, "list.txt");
    EXPECT_TRUE(Shows(list, " 4 találat ")) << query << "\n" << list;
    EXPECT_EQ(ListedTitles(list),
              (std::vector<std::string>{"LOGIN", "LOGIN", "Eredményhirdetés", "A floppy, amely"}))
        << query << "\n"
        << list;
    // Each hit's row shows the words around it.
    EXPECT_TRUE(Shows(list, "Ez egy ŐRÜLT ötlet volt")) << list;
    EXPECT_TRUE(Shows(list, "Az őrült csapat")) << list;
  }
}

TEST(SearchScenario, AnArticleTheArchiveCannotGiveWholeIsPassedOver) {
  TempFolder folder;
  // "Éjféli modemzúgás" (row 15) claims far more than the file holds; the search neither reads
  // nor makes room for it, and finds the others.
  ArchiveEntry modem{"MODEM.DAT", testsupport::ArticleData({"orult modem"})};
  modem.sizeOverride = 2'000'000'000;
  WriteBytes(folder.File("VX11.DAT"),
             testsupport::BuildArchive({
                 {"BEVEZETO.DAT", testsupport::ArticleData({"Bevezet\x93", "egy orult sor"})},
                 modem,
             }));
  const RunResult run =
      RunScript(folder, "key F3\ntype orult\nkey Enter\ntext list.txt\nkey Ctrl+C\n", kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string list = Screen(folder, "list.txt");
  EXPECT_TRUE(Shows(list, " 1 találat ")) << list;
  EXPECT_EQ(ListedTitles(list), std::vector<std::string>{"LOGIN"}) << list;
}

TEST(SearchScenario, ThePromptEditsAndNothingFoundSaysSo) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult run = RunScript(folder,
                                  "text menu.txt\n"
                                  "key Ctrl+F\ntype oruxx\nkey Backspace\nkey Backspace\n"
                                  "text prompt.txt\ntype lt\nkey Enter\ntext list.txt\n"
                                  "key Esc\ntext back.txt\n"
                                  "key F3\ntype zebra\nkey Enter\ntext none.txt\nkey x\n"
                                  "text back2.txt\n"
                                  "key F3\ntype abc\nkey Esc\ntext back3.txt\nkey Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Shows(Screen(folder, "prompt.txt"), "Keresés: oru_"));
  EXPECT_TRUE(Shows(Screen(folder, "list.txt"), " 4 találat "));
  const std::string menu = Screen(folder, "menu.txt");
  EXPECT_EQ(Screen(folder, "back.txt"), menu);
  EXPECT_TRUE(Shows(Screen(folder, "none.txt"), "Nincs találat: zebra"));
  EXPECT_TRUE(Shows(Screen(folder, "none.txt"), "Nothing found"));
  EXPECT_EQ(Screen(folder, "back2.txt"), menu);
  EXPECT_EQ(Screen(folder, "back3.txt"), menu);
}

TEST(SearchScenario, EnterOpensAtTheHitMarkedUntilTheNextScroll) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult run = RunScript(folder,
                                  "key F3\ntype orult\nkey Enter\nkey Enter\n"
                                  "text hit.txt\nattr hit.attr\n"
                                  "key Down\ntext down.txt\nattr down.attr\nkey Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string hit = Screen(folder, "hit.txt");
  // Line 5 two rows below the top of the page: line 3 on row 2, line 5 on row 4.
  EXPECT_EQ(ShownLine(hit), 3);
  EXPECT_EQ(DumpRow(hit, 4).rfind("Ez egy ŐRÜLT ötlet volt", 0), 0u) << hit;
  const std::string hitAttr = DumpRow(Screen(folder, "hit.attr"), 4);
  const std::string downAttr = DumpRow(Screen(folder, "down.attr"), 3);
  EXPECT_EQ(DumpRow(Screen(folder, "down.txt"), 3).rfind("Ez egy ŐRÜLT ötlet volt", 0), 0u);
  // "ŐRÜLT" is columns 8..12: marked there, and only there; the scroll took the mark away.
  for (int column = 1; column <= 80; ++column) {
    const std::string marked = hitAttr.substr((column - 1) * 2, 2);
    const std::string plain = downAttr.substr((column - 1) * 2, 2);
    if (column >= 8 && column <= 12) {
      EXPECT_NE(marked, plain) << column;
    } else {
      EXPECT_EQ(marked, plain) << column;
    }
  }
}

TEST(SearchScenario, F3AndShiftF3GoOnThroughTheArticlesAndEscGoesBack) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult run = RunScript(folder,
                                  "key Down\ntext menu.txt\n"
                                  "key F3\ntype orult\nkey Enter\nkey Enter\n"  // LOGIN line 5
                                  "key F3\ntext 2.txt\n"                        // line 30
                                  "key F3\ntext 3.txt\n"                        // credits line 3
                                  "key F3\ntext 4.txt\n"                        // floppy line 12
                                  "key F3\ntext 5.txt\n"                        // LOGIN line 5
                                  "key Shift+F3\ntext 6.txt\n"                  // floppy line 12
                                  "key Shift+F3\ntext 7.txt\n"                  // credits line 3
                                  "key Esc\ntext list.txt\n"
                                  "key Esc\ntext back.txt\nkey Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const struct {
    const char* dump;
    const char* title;
    int topLine;
    const char* hitRow;
  } kSteps[] = {
      {"2.txt", "LOGIN", 18, "  és még egy orult sor"},  // line 30 clamped to 40 - 22
      {"3.txt", "Eredményhirdetés", 1, "Az őrült csapat"},
      {"4.txt", "A floppy, amely mindent tudott", 8, "Egy Őrült floppy"},
      {"5.txt", "LOGIN", 3, "Ez egy ŐRÜLT ötlet volt"},
      {"6.txt", "A floppy, amely mindent tudott", 8, "Egy Őrült floppy"},
      {"7.txt", "Eredményhirdetés", 1, "Az őrült csapat"},
  };
  for (const auto& step : kSteps) {
    const std::string dump = Screen(folder, step.dump);
    EXPECT_TRUE(Shows(DumpRow(dump, 1), step.title)) << step.dump << "\n" << dump;
    EXPECT_EQ(ShownLine(dump), step.topLine) << step.dump;
    EXPECT_TRUE(Shows(dump, step.hitRow)) << step.dump;
  }
  // Back to the list with the hit last shown under the bar, then to the menu as it was.
  EXPECT_TRUE(Shows(Screen(folder, "list.txt"), " 4 találat "));
  EXPECT_EQ(Screen(folder, "back.txt"), Screen(folder, "menu.txt"));
}

TEST(SearchScenario, AClickOnAHitOpensItAndARightClickLeavesTheList) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult probe =
      RunScript(folder, "text menu.txt\nkey F3\ntype orult\nkey Enter\ntext list.txt\nkey Ctrl+C\n",
                kLetters);
  ASSERT_EQ(probe.exitCode, 0) << probe.err;
  const std::string list = Screen(folder, "list.txt");
  int creditsRow = 0;
  for (int row = 2; row <= 24 && creditsRow == 0; ++row) {
    if (Shows(DumpRow(list, row), "│  Eredményhirdetés")) creditsRow = row;
  }
  ASSERT_NE(creditsRow, 0) << list;
  const std::string click = "click 20 " + std::to_string(creditsRow) + "\n";
  const RunResult run = RunScript(folder,
                                  "key F3\ntype orult\nkey Enter\n" + click +
                                      "text opened.txt\nkey Esc\nclick 5 5 right\n"
                                      "text back.txt\nkey Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string opened = Screen(folder, "opened.txt");
  EXPECT_TRUE(Shows(DumpRow(opened, 1), "Eredményhirdetés")) << opened;
  EXPECT_TRUE(Shows(opened, "Az őrült csapat")) << opened;
  EXPECT_EQ(Screen(folder, "back.txt"), Screen(folder, "menu.txt"));
}

TEST(SearchScenario, ASearchFromAnArticleComesBackToItAndItsBookmarksAndPrintingWork) {
  TempFolder folder;
  WriteIssue(folder);
  const std::string printer = folder.File("printout.txt");
  const RunResult run = RunScript(folder,
                                  "key Enter\nkey PgDn\ntext article.txt\n"  // LOGIN at line 18
                                  "key Ctrl+F\ntype orult\nkey Enter\n"
                                  "key Down\nkey Down\nkey Enter\n"  // "Az őrült csapat"
                                  "key Ctrl+F4\nkey p\n"
                                  "key Esc\nkey Esc\nwait 2000\ntext back.txt\n"
                                  "key Up\ntext down.txt\nkey Ctrl+C\n",
                                  {"--printer=" + printer, "S", "N", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Screen(folder, "back.txt"), Screen(folder, "article.txt"));
  const std::string down = Screen(folder, "down.txt");
  // The article's lines are its own again.
  EXPECT_EQ(ShownLine(down), 17);
  EXPECT_EQ(DumpRow(down, 2).rfind("Bevezető 17", 0), 0u) << down;
  // Bookmark 4 holds row 2 at line 1, and the credits were printed.
  std::vector<std::uint8_t> table(50, 0);
  table[15] = 2;
  table[16] = 1;
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), table);
  EXPECT_TRUE(Shows(ReadText(printer), "Az őrült csapat"));
}

}  // namespace
}  // namespace viewer
