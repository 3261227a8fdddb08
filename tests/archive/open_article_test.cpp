// Opening an article: its picture name, a name not in the directory, and the lines released.
#include "viewer/open_article.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_test_support.h"
#include "archive/picture_name.h"
#include "text/literal.h"

namespace {

using namespace text::literals;
using archivetest::HaltOf;
using archivetest::IssueFolder;
using archivetest::View;
using testsupport::BuildArchive;

// Checks which picture belongs to an entry name, then opens articles from an archive that
// InitArchive has loaded. OpenArticle looks the name up in the directory already in memory and
// goes back to the file for the text, so the two steps can fail separately. An unknown name exits
// with code 0, a vanished file is a runtime error, and a normal return leaves the picture name set
// but no lines.
TEST(PictureName, IsFixedByTheExactEntryName) {
  struct Case {
    const char* name;
    const char* picture;
  };
  const Case cases[] = {
      {"CYBTSHOP.DAT", "AUTO2.PCX"},
      {"HAJOS.DAT", "HAJOS.PCX"},
      {"cybtshop.dat", ""},
      {"Hajos.dat", ""},
      {"HAJOS.DA", ""},
      {"HAJOS.DAT1", ""},
      {"CYBTSHOP.DAT1", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const auto picture = archive::PictureNameFor(View(c.name));
    EXPECT_EQ(std::string(picture.View().begin(), picture.View().end()), c.picture) << c.name;
  }
}

TEST(OpenArticle, ANameNotInTheDirectoryEndsTheRunSilently) {
  // The first name differs from the stored entry only in case, which is enough to miss it.
  for (const char* name : {"cybtshop.dat", "MISSING.DAT", ""}) {
    IssueFolder issue;
    issue.WriteArchive(BuildArchive({{"CYBTSHOP.DAT", testsupport::ArticleData({"text"})}}));
    archive::InitArchive(issue.program());
    // Taken after InitArchive, so a later difference can only come from OpenArticle.
    const auto before = std::vector<std::uint8_t>(issue.machine.pc.TextPage().begin(),
                                                  issue.machine.pc.TextPage().end());
    const auto halt = HaltOf([&] { viewer::OpenArticle(issue.program(), View(name), 1, 1, 1); });
    ASSERT_TRUE(halt.has_value()) << name;
    EXPECT_EQ(halt->kind, platform::HaltKind::Exit) << name;
    EXPECT_EQ(halt->code, 0) << name;
    EXPECT_TRUE(std::ranges::equal(issue.machine.pc.TextPage(), before)) << name;
    EXPECT_EQ(issue.program().archive.LineCount, 0) << name;
  }
}

TEST(OpenArticle, AnArchiveGoneSinceStartStopsWithItsDosCode) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"CYBTSHOP.DAT", testsupport::ArticleData({"text"})}}));
  archive::InitArchive(issue.program());
  // Removed only after loading: the name is still found in the directory, and the halt comes from
  // opening the file, with code 2 for file not found.
  std::filesystem::remove(issue.ArchivePath());
  const auto halt =
      HaltOf([&] { viewer::OpenArticle(issue.program(), View("CYBTSHOP.DAT"), 1, 1, 1); });
  ASSERT_TRUE(halt.has_value());
  EXPECT_EQ(halt->kind, platform::HaltKind::RuntimeError);
  EXPECT_EQ(halt->code, 2);
}

TEST(OpenArticle, ShowsTheArticleAndReleasesItsLinesWhenTheViewerReturns) {
  testsupport::TempFolder folder;
  // The scripted Esc makes the viewer return, so that the state left behind can be checked.
  testsupport::TestMachine machine("key Esc\n", archivetest::InFolder(folder));
  Program& program = *machine.program;
  testsupport::WriteBytes(
      folder.File("VX11.DAT"),
      BuildArchive({{"CYBTSHOP.DAT", testsupport::ArticleData({"one", "two"})}}));
  archive::InitArchive(program);
  // Slot 5 is the one passed to OpenArticle below.
  program.shell.MenuTable[5].Title = "Cyber-bolt"_cp.Str<60>();
  const auto halt = HaltOf([&] { viewer::OpenArticle(program, View("CYBTSHOP.DAT"), 5, 1, 1); });
  ASSERT_FALSE(halt.has_value());
  EXPECT_EQ(std::string(program.archive.PictureName.View().begin(),
                        program.archive.PictureName.View().end()),
            "AUTO2.PCX");
  // The store, the list head and the count are checked together, since a head or count left over
  // would describe lines that are gone.
  EXPECT_TRUE(program.archive.LineStore.empty());
  EXPECT_EQ(program.archive.FirstLine, nullptr);
  EXPECT_EQ(program.archive.LineCount, 0);
}

}  // namespace
