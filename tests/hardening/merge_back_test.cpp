// The issue folder whenever it can be written, the state folder only while it cannot, in the
// real reader: what the state folder kept goes back into a writable folder of the same issue,
// bookmark by bookmark, a file already there winning for what it sets; a run that first saves
// into the state folder says where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::FixtureArticleLines;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Bookmark `number` (1..10) on LOGIN at `line`, in a 50-byte table.
void Mark(std::vector<std::uint8_t>& table, int number, std::uint8_t line) {
  table.resize(50, 0);
  const std::size_t at = static_cast<std::size_t>(number - 1) * 5;
  table[at] = 1;
  table[at + 1] = line;
}

// Opens bookmarks 2 and 3 and shows each.
const std::string kOpenTwoAndThree =
    "key Alt+F2\ntext two.txt\nkey Esc\nkey Alt+F3\ntext three.txt\nkey Esc\nkey Esc\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

TEST(MergeBack, AWritableFolderOfTheIssueTakesBackWhatTheStateFolderKept) {
  struct Case {
    std::string what;
    bool copy;  // the writable folder is a copy, not the first folder made writable again
  };
  for (const Case& c : {Case{"the folder made writable again", false},
                        Case{"a writable copy of the folder", true}}) {
    SCOPED_TRACE(c.what);
    TempFolder dumps;
    const fs::path first = dumps.Path() / "issue";
    fs::create_directories(first);
    testsupport::WriteFixtureIssue(dumps);
    fs::rename(dumps.File("VX11.DAT"), first / "VX11.DAT");
    std::vector<std::uint8_t> own;
    Mark(own, 2, 7);
    WriteBytes((first / "VX11.KJL").string(), own);
    const std::vector<std::string> args = {"s", "n", "1"};
    const auto run = [&](const fs::path& issue, const std::string& script) {
      std::vector<std::string> all = {"--dir=" + issue.string()};
      all.insert(all.end(), args.begin(), args.end());
      return testsupport::RunScript(dumps, script, all);
    };

    // While the folder cannot be written, the saves go to the state folder, and the first run
    // that saves there says where once, after the run.
    ::chmod(first.c_str(), 0555);
    const RunResult saved = run(first, kSetBookmarkAndSaveSettings);
    ExpectCleanRun(saved, "read-only");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::vector<fs::path> state = testsupport::StateFolders(dumps);
    ASSERT_EQ(state.size(), 1u);
    const std::vector<std::string> notice = Lines(saved.err);
    ASSERT_EQ(notice.size(), 1u) << saved.err;
    EXPECT_EQ(notice[0].rfind("vx11: ", 0), 0u) << notice[0];
    EXPECT_NE(notice[0].find(first.string()), std::string::npos) << notice[0];
    EXPECT_NE(notice[0].find(state[0].string()), std::string::npos) << notice[0];
    const RunResult again = run(first, kSetBookmarkAndSaveSettings);
    EXPECT_EQ(again.err, "") << "only the first save into the state folder is told";
    ASSERT_EQ(ReadBytes((state[0] / "VX11.KJL").string())[5], 1) << "bookmark 2 came along";

    // Now the folder can be written, and it has set bookmark 2 elsewhere meanwhile.
    ::chmod(first.c_str(), 0755);
    std::vector<std::uint8_t> changed;
    Mark(changed, 2, 9);
    WriteBytes((first / "VX11.KJL").string(), changed);
    fs::path writable = first;
    if (c.copy) {
      ::chmod(first.c_str(), 0555);
      writable = dumps.Path() / "copy";
      fs::copy(first, writable);
      ::chmod(writable.c_str(), 0755);
    }
    const RunResult back = run(writable, kOpenTwoAndThree);
    ExpectCleanRun(back, "writable");
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.err, "");
    ExpectScreen(ReadScreen(dumps, "two.txt"),
                 ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 9),
                 "bookmark 2: the folder's own file wins for what it sets");
    ExpectScreen(ReadScreen(dumps, "three.txt"),
                 ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 1),
                 "bookmark 3 from the state folder");
    const auto marks = ReadBytes((writable / "VX11.KJL").string());
    ASSERT_EQ(marks.size(), 50u);
    EXPECT_EQ(marks[6], 9);
    EXPECT_EQ(marks[10], 1);
    const auto settings = ReadBytes((writable / "VX11.CFG").string());
    ASSERT_EQ(settings.size(), 268u) << "the settings came into the folder";
    EXPECT_EQ(settings[264], 1) << "the centred menus";
    EXPECT_FALSE(fs::exists(state[0] / "VX11.KJL")) << "the state folder's copy is retired";
    EXPECT_FALSE(fs::exists(state[0] / "VX11.CFG")) << "the state folder's copy is retired";

    // From now on the folder's own files are the ones.
    const RunResult after = run(writable, kSetBookmarkAndSaveSettings);
    EXPECT_EQ(after.err, "");
    EXPECT_FALSE(fs::exists(state[0] / "VX11.KJL"));
    ::chmod(first.c_str(), 0755);
  }
}

// The issue folder of `dumps`, which could not be written while a bookmark was set and the
// settings saved, so both went to the state folder; it can be written again now.
fs::path WritableAgainAfterAStateSave(TempFolder& dumps) {
  fs::path issue = dumps.Path() / "issue";
  fs::create_directories(issue);
  testsupport::WriteFixtureIssue(dumps);
  fs::rename(dumps.File("VX11.DAT"), issue / "VX11.DAT");
  ::chmod(issue.c_str(), 0555);
  ExpectCleanRun(testsupport::RunScript(dumps, kSetBookmarkAndSaveSettings,
                                        {"--dir=" + issue.string(), "s", "n", "1"}),
                 "saved in the state folder");
  ::chmod(issue.c_str(), 0755);
  return issue;
}

// A settings file the writable folder has already wins as a whole over the state folder's.
TEST(MergeBack, TheFoldersOwnSettingsWin) {
  TempFolder dumps;
  const fs::path issue = WritableAgainAfterAStateSave(dumps);
  WriteBytes((issue / "VX11.CFG").string(), LeftAlignedSettings());
  const RunResult run = testsupport::RunScript(dumps, "text main.txt\nkey Esc\n",
                                               {"--dir=" + issue.string(), "s", "n", "1"});
  ExpectCleanRun(run, "writable");
  EXPECT_EQ(ReadBytes((issue / "VX11.CFG").string()), LeftAlignedSettings());
  EXPECT_FALSE(fs::exists(testsupport::StateCopy(dumps, "VX11.CFG")));
  const auto [left, top] = MenuCorner(ReadScreen(dumps, "main.txt"));
  EXPECT_EQ(ReadScreen(dumps, "main.txt")[static_cast<std::size_t>(top + 1)].substr(left + 2, 5),
            U"LOGIN")
      << "the left-aligned menus of the folder's own file";
}

// A settings file in the folder that is cut short cannot be read in full, so it sets nothing:
// the state folder's whole copy goes back over it rather than being thrown away.
TEST(MergeBack, ACutShortSettingsFileInTheFolderGivesWayToTheStateFoldersCopy) {
  TempFolder dumps;
  const fs::path issue = WritableAgainAfterAStateSave(dumps);
  const std::vector<std::uint8_t> kept = ReadBytes(testsupport::StateCopy(dumps, "VX11.CFG"));
  ASSERT_EQ(kept.size(), 268u);
  std::vector<std::uint8_t> cut = LeftAlignedSettings();
  cut.resize(100);
  WriteBytes((issue / "VX11.CFG").string(), cut);
  const RunResult run = testsupport::RunScript(dumps, "text main.txt\nkey Esc\n",
                                               {"--dir=" + issue.string(), "s", "n", "1"});
  ExpectCleanRun(run, "writable");
  EXPECT_EQ(ReadBytes((issue / "VX11.CFG").string()), kept);
  EXPECT_FALSE(fs::exists(testsupport::StateCopy(dumps, "VX11.CFG")))
      << "retired once the folder holds it";
}

}  // namespace
}  // namespace hardening
