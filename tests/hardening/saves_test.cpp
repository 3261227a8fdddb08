// Where the real reader keeps its settings and bookmarks: the issue folder while it takes plain
// files, the user's state folder wherever it cannot, and never through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The tests run the reader on scripted keys in temporary folders, then compare its dumped screens,
// the folder listings and the bytes of the saved files. The files placed beforehand hold
// left-aligned menus and bookmark 1, while kSetAndSave saves centred menus and bookmark 3, so the
// alignment and the bookmark show which copy was read or written. ExpectSavedState checks the
// bytes after such a run, and ExpectReadBack checks a following run with kReadBack. Several cases
// need root, to give files away or to run the reader as kUser.
constexpr const char* kUser = "nobody";

// Opens LOGIN from the main menu, sets bookmark 3 on its first line, then picks the centred
// alignment in the settings menu, saves the settings and leaves.
const std::string kSetAndSave = "text main.txt\n" + kSetBookmarkAndSaveSettings;

// The next run: the main menu, then bookmark 3.
const std::string kReadBack = "text main.txt\nkey Alt+F3\ntext article.txt\nkey Esc\nkey Esc\n";

// Names alone are compared, so a file rewritten under its own name does not show here and the
// tests check bytes as well. A folder that cannot be opened gives an empty set instead of an
// exception.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    names.insert(entry.path().filename());
  return names;
}

// The first title stands one row below the menu's corner and two columns to its right when
// left-aligned. With a corner at column 30, row 5, the text is read from row 6, columns 32 to 36.
// A corner column of 0 or less gives false before the screen is indexed.
bool LeftAligned(const Screen& main) {
  const auto [left, top] = MenuCorner(main);
  return left > 0 && main[static_cast<std::size_t>(top + 1)].substr(left + 2, 5) == U"LOGIN";
}

// What the saved state holds after kSetAndSave: bookmark 3 on LOGIN line 1, centred menus.
void ExpectSavedState(const TempFolder& dumps, const std::string& what) {
  const auto marks = ReadBytes(testsupport::StateCopy(dumps, "VX11.KJL").string());
  // Bookmark n starts at byte (n - 1) * 5, so bookmark 3 is at 10, with its article in byte 10 and
  // its line in byte 11. The size is asserted first because the indexing below is unchecked.
  ASSERT_EQ(marks.size(), 50u) << what;
  EXPECT_EQ(marks[10], 1) << what;
  EXPECT_EQ(marks[11], 1) << what;
  const auto settings = ReadBytes(testsupport::StateCopy(dumps, "VX11.CFG").string());
  ASSERT_EQ(settings.size(), 268u) << what;
  EXPECT_EQ(settings[264], 1) << what << ": the centred alignment";
}

// The second run read the state folder: centred menus and bookmark 3.
void ExpectReadBack(const TempFolder& dumps, const RunResult& run, const std::string& what) {
  ExpectCleanRun(run, what);
  EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
  ExpectScreen(ReadScreen(dumps, "main.txt"), MainMenuScreen(), what + ": main menu");
  ExpectScreen(ReadScreen(dumps, "article.txt"),
               ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 1), what + ": article");
}

// make runs once VX11.DAT is in place and before the folder is listed. undo runs after the last
// run of the case, and also when make fails, so it must cope with a case that is only half made.
struct PlaceCase {
  std::string what;
  // Prepares `issue` (which holds VX11.DAT) so that it cannot take the saves; returns false when
  // this machine cannot make the case.
  std::function<bool(const fs::path& issue)> make;
  std::string user;       // run as this user; empty: as the test (root)
  // False is expected for files that are themselves marked read-only, and true where just the
  // folder, its owner or the medium stands in the way.
  bool filesRead = true;  // the issue folder's VX11.CFG and VX11.KJL are read
  std::function<void(const fs::path& issue)> undo = [](const fs::path&) {};
};

// These contents differ from what kSetAndSave saves, so a test can tell the files it placed from
// the ones the reader wrote.
void WriteBoth(const fs::path& issue) {
  WriteBytes((issue / "VX11.CFG").string(), LeftAlignedSettings());
  WriteBytes((issue / "VX11.KJL").string(), OneBookmark());
}

// system() returns 0 only when the command ran and itself ended with 0. Callers put paths in
// single quotes, so a path must not contain one.
bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Running as another user, and giving files away, need root (as the tests run here and in CI).
bool Root() { return ::geteuid() == 0; }

TEST(Saves, WhereTheIssueFolderCannotTakeThemTheyGoToTheStateFolder) {
  const std::vector<PlaceCase> cases = {
      {"a folder without write bits",
       [](const fs::path& issue) {
         WriteBoth(issue);
         // The files are written before the write bits go. Root is not held back by those bits, so
         // when the test runs as root the reader must judge by the mode and not by a failed write.
         return ::chmod(issue.c_str(), 0555) == 0;
       },
       ""},
      {"files marked read-only",
       [](const fs::path& issue) {
         WriteBoth(issue);
         return ::chmod((issue / "VX11.CFG").c_str(), 0444) == 0 &&
                ::chmod((issue / "VX11.KJL").c_str(), 0444) == 0;
       },
       "", false},
      {"folders in the files' places",
       [](const fs::path& issue) {
         return fs::create_directory(issue / "VX11.CFG") &&
                fs::create_directory(issue / "VX11.KJL");
       },
       "", false},
      {"pipes in the files' places",
       [](const fs::path& issue) {
         return ::mkfifo((issue / "VX11.CFG").c_str(), 0644) == 0 &&
                ::mkfifo((issue / "VX11.KJL").c_str(), 0644) == 0;
       },
       "", false},
      {"devices in the files' places",
       [](const fs::path& issue) {
         // mknod fails without root; make then returns false and the case is skipped rather than
         // failed.
         return ::mknod((issue / "VX11.CFG").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                ::mknod((issue / "VX11.KJL").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       "", false},
      {"files marked read-only, as their owner who is not root",
       [](const fs::path& issue) {
         WriteBoth(issue);
         // The user owns the files but is not root, so here the system itself refuses to open them
         // for writing, while the folder around them stays writable.
         return Shell("chown -R " + std::string(kUser) + " '" + issue.string() + "'") &&
                ::chmod((issue / "VX11.CFG").c_str(), 0444) == 0 &&
                ::chmod((issue / "VX11.KJL").c_str(), 0444) == 0;
       },
       kUser, false},
      {"a folder without write bits, as its owner who is not root",
       [](const fs::path& issue) {
         WriteBoth(issue);
         return Shell("chown -R " + std::string(kUser) + " '" + issue.string() + "'") &&
                ::chmod(issue.c_str(), 0555) == 0;
       },
       kUser},
      {"another user's folder and files, readable by all",
       [](const fs::path& issue) {
         // Whoever runs the test keeps the folder and the files, so kUser can read them but not
         // write there.
         WriteBoth(issue);
         return true;
       },
       kUser},
      {"a read-only medium",
       [](const fs::path& issue) {
         // The mount hides the VX11.DAT moved into the folder earlier, so the archive is copied in
         // again from a new fixture. Everything has to be written before the remount makes the
         // medium read-only.
         if (!Shell("mount -t tmpfs tmpfs '" + issue.string() + "' 2>/dev/null")) return false;
         testsupport::TempFolder fixture;
         testsupport::WriteFixtureIssue(fixture);
         fs::copy_file(fixture.File("VX11.DAT"), issue / "VX11.DAT");
         WriteBoth(issue);
         return Shell("mount -o remount,ro '" + issue.string() + "' 2>/dev/null");
       },
       "", true,
       [](const fs::path& issue) { Shell("umount '" + issue.string() + "' 2>/dev/null"); }},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dumps;
    // The issue is a subfolder, so it can be closed to writing while the dumps and the state home
    // beside it stay writable.
    const fs::path issue = dumps.Path() / "issue";
    fs::create_directories(issue);
    testsupport::WriteFixtureIssue(dumps);
    fs::rename(dumps.File("VX11.DAT"), issue / "VX11.DAT");
    // Without root, a case that names a user is skipped before make runs. undo is called in either
    // event, since a mount may have succeeded before the remount failed.
    if ((!c.user.empty() && !Root()) || !c.make(issue)) {
      c.undo(issue);
      std::printf("[ SKIPPED  ] %s: this machine cannot make the case\n", c.what.c_str());
      continue;
    }
    if (!c.user.empty()) {
      // The dumps and the state home are the user's; the issue folder stays root's.
      ASSERT_TRUE(Shell("chown " + std::string(kUser) + " '" + dumps.Path().string() + "'"));
    }
    // The listing is taken after make, so the folders, pipes or devices it put there count as
    // already present.
    const std::set<std::string> before = Listing(issue);
    const std::vector<std::string> args = {"--dir=" + issue.string(),
                                           "--printer=" + dumps.File("out.prn"), "s", "n", "1"};
    const RunResult first = testsupport::RunScript(dumps, kSetAndSave, args, {}, c.user);
    ExpectCleanRun(first, c.what);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    ExpectStateFolderNotice(first, c.what);
    // main.txt is dumped before the script changes the alignment, so it shows the settings that
    // the start-up read. The comparison works both ways: settings that should not be read must not
    // show either.
    EXPECT_EQ(LeftAligned(ReadScreen(dumps, "main.txt")), c.filesRead)
        << "the issue folder's settings count exactly when they can be read\n"
        << ScreenText(ReadScreen(dumps, "main.txt"));
    EXPECT_EQ(Listing(issue), before) << "nothing was added to the issue folder";
    if (c.filesRead) {
      EXPECT_EQ(ReadBytes((issue / "VX11.CFG").string()), LeftAlignedSettings());
      EXPECT_EQ(ReadBytes((issue / "VX11.KJL").string()), OneBookmark());
    }
    ExpectSavedState(dumps, c.what);
    if (c.filesRead) {
      // Bookmark 1 came from the issue folder's file and stays beside the one set.
      const auto marks = ReadBytes(testsupport::StateCopy(dumps, "VX11.KJL").string());
      ASSERT_EQ(marks.size(), 50u);
      EXPECT_EQ(marks[0], 1);
      EXPECT_EQ(marks[1], 5);
    }
    struct stat st {};
    // at(0) throws if no state folder was made, which fails the test instead of reading past the
    // end.
    ASSERT_EQ(::stat(testsupport::StateFolders(dumps).at(0).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(::stat((dumps.StateHome() / "vx11").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Once there, the state folder's copies are the ones read.
    const RunResult second = testsupport::RunScript(dumps, kReadBack, args, {}, c.user);
    // Where the issue folder's files are readable they still say left-aligned with bookmark 1
    // alone, so centred menus and a working bookmark 3 can only come from the state folder.
    ExpectReadBack(dumps, second, c.what);
    // The medium has to stay mounted through the second run, and to be unmounted before `dumps`
    // goes out of scope.
    c.undo(issue);
  }
}

// The counterpart of the test above: the same script and the same files in a folder that takes
// saves, so both files change in place.
TEST(Saves, AWritableFolderWithPlainFilesKeepsThemAndMakesNoStateFolder) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  WriteBoth(folder.Path());
  const RunResult first = testsupport::RunScript(folder, kSetAndSave, kColourNoVga);
  ExpectOutcome(first, GoesOn(), folder, "first run", true);
  EXPECT_TRUE(LeftAligned(ReadScreen(folder, "main.txt")));
  EXPECT_EQ(ReadBytes(folder.File("VX11.CFG"))[264], 1);
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL"))[10], 1);
  EXPECT_FALSE(fs::exists(folder.StateHome())) << "no state folder for a folder that takes saves";
}

TEST(Saves, NamesInAnyLetterCase) {
  struct Case {
    std::string what;
    std::vector<std::string> names;  // the archive's, the settings', the bookmarks' names
    std::string extraBookmarks;      // a second bookmark file beside, left untouched
  };
  const Case cases[] = {
      {"all lower case", {"vx11.dat", "vx11.cfg", "vx11.kjl"}, ""},
      {"mixed case", {"Vx11.Dat", "vX11.cFG", "Vx11.kjl"}, ""},
      {"two spellings: the upper-case one counts",
       {"VX11.DAT", "VX11.CFG", "VX11.KJL"},
       "vx11.kjl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    testsupport::WriteFixtureIssue(folder);
    // The fixture writes its archive as VX11.DAT, so the other spellings are made by renaming it.
    if (c.names[0] != "VX11.DAT") fs::rename(folder.File("VX11.DAT"), folder.File(c.names[0]));
    WriteBytes(folder.File(c.names[1]), LeftAlignedSettings());
    WriteBytes(folder.File(c.names[2]), OneBookmark());
    // Three bytes are no bookmark file of 50, so if the reader wrote its bookmarks to this
    // spelling the comparison below would fail.
    if (!c.extraBookmarks.empty()) WriteBytes(folder.File(c.extraBookmarks), {9, 9, 9});
    const std::set<std::string> before = Listing(folder.Path());
    const RunResult run = testsupport::RunScript(
        folder, "text main.txt\nkey Alt+F1\ntext article.txt\nkey Ctrl+F3\nkey Esc\nkey Esc\n",
        kColourNoVga);
    ExpectCleanRun(run, c.what);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LeftAligned(ReadScreen(folder, "main.txt")));
    ExpectScreen(ReadScreen(folder, "article.txt"),
                 ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 5), c.what);
    // The file found is the one replaced, under its own name; no other spelling appears.
    std::set<std::string> after = Listing(folder.Path());
    // The dumps land in the issue folder itself here, so these two names are taken out before the
    // listings are compared.
    after.erase("main.txt");
    after.erase("article.txt");
    EXPECT_EQ(after, before);
    const auto marks = ReadBytes(folder.File(c.names[2]));
    ASSERT_EQ(marks.size(), 50u);
    EXPECT_EQ(marks[10], 1);
    if (!c.extraBookmarks.empty()) {
      EXPECT_EQ(ReadBytes(folder.File(c.extraBookmarks)), (std::vector<std::uint8_t>{9, 9, 9}));
    }
  }
}

TEST(Saves, TheSameIssueElsewhereSharesItsStateAndAnotherIssueDoesNot) {
  TempFolder dumps;
  // An extra entry gives the archive different contents and so makes it another issue. The write
  // bits go last, once the archive has been copied in.
  const auto readOnlyIssue = [&](const std::string& name, const std::vector<std::string>& extra) {
    fs::path issue = dumps.Path() / name;
    fs::create_directories(issue);
    TempFolder fixture;
    testsupport::WriteFixtureIssue(fixture, extra);
    fs::copy_file(fixture.File("VX11.DAT"), issue / "VX11.DAT");
    ::chmod(issue.c_str(), 0555);
    return issue;
  };
  // The first two folders get the same fixture under different paths, and the third has one entry
  // more. The tests below therefore show that state follows the issue and not its path.
  const fs::path first = readOnlyIssue("first", {});
  const fs::path copy = readOnlyIssue("copy", {});
  const fs::path other = readOnlyIssue("other", {"EXTRA.DAT"});
  // All runs share one dumps folder and so one state home; with separate ones, the issues could
  // not share state or be shown to keep it apart.
  const auto run = [&](const fs::path& issue, const std::string& script) {
    return testsupport::RunScript(dumps, script, {"--dir=" + issue.string(), "s", "n", "1"});
  };
  ExpectCleanRun(run(first, kSetAndSave), "first");
  ExpectReadBack(dumps, run(copy, kReadBack), "the same issue in another folder");
  ASSERT_EQ(testsupport::StateFolders(dumps).size(), 1u);

  // Another issue starts with no bookmarks: bookmark 3 opens nothing.
  const RunResult fresh = run(other, kReadBack);
  EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
  // The menu is still on screen where the bookmark would have opened the article, so the bookmark
  // saved for the first issue did not reach this one.
  EXPECT_TRUE(ShowsMenu(ReadScreen(dumps, "article.txt"), TitlesOfMenu(1)));
  ExpectCleanRun(run(other, kSetAndSave), "other");
  EXPECT_EQ(testsupport::StateFolders(dumps).size(), 2u);
}

TEST(Saves, AReplacedFileKeepsItsModeAndOwner) {
  if (!Root()) GTEST_SKIP() << "giving a file to another user needs root";
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  WriteBoth(folder.Path());
  ::chmod(folder.File("VX11.CFG").c_str(), 0640);
  ::chmod(folder.File("VX11.KJL").c_str(), 0604);
  // Root may give the file away; the replaced file stays the other user's.
  ASSERT_EQ(::chown(folder.File("VX11.KJL").c_str(), 65534, 65534), 0);
  const RunResult run = testsupport::RunScript(folder, kSetAndSave, kColourNoVga);
  ExpectOutcome(run, GoesOn(), folder, "replace", true);
  struct stat cfg {
  }, kjl{};
  ASSERT_EQ(::stat(folder.File("VX11.CFG").c_str(), &cfg), 0);
  ASSERT_EQ(::stat(folder.File("VX11.KJL").c_str(), &kjl), 0);
  // Without these two checks a run that saved nothing would pass, since untouched files keep their
  // mode and owner anyway.
  EXPECT_EQ(ReadBytes(folder.File("VX11.CFG"))[264], 1) << "the file was replaced";
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL"))[10], 1) << "the file was replaced";
  // The two files carry different modes, 0640 and 0604, so one fixed mode given to every new file
  // could not satisfy both checks.
  EXPECT_EQ(cfg.st_mode & 07777, 0640u);
  EXPECT_EQ(kjl.st_mode & 07777, 0604u);
  EXPECT_EQ(kjl.st_uid, 65534u);
  EXPECT_EQ(kjl.st_gid, 65534u);
}

// A bookmark file this user cannot read is never replaced: the bookmarks set go to the state
// folder, and a run that set none leaves everything as it was.
TEST(Saves, ABookmarkFileThatCannotBeReadSurvives) {
  if (!Root()) GTEST_SKIP() << "running as another user needs root";
  for (const bool setOne : {false, true}) {
    SCOPED_TRACE(setOne ? "a bookmark set" : "none set");
    TempFolder folder;
    testsupport::WriteFixtureIssue(folder);
    WriteBytes(folder.File("VX11.KJL"), OneBookmark());
    ::chmod(folder.File("VX11.KJL").c_str(), 0600);  // root's, unreadable for the user
    // Only the folder changes hands; the bookmark file stays root's. As the folder's owner, the
    // user could rename a new file over the unreadable one, so the system does not protect it and
    // the reader has to leave it alone.
    ASSERT_TRUE(Shell("chown " + std::string(kUser) + " '" + folder.Path().string() + "'"));
    const RunResult run = testsupport::RunScript(
        folder, setOne ? "key Enter\nkey Ctrl+F3\nkey Esc\nkey Esc\n" : "key Esc\n", kColourNoVga,
        {}, kUser);
    ExpectCleanRun(run, "unreadable");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), OneBookmark());
    if (setOne) {
      const auto marks = ReadBytes(testsupport::StateCopy(folder, "VX11.KJL").string());
      ASSERT_EQ(marks.size(), 50u);
      EXPECT_EQ(marks[10], 1);
    } else {
      // With no bookmark set there is nothing to save, so not even an empty state folder may
      // appear.
      EXPECT_TRUE(testsupport::StateFolders(folder).empty());
    }
  }
}

// Links in the issue folder to files elsewhere: their targets' bytes never change.
TEST(Saves, LinksToFilesOutsideAreNeverWritten) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  TempFolder outside;
  const std::vector<std::uint8_t> precious = {'k', 'e', 'e', 'p', '\n'};
  for (const char* name : {"VX11.CFG", "VX11.KJL", "VX11.PRN"}) {
    WriteBytes(outside.File(name), precious);
    fs::create_symlink(outside.File(name), folder.Path() / name);
  }
  const RunResult run = testsupport::RunScript(
      folder,
      "key Enter\nkey p\nkey Ctrl+F3\nkey Esc\n" + kSetAndSave.substr(kSetAndSave.find("key Up")),
      kColourNoVga);
  ExpectCleanRun(run, "links");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"VX11.CFG", "VX11.KJL", "VX11.PRN"}) {
    EXPECT_EQ(ReadBytes(outside.File(name)), precious) << name;
    // The links must also stay in place. ReplaceWholeFile would take over a link's name, so the
    // reader has to turn to the state folder before it comes to that.
    EXPECT_TRUE(fs::is_symlink(folder.Path() / name)) << name;
  }
  ExpectSavedState(folder, "links");
  const std::string printed = testsupport::ReadText(testsupport::StateCopy(folder, "VX11.PRN"));
  EXPECT_NE(printed.find("BEVEZETO.DAT sor 1\r\n"), std::string::npos) << printed;
}

// A save that fails in the issue folder and in the state folder says so on standard error.
TEST(Saves, ASaveThatFailsEverywhereSaysSo) {
  TempFolder folder;
  const fs::path issue = folder.Path() / "issue";
  fs::create_directories(issue);
  testsupport::WriteFixtureIssue(folder);
  fs::rename(folder.File("VX11.DAT"), issue / "VX11.DAT");
  ::chmod(issue.c_str(), 0555);
  // No folder can be made beneath a plain file, not even by root, so a state home under this one
  // fails whoever runs the test.
  WriteBytes(folder.File("not-a-folder"), {1});
  const RunResult run =
      testsupport::RunScript(folder, kSetAndSave, {"--dir=" + issue.string(), "s", "n", "1"},
                             {"XDG_STATE_HOME=" + folder.File("not-a-folder") + "/state"});
  ExpectCleanRun(run, "nowhere");
  // Lost saves do not change the exit code; standard error is where they show.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  std::vector<std::string> lines;
  // Only text ended by a newline becomes a line: "a\nb\n" gives "a" and "b", and then the search
  // from position 4 finds nothing and ends the loop.
  for (std::size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(run.err.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 2u) << run.err;
  // rfind with position 0 can match only at the start, so a result of 0 means that the line begins
  // with this text. What follows the folder's name is left open.
  EXPECT_EQ(lines[0].rfind("vx11: VX11.CFG could not be saved in " + issue.string(), 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind("vx11: VX11.KJL could not be saved in " + issue.string(), 0), 0u)
      << lines[1];
}

}  // namespace
}  // namespace hardening
