// Loading an article entry through the one chunk buffer into the list of lines, and releasing it.
#include "archive/article_loading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_test_support.h"

namespace {

using archivetest::ArticleLines;
using archivetest::Bytes;
using archivetest::HaltOf;
using archivetest::IssueFolder;
using testsupport::ArchiveEntry;
using testsupport::BuildArchive;

// Repeats A to Z, so 28 gives A..Z and then AB. A byte lost or doubled at a chunk border shifts
// the letters after it, and the text never holds a CR or LF of its own.
std::string PlainLine(std::size_t n) {
  std::string line;
  for (std::size_t i = 0; i < n; ++i) line.push_back(static_cast<char>('A' + i % 26));
  return line;
}

// An article whose first stored line is `firstLength` bytes, then CR LF and the line "second".
std::vector<std::uint8_t> ArticleWithFirstLine(std::size_t firstLength) {
  return testsupport::ArticleData({PlainLine(firstLength), "second"});
}

TEST(LoadArticleLines, ChunkBordersAreInvisible) {
  struct Case {
    const char* what;
    // With a first line of n bytes, CR is byte n + 1, LF byte n + 2, and "second" starts at byte n
    // + 3. So 8093 puts that start at 8096, and 8095 puts CR at 8096 and LF at 8097.
    std::size_t firstLength;
  };
  // Bytes count from 1; the first chunk is bytes 1..8096.
  const Case cases[] = {
      {"second line starts at byte 8096, the last of the first chunk", 8093},
      {"second line starts at byte 8097, the first of the next chunk", 8094},
      {"CR last in the first chunk, its LF first in the next", 8095},
      {"CR LF both in the next chunk", 8096},
      {"a short article", 10},
  };
  for (const Case& c : cases) {
    IssueFolder issue;
    issue.WriteArchive(BuildArchive({{"ART.DAT", ArticleWithFirstLine(c.firstLength)}}));
    archive::InitArchive(issue.program());
    archive::LoadArticleLines(issue.program(), 1);
    const std::string first = PlainLine(c.firstLength);
    // A stored line is held back to front and cut to 255 bytes, which are the end of the plain
    // line; decoding then keeps 80 characters. For 8093 bytes the kept text starts at offset 7838.
    // The test for more than 255 keeps the unsigned subtraction from wrapping for the 10-byte
    // line, which is kept whole.
    const std::string kept = first.substr(first.size() > 255 ? first.size() - 255 : 0, 80);
    EXPECT_EQ(ArticleLines(issue.program()), (std::vector<std::string>{kept, "second"})) << c.what;
    // A CR LF pair split between two chunks must still count as one line break, with no empty line
    // in between.
    EXPECT_EQ(issue.program().archive.LineCount, 2) << c.what;
  }
}

TEST(LoadArticleLines, ALongArticleReadsEveryLine) {
  std::vector<std::string> lines;
  // The number makes each line different, so a lost, repeated or swapped line shows. No line is
  // longer than 24 characters, so none is cut at 80, and the article runs to more than 76,000
  // bytes, over nine chunks of 8096.
  for (int i = 1; i <= 3000; ++i) lines.push_back("Line " + std::to_string(i) + " of the article");
  IssueFolder issue;
  // The picture comes first so that the article's data does not start where the archive's data
  // starts; a load that ignored the entry's offset would fail. Entries count from 1, hence index 2
  // below.
  issue.WriteArchive(BuildArchive({{"PIC.PCX", std::vector<std::uint8_t>(5000, 1)},
                                   {"LONG.DAT", testsupport::ArticleData(lines)}}));
  archive::InitArchive(issue.program());
  archive::LoadArticleLines(issue.program(), 2);
  EXPECT_EQ(ArticleLines(issue.program()), lines);
  EXPECT_EQ(issue.program().archive.LineCount, 3000);
}

TEST(LoadArticleLines, AnEntryWithoutDataShowsOneEmptyLine) {
  // A negative size is handled like zero: it is neither an error nor turned into a huge unsigned
  // length.
  for (const std::int64_t size : {0, -1, -100000}) {
    IssueFolder issue;
    ArchiveEntry entry{"EMPTY.DAT", {}};
    entry.sizeOverride = size;
    issue.WriteArchive(BuildArchive({entry}));
    archive::InitArchive(issue.program());
    archive::LoadArticleLines(issue.program(), 1);
    // The list holds one empty line, not none, so FirstLine is set and LineCount is 1.
    EXPECT_EQ(ArticleLines(issue.program()), std::vector<std::string>{""}) << size;
    EXPECT_EQ(issue.program().archive.LineCount, 1) << size;
  }
}

TEST(LoadArticleLines, AnUnreadableEntryStopsWithTheErrorReport) {
  struct Case {
    const char* what;
    std::int64_t offset;  // INT64_MIN: where the writer put it
    std::int64_t size;
  };
  const Case cases[] = {
      {"data running past the end", INT64_MIN, 5000},
      {"offset past the end", 100000, 10},
      {"negative offset", -5, 10},
  };
  for (const Case& c : cases) {
    IssueFolder issue;
    // The article itself is sound; only the offset or size given for it is wrong.
    ArchiveEntry entry{"ART.DAT", testsupport::ArticleData({"one", "two"})};
    entry.offsetOverride = c.offset;
    entry.sizeOverride = c.size;
    issue.WriteArchive(BuildArchive({entry}));
    archive::InitArchive(issue.program());
    // InitArchive stays outside HaltOf, so the start has to accept these entries and the error has
    // to come from the load. A halt at the start would escape and fail the test.
    const auto halt = HaltOf([&] { archive::LoadArticleLines(issue.program(), 1); });
    // The lines below dereference the optional, so the test must stop here when the load returned.
    ASSERT_TRUE(halt.has_value()) << c.what;
    EXPECT_EQ(halt->kind, platform::HaltKind::RuntimeError) << c.what;
    EXPECT_EQ(halt->code, 100) << c.what;
  }
}

TEST(LoadArticleLines, AnArchiveGoneSinceStartStopsWithItsDosCode) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"ART.DAT", testsupport::ArticleData({"one"})}}));
  archive::InitArchive(issue.program());
  // The archive is removed only after the directory was read, so the load has to open the file
  // again by name and reports 2, the DOS code for a file not found.
  std::filesystem::remove(issue.ArchivePath());
  const auto halt = HaltOf([&] { archive::LoadArticleLines(issue.program(), 1); });
  ASSERT_TRUE(halt.has_value());
  EXPECT_EQ(halt->kind, platform::HaltKind::RuntimeError);
  EXPECT_EQ(halt->code, 2);
}

TEST(LoadArticleLines, ReadsAnArchiveMarkedReadOnly) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"ART.DAT", testsupport::ArticleData({"one", "two"})}}));
  std::filesystem::permissions(issue.ArchivePath(), std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  archive::InitArchive(issue.program());
  archive::LoadArticleLines(issue.program(), 1);
  EXPECT_EQ(ArticleLines(issue.program()), (std::vector<std::string>{"one", "two"}));
}

TEST(ReleaseArticle, ReleasesEveryLineAndTheNextLoadReadsTheArchiveAgain) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"ART.DAT", testsupport::ArticleData({"old one", "old two"})}}));
  archive::InitArchive(issue.program());
  archive::LoadArticleLines(issue.program(), 1);
  // Shows that there was something to release; otherwise the empty state checked below would prove
  // nothing.
  ASSERT_EQ(issue.program().archive.LineCount, 2);
  archive::ReleaseArticle(issue.program());
  EXPECT_TRUE(issue.program().archive.LineStore.empty());
  // Readers of the list start at FirstLine and follow it until null, so it must not keep pointing
  // at a released line.
  EXPECT_EQ(issue.program().archive.FirstLine, nullptr);
  EXPECT_EQ(issue.program().archive.LineCount, 0);

  // Same sizes, other text: only a new read sees it.
  issue.WriteArchive(BuildArchive({{"ART.DAT", testsupport::ArticleData({"new one", "new two"})}}));
  // InitArchive is not run again, so the directory from the first archive is still in use. It fits
  // because the name and the data sizes are the same.
  archive::LoadArticleLines(issue.program(), 1);
  EXPECT_EQ(ArticleLines(issue.program()), (std::vector<std::string>{"new one", "new two"}));
}

}  // namespace
