// Scenarios of the keys on top of the reader's own, under the headless host: F1 help on every
// screen, the bookmark list (F2) and the confirmation of a bookmark, Ctrl+C from anywhere, the
// first answers remembered (and --ask), and where the saved settings went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_builder.h"
#include "support/scenario.h"

namespace shell {
namespace {

using testsupport::DumpRow;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteBytes;

const std::vector<std::string> kLetters = {"S", "N", "1"};

// LOGIN (row 1) opens 40 numbered lines; "Eredményhirdetés" (row 2) 10.
void WriteIssue(const TempFolder& folder) {
  std::vector<std::string> intro, credits;
  for (int n = 1; n <= 40; ++n) intro.push_back("Bevezet\x93 " + std::to_string(n));
  for (int n = 1; n <= 10; ++n) credits.push_back("Stafflista " + std::to_string(n));
  WriteBytes(folder.File("VX11.DAT"), testsupport::BuildArchive({
                                          {"BEVEZETO.DAT", testsupport::ArticleData(intro)},
                                          {"CREDITS.DAT", testsupport::ArticleData(credits)},
                                      }));
}

bool Shows(const std::string& dump, const std::string& text) {
  return dump.find(text) != std::string::npos;
}

std::string Screen(const TempFolder& folder, const std::string& name) {
  return ReadText(folder.File(name));
}

// The menu keys that reach the settings menu (the tenth row of the main menu).
const std::string kToSettings = "key End\nkey Up\nkey Enter\n";

TEST(HelpScenario, F1ShowsTheKeysOfEveryScreenAndAnyKeyPutsItBack) {
  const struct {
    const char* screen;
    std::string before;  // keys that reach the screen
    std::vector<std::string> args;
    const char* line;  // a line of that screen's help
    const char* english;
  } kScreens[] = {
      {"menu", "", kLetters, "F2: a könyvjelzők listája", "F2: the list of bookmarks"},
      {"viewer", "key Enter\n", kLetters, "P: nyomtatás", "K, «Kép»: the article's picture"},
      {"colour editor", kToSettings + "key Down\nkey Enter\n", kLetters, "Esc: vissza egy szintet",
       "Esc: back one level"},
      {"questions", "", {}, "V, N: VGA (képekkel) vagy nem", "V, N: VGA (with pictures) or not"},
      {"search prompt", "key F3\n", kLetters, "A kis- és nagybetű, az ékezet nem számít",
       "Case and accents do not matter"},
      {"hits", "key F3\ntype stafflista\nkey Enter\n", kLetters, "Enter, bal gomb: a cikk",
       "open the article at the hit"},
      {"bookmarks", "key F2\n", kLetters, "Enter, bal gomb: a könyvjelző megnyitása",
       "Enter, left click: open the bookmark"},
  };
  for (const auto& screen : kScreens) {
    TempFolder folder;
    WriteIssue(folder);
    const RunResult run = RunScript(folder,
                                    screen.before + "text before.txt\nkey F1\ntext help.txt\n" +
                                        "key q\ntext after.txt\nkey Ctrl+C\n",
                                    screen.args);
    ASSERT_EQ(run.exitCode, 0) << screen.screen << run.err;
    const std::string help = Screen(folder, "help.txt");
    EXPECT_TRUE(Shows(help, "Súgó / Help")) << screen.screen << "\n" << help;
    EXPECT_TRUE(Shows(help, screen.line)) << screen.screen << "\n" << help;
    EXPECT_TRUE(Shows(help, screen.english)) << screen.screen << "\n" << help;
    EXPECT_TRUE(Shows(help, "Ctrl+C: leave the reader")) << screen.screen;
    // The key that closed the help did nothing else.
    EXPECT_EQ(Screen(folder, "after.txt"), Screen(folder, "before.txt")) << screen.screen;
  }
}

TEST(BookmarkListScenario, F2ListsTheTenBookmarksAndEnterOpensOne) {
  TempFolder folder;
  WriteIssue(folder);
  std::vector<std::uint8_t> table(50, 0);
  table[5] = 1;  // bookmark 2: LOGIN at line 7
  table[6] = 7;
  WriteBytes(folder.File("VX11.KJL"), table);
  const RunResult run = RunScript(folder,
                                  "text menu.txt\nkey F2\ntext list.txt\n"
                                  "key Enter\ntext empty.txt\n"  // bookmark 1 is empty
                                  "key Esc\ntext back.txt\n"
                                  "key F2\nkey Down\nkey Enter\ntext opened.txt\nkey Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string list = Screen(folder, "list.txt");
  EXPECT_TRUE(Shows(list, "Könyvjelzők / Bookmarks")) << list;
  EXPECT_TRUE(Shows(list, " 1  ·")) << list;
  EXPECT_TRUE(Shows(list, " 2  LOGIN  (sor 7)")) << list;
  EXPECT_TRUE(Shows(list, "10  ·")) << list;
  EXPECT_EQ(Screen(folder, "empty.txt"), list);
  EXPECT_EQ(Screen(folder, "back.txt"), Screen(folder, "menu.txt"));
  const std::string opened = Screen(folder, "opened.txt");
  EXPECT_TRUE(Shows(DumpRow(opened, 1), "LOGIN"));
  EXPECT_EQ(DumpRow(opened, 2).rfind("Bevezető 7 ", 0), 0u) << opened;
}

TEST(BookmarkListScenario, SettingABookmarkSaysSoOnTheStatusLineForAMoment) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult run = RunScript(folder,
                                  "key Enter\ntext plain.txt\n"
                                  "key Shift+F10\ntext set.txt\nwait 1000\ntext still.txt\n"
                                  "wait 1000\ntext gone.txt\n"
                                  "key Ctrl+F3\nkey Down\ntext keyed.txt\nkey Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string plain = DumpRow(Screen(folder, "plain.txt"), 25);
  const std::string set = DumpRow(Screen(folder, "set.txt"), 25);
  EXPECT_TRUE(Shows(set, "Könyvjelző 10 beállítva")) << set;
  // "Vissza" and the position stay where they are.
  EXPECT_TRUE(Shows(set, "Vissza             Sor:    1")) << set;
  EXPECT_EQ(DumpRow(Screen(folder, "still.txt"), 25), set);
  EXPECT_EQ(DumpRow(Screen(folder, "gone.txt"), 25), plain);
  // The next key takes it away at once.
  const std::string keyed = DumpRow(Screen(folder, "keyed.txt"), 25);
  EXPECT_FALSE(Shows(keyed, "Könyvjelző")) << keyed;
  EXPECT_TRUE(Shows(keyed, "Sor:    2")) << keyed;
}

TEST(CtrlCScenario, CtrlCEndsTheRunFromAnywhereAsLogoutDoes) {
  const struct {
    const char* where;
    std::string keys;
    std::vector<std::string> args;
    bool bookmarksWritten;  // bookmarks are only written once they were read
  } kPlaces[] = {
      {"menu", "key Down\n", kLetters, true},
      {"viewer", "key Enter\nkey Ctrl+F1\n", kLetters, true},
      {"search prompt", "key F3\ntype abc\n", kLetters, true},
      {"bookmark list", "key F2\n", kLetters, true},
      {"help", "key Enter\nkey F1\n", kLetters, true},
      {"colour editor", kToSettings + "key Down\nkey Enter\nkey Enter\n", kLetters, true},
      {"first question", "", {}, false},
      {"second question", "key s\n", {}, false},
  };
  for (const auto& place : kPlaces) {
    TempFolder folder;
    WriteIssue(folder);
    const RunResult run = RunScript(folder, place.keys + "key Ctrl+C\ntext end.txt\n", place.args);
    EXPECT_EQ(run.exitCode, 0) << place.where << run.err;
    EXPECT_EQ(run.err, "") << place.where;
    // The shutdown ran: a blank page.
    const std::string end = Screen(folder, "end.txt");
    EXPECT_EQ(end.find_first_not_of(" \n"), std::string::npos) << place.where << "\n" << end;
    EXPECT_EQ(std::filesystem::exists(folder.File("VX11.KJL")), place.bookmarksWritten)
        << place.where;
  }
  // The bookmark set just before Ctrl+C is in the file.
  TempFolder folder;
  WriteIssue(folder);
  ASSERT_EQ(RunScript(folder, "key Enter\nkey PgDn\nkey Ctrl+F1\nkey Ctrl+C\n", kLetters).exitCode,
            0);
  const std::vector<std::uint8_t> saved = ReadBytes(folder.File("VX11.KJL"));
  ASSERT_EQ(saved.size(), 50u);
  EXPECT_EQ(saved[0], 1);
  EXPECT_EQ(saved[1], 18);  // line 21, clamped to 40 - 22
}

TEST(FirstStartScenario, TheAnswersAreRememberedAndAskAsksAgain) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult first =
      RunScript(folder, "text q1.txt\nkey m\nkey n\nkey 2\ntext menu.txt\nkey Ctrl+C\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The keys of each question on the line under it, the question itself as it is.
  const std::string q1 = Screen(folder, "q1.txt");
  EXPECT_EQ(DumpRow(q1, 2).rfind("  Mono vagy Színes mód? ", 0), 0u) << q1;
  EXPECT_EQ(DumpRow(q1, 3).rfind("  [M/S]    F1: súgó / help", 0), 0u) << q1;
  EXPECT_EQ(ReadText(testsupport::StateCopy(folder, "VX11.ANS").string()), "m n 2\n");

  // Without VX11.CFG the remembered answers are used, and nothing is asked.
  const RunResult second = RunScript(folder, "text menu2.txt\nkey Ctrl+C\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(Screen(folder, "menu2.txt"), Screen(folder, "menu.txt"));

  // --ask asks again, and the new answers are kept.
  const RunResult third =
      RunScript(folder, "text ask.txt\nkey s\nkey n\nkey 1\nkey Ctrl+C\n", {"--ask"});
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_TRUE(Shows(Screen(folder, "ask.txt"), "Mono vagy Színes mód?"));
  EXPECT_EQ(ReadText(testsupport::StateCopy(folder, "VX11.ANS").string()), "s n 1\n");

  // Letters still answer as before, and are not remembered.
  const RunResult fourth = RunScript(folder, "key Ctrl+C\n", {"m", "n", "3"});
  ASSERT_EQ(fourth.exitCode, 0) << fourth.err;
  EXPECT_EQ(ReadText(testsupport::StateCopy(folder, "VX11.ANS").string()), "s n 1\n");
}

TEST(FirstStartScenario, AnExtendedKeyStillAnswersByItsScanCode) {
  TempFolder folder;
  WriteIssue(folder);
  // Right (77, "M") answers the first question; F1 (59, ";") shows the help and answers nothing.
  const RunResult run = RunScript(folder, "key Right\nkey F1\nkey x\nkey n\nkey 1\nkey Ctrl+C\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadText(testsupport::StateCopy(folder, "VX11.ANS").string()), "m n 1\n");
}

TEST(SaveNoticeScenario, SavingTheSettingsSaysWhereTheFileWent) {
  TempFolder folder;
  WriteIssue(folder);
  const std::string save = kToSettings + "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n";
  const RunResult run = RunScript(folder,
                                  save +
                                      "text saved.txt\nwait 3100\ntext later.txt\n"
                                      "key Ctrl+C\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder.File("VX11.CFG")));
  const std::string notice = DumpRow(Screen(folder, "saved.txt"), 25);
  const std::string where = folder.Path().filename().string() + "/VX11.CFG";
  EXPECT_TRUE(Shows(notice, "Elmentve / saved: ")) << notice;
  EXPECT_TRUE(Shows(notice, where)) << notice;
  EXPECT_FALSE(Shows(DumpRow(Screen(folder, "later.txt"), 25), "Elmentve")) << notice;

  // A folder that cannot take the file: the notice names the state folder.
  TempFolder readOnly;
  WriteIssue(readOnly);
  std::filesystem::permissions(readOnly.Path(),
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  const RunResult stateRun = RunScript(readOnly, save + "text saved.txt\nkey Ctrl+C\n", kLetters);
  // Neither the folder nor a state folder: the notice says the settings were not saved.
  const RunResult failed = RunScript(readOnly, save + "text failed.txt\nkey Ctrl+C\n", kLetters,
                                     {"XDG_STATE_HOME=/dev/null/state"});
  std::filesystem::permissions(readOnly.Path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  ASSERT_EQ(stateRun.exitCode, 0) << stateRun.err;
  const std::string stateNotice = DumpRow(Screen(readOnly, "saved.txt"), 25);
  const std::filesystem::path copy = testsupport::StateCopy(readOnly, "VX11.CFG");
  ASSERT_FALSE(copy.empty());
  EXPECT_TRUE(Shows(stateNotice, copy.parent_path().filename().string() + "/VX11.CFG"))
      << stateNotice;

  ASSERT_EQ(failed.exitCode, 0) << failed.err;
  const std::string failedNotice = DumpRow(Screen(readOnly, "failed.txt"), 25);
  EXPECT_TRUE(Shows(failedNotice, "the settings could not be saved")) << failedNotice;
}

}  // namespace
}  // namespace shell
