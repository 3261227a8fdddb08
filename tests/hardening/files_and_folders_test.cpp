// The issue's folder in the real reader: a folder without write permission reads fine and its
// saves go to the user's state folder; names with spaces and Hungarian letters work; saved
// files that are symbolic links are read through but never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::FixtureArticleLines;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Opens bookmark 1, sets bookmark 2 there, prints, then saves the settings after choosing the
// centred alignment, and leaves: both files are written (or tried).
const std::string kReadAndSave =
    "text main.txt\nkey Alt+F1\ntext article.txt\nkey Ctrl+F2\nkey p\nkey Esc\n"
    "key Up\nkey Up\nkey Enter\nkey Enter\nkey Enter\n"
    "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\nkey Esc\n";

// The saved files as the run above leaves them when it can.
std::vector<std::uint8_t> SavedSettings() {
  std::vector<std::uint8_t> record = LeftAlignedSettings();
  record[264] = 1;
  return record;
}

std::vector<std::uint8_t> SavedBookmarks() {
  std::vector<std::uint8_t> table = OneBookmark();
  table[5] = 1;
  table[6] = 5;
  return table;
}

void ExpectReadScreens(const TempFolder& dumps, const std::string& what) {
  const Screen main = ReadScreen(dumps, "main.txt");
  EXPECT_TRUE(ShowsMenu(main, TitlesOfMenu(1))) << what << "\n" << ScreenText(main);
  const auto [left, top] = MenuCorner(main);
  // Left-aligned: LOGIN starts in the third column inside the frame.
  EXPECT_EQ(main[static_cast<std::size_t>(top + 1)].substr(left + 2, 5), U"LOGIN") << what;
  ExpectScreen(ReadScreen(dumps, "article.txt"),
               ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 5), what + " article");
}

// The issue lives in a folder the reader may not write in: the settings and the bookmarks are
// read, the saves go to the state folder, and the issue folder is left exactly as it was.
TEST(IssueFolder, WithoutWritePermissionReadsAndLeavesEverythingAsItWas) {
  TempFolder dumps;
  const fs::path issue = dumps.Path() / "issue";
  fs::create_directories(issue);
  testsupport::WriteFixtureIssue(dumps);
  fs::rename(dumps.File("VX11.DAT"), issue / "VX11.DAT");
  WriteBytes((issue / "VX11.CFG").string(), LeftAlignedSettings());
  WriteBytes((issue / "VX11.KJL").string(), OneBookmark());
  const std::set<std::string> before = Listing(issue);
  fs::permissions(issue,
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);

  // The printout goes to a writable place, so that only the two saves meet the folder.
  const RunResult run = testsupport::RunScript(
      dumps, kReadAndSave,
      {"--dir=" + issue.string(), "--printer=" + dumps.File("out.prn"), "s", "n", "1"});
  fs::permissions(issue, fs::perms::owner_write, fs::perm_options::add);

  ExpectCleanRun(run, "read-only folder");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  ExpectReadScreens(dumps, "read-only folder");
  EXPECT_EQ(ReadBytes((issue / "VX11.CFG").string()), LeftAlignedSettings());
  EXPECT_EQ(ReadBytes((issue / "VX11.KJL").string()), OneBookmark());
  EXPECT_EQ(Listing(issue), before) << "no file was added, not even a temporary one";
  EXPECT_FALSE(ReadBytes(dumps.File("out.prn")).empty()) << "the printout went out";
  EXPECT_EQ(ReadBytes(testsupport::StateCopy(dumps, "VX11.CFG").string()), SavedSettings());
  EXPECT_EQ(ReadBytes(testsupport::StateCopy(dumps, "VX11.KJL").string()), SavedBookmarks());
}

// Spaces and Hungarian letters in the folder's and the printer file's names: the same run
// writes everything there, and a second run reads it back.
TEST(IssueFolder, NamesWithSpacesAndHungarianLetters) {
  TempFolder dumps;
  const fs::path issue = dumps.Path() / "x y" / "ő ű Á";
  fs::create_directories(issue);
  testsupport::WriteFixtureIssue(dumps);
  fs::rename(dumps.File("VX11.DAT"), issue / "VX11.DAT");
  WriteBytes((issue / "VX11.CFG").string(), LeftAlignedSettings());
  WriteBytes((issue / "VX11.KJL").string(), OneBookmark());
  const fs::path printout = issue / "nyomtató kimenet.prn";
  const std::vector<std::string> args = {"--dir=" + issue.string(),
                                         "--printer=" + printout.string(), "s", "n", "1"};

  const RunResult first = testsupport::RunScript(dumps, kReadAndSave, args);
  ExpectOutcome(first, GoesOn(), issue, "first run", true);
  ExpectReadScreens(dumps, "first run");
  EXPECT_EQ(ReadBytes((issue / "VX11.CFG").string()), SavedSettings());
  EXPECT_EQ(ReadBytes((issue / "VX11.KJL").string()), SavedBookmarks());
  const std::vector<std::uint8_t> printed = ReadBytes(printout.string());
  const std::string firstLine = "BEVEZETO.DAT sor 1\r\n";
  EXPECT_NE(std::search(printed.begin(), printed.end(), firstLine.begin(), firstLine.end()),
            printed.end());

  // The saved settings are centred now; bookmark 2 opens where bookmark 1 did.
  const RunResult second = testsupport::RunScript(
      dumps, "text main.txt\nkey Alt+F2\ntext article.txt\nkey Esc\nkey Esc\n", args);
  ExpectOutcome(second, GoesOn(), issue, "second run", true);
  ExpectScreen(ReadScreen(dumps, "main.txt"), MainMenuScreen(), "second run main");
  ExpectScreen(ReadScreen(dumps, "article.txt"),
               ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 5), "second article");
}

struct LinkCase {
  std::string what;
  // Makes VX11.CFG and VX11.KJL in `issue` links of some shape; returns the files that must
  // receive the saved bytes, settings first.
  std::function<std::pair<fs::path, fs::path>(const fs::path& issue, const fs::path& elsewhere)>
      make;
};

// Links in the issue folder are read through but never written through: the files they point
// to keep their bytes, and the saves go to the user's state folder.
TEST(IssueFolder, SavedFilesThatAreLinksAreNeverWrittenThrough) {
  const std::vector<LinkCase> cases = {
      {"relative links into a subfolder",
       [](const fs::path& issue, const fs::path&) {
         fs::create_directories(issue / "keep");
         WriteBytes((issue / "keep" / "settings").string(), LeftAlignedSettings());
         WriteBytes((issue / "keep" / "marks").string(), OneBookmark());
         fs::create_symlink("keep/settings", issue / "VX11.CFG");
         fs::create_symlink("keep/marks", issue / "VX11.KJL");
         return std::pair{issue / "keep" / "settings", issue / "keep" / "marks"};
       }},
      {"absolute links to another folder with spaces",
       [](const fs::path& issue, const fs::path& elsewhere) {
         WriteBytes((elsewhere / "my settings.cfg").string(), LeftAlignedSettings());
         WriteBytes((elsewhere / "my marks.kjl").string(), OneBookmark());
         fs::create_symlink(elsewhere / "my settings.cfg", issue / "VX11.CFG");
         fs::create_symlink(elsewhere / "my marks.kjl", issue / "VX11.KJL");
         return std::pair{elsewhere / "my settings.cfg", elsewhere / "my marks.kjl"};
       }},
      {"a link to a link",
       [](const fs::path& issue, const fs::path& elsewhere) {
         WriteBytes((elsewhere / "settings").string(), LeftAlignedSettings());
         WriteBytes((elsewhere / "marks").string(), OneBookmark());
         fs::create_symlink(elsewhere / "settings", issue / "settings.link");
         fs::create_symlink(elsewhere / "marks", issue / "marks.link");
         fs::create_symlink("settings.link", issue / "VX11.CFG");
         fs::create_symlink("marks.link", issue / "VX11.KJL");
         return std::pair{elsewhere / "settings", elsewhere / "marks"};
       }},
  };
  std::vector<std::optional<TempFolder>> folders(cases.size());
  std::vector<std::pair<fs::path, fs::path>> targets(cases.size());
  std::vector<RunResult> runs(cases.size());
  RunInParallel(cases.size(), [&](std::size_t i) {
    folders[i].emplace();
    const fs::path issue = folders[i]->Path() / "issue";
    const fs::path elsewhere = folders[i]->Path() / "somewhere else";
    fs::create_directories(issue);
    fs::create_directories(elsewhere);
    testsupport::WriteFixtureIssue(*folders[i]);
    fs::rename(folders[i]->File("VX11.DAT"), issue / "VX11.DAT");
    targets[i] = cases[i].make(issue, elsewhere);
    runs[i] = testsupport::RunScript(
        *folders[i], kReadAndSave,
        {"--dir=" + issue.string(), "--printer=" + folders[i]->File("out.prn"), "s", "n", "1"});
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const fs::path issue = folders[i]->Path() / "issue";
    ExpectCleanRun(runs[i], cases[i].what);
    EXPECT_EQ(runs[i].exitCode, 0) << runs[i].err;
    ExpectStateFolderNotice(runs[i], cases[i].what);
    ExpectReadScreens(*folders[i], cases[i].what);
    EXPECT_TRUE(fs::is_symlink(issue / "VX11.CFG"));
    EXPECT_TRUE(fs::is_symlink(issue / "VX11.KJL"));
    EXPECT_EQ(ReadBytes(targets[i].first.string()), LeftAlignedSettings());
    EXPECT_EQ(ReadBytes(targets[i].second.string()), OneBookmark());
    EXPECT_EQ(ReadBytes(testsupport::StateCopy(*folders[i], "VX11.CFG").string()), SavedSettings());
    EXPECT_EQ(ReadBytes(testsupport::StateCopy(*folders[i], "VX11.KJL").string()),
              SavedBookmarks());
  }
}

// A link whose file is gone is left as it is: no file is made where it points.
TEST(IssueFolder, ADanglingLinkIsLeftAndTheBookmarksGoToTheStateFolder) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  fs::create_directories(folder.Path() / "keep");
  fs::create_symlink("keep/marks", folder.Path() / "VX11.KJL");
  const RunResult run = testsupport::RunScript(folder, "key Esc\n", kColourNoVga);
  ExpectCleanRun(run, "dangling link");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "VX11.KJL"));
  EXPECT_FALSE(fs::exists(folder.File("keep/marks")));
  EXPECT_EQ(ReadBytes(testsupport::StateCopy(folder, "VX11.KJL").string()),
            std::vector<std::uint8_t>(50, 0));
}

}  // namespace
}  // namespace hardening
