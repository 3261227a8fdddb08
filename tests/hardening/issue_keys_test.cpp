// The issue's key names its state folder, in the real reader: another archive cannot be made to
// share it, bytes the reader never reads do not change it, an earlier version's folder is taken
// over, and a state folder that is not the user's is named as such.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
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

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// The key earlier versions gave an archive: eight bytes at a time multiplied in and folded
// down, the rest and the length byte by byte. Every step of it can be undone.
std::uint64_t LegacyHash(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = kFnvOffset;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[at + static_cast<std::size_t>(i)];
    hash = (hash ^ word) * kFnvPrime;
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) hash = (hash ^ bytes[at]) * kFnvPrime;
  const std::uint64_t length = bytes.size();
  for (int i = 0; i < 8; ++i) hash = (hash ^ ((length >> (8 * i)) & 0xFF)) * kFnvPrime;
  return hash;
}

std::string Hex16(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// `prefix` padded to whole words, then one word chosen so that the whole has `target`'s
// earlier key: the hash is run backwards from the target through the length and the last word.
std::vector<std::uint8_t> ForgeLegacyKey(std::vector<std::uint8_t> prefix, std::uint64_t target) {
  prefix.resize((prefix.size() + 7) / 8 * 8, 0);
  std::uint64_t inverse = kFnvPrime;
  for (int i = 0; i < 6; ++i) inverse *= 2 - kFnvPrime * inverse;
  const std::uint64_t length = prefix.size() + 8;
  std::uint64_t hash = target;
  for (int i = 7; i >= 0; --i) hash = (hash * inverse) ^ ((length >> (8 * i)) & 0xFF);
  hash = hash ^ (hash >> 29) ^ (hash >> 58);
  hash *= inverse;
  std::uint64_t before = kFnvOffset;
  for (std::size_t at = 0; at < prefix.size(); at += 8) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = (word << 8) | prefix[at + static_cast<std::size_t>(i)];
    before = (before ^ word) * kFnvPrime;
    before ^= before >> 29;
  }
  const std::uint64_t word = hash ^ before;
  for (int i = 0; i < 8; ++i) prefix.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  return prefix;
}

// Sets bookmark 3 on LOGIN's first line and leaves, which saves it.
const std::string kSetBookmark = "key Enter\nkey Ctrl+F3\nkey Esc\nkey Esc\n";
// Opens bookmark 3 and shows what it opened.
const std::string kOpenBookmark = "key Alt+F3\ntext article.txt\nkey Esc\nkey Esc\n";

// A folder below `dumps` holding `archive`, which this user cannot write.
fs::path ReadOnlyIssue(const TempFolder& dumps, const std::string& name,
                       const std::vector<std::uint8_t>& archive) {
  fs::path issue = dumps.Path() / name;
  fs::create_directories(issue);
  WriteBytes((issue / "VX11.DAT").string(), archive);
  ::chmod(issue.c_str(), 0555);
  return issue;
}

std::vector<std::uint8_t> FixtureArchive(const std::vector<std::string>& extra = {}) {
  TempFolder fixture;
  testsupport::WriteFixtureIssue(fixture, extra);
  return ReadBytes(fixture.File("VX11.DAT"));
}

RunResult RunIn(const TempFolder& dumps, const fs::path& issue, const std::string& script) {
  return testsupport::RunScript(dumps, script, {"--dir=" + issue.string(), "s", "n", "1"});
}

bool OpensLogin(const TempFolder& dumps) {
  return ReadScreen(dumps, "article.txt") ==
         ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 1);
}

TEST(IssueKeys, AForgedArchiveDoesNotShareTheIssuesStateFolder) {
  TempFolder dumps;
  const std::vector<std::uint8_t> sample = FixtureArchive();
  const std::vector<std::uint8_t> forged =
      ForgeLegacyKey(FixtureArchive({"EXTRA.DAT"}), LegacyHash(sample));
  ASSERT_EQ(LegacyHash(forged), LegacyHash(sample)) << "the forgery itself works";
  const fs::path sampleIssue = ReadOnlyIssue(dumps, "sample", sample);
  const fs::path forgedIssue = ReadOnlyIssue(dumps, "forged", forged);

  ExpectCleanRun(RunIn(dumps, sampleIssue, kSetBookmark), "the sample sets bookmark 3");
  ExpectCleanRun(RunIn(dumps, sampleIssue, kOpenBookmark), "the sample opens it");
  ASSERT_TRUE(OpensLogin(dumps));
  const RunResult opened = RunIn(dumps, forgedIssue, kOpenBookmark);
  ExpectCleanRun(opened, "the forged archive");
  EXPECT_FALSE(OpensLogin(dumps)) << "the forged archive read the sample's bookmarks";
  EXPECT_TRUE(ShowsMenu(ReadScreen(dumps, "article.txt"), TitlesOfMenu(1)));
  ExpectCleanRun(RunIn(dumps, forgedIssue, kSetBookmark), "the forged archive saves");
  EXPECT_EQ(testsupport::StateFolders(dumps).size(), 2u);
}

TEST(IssueKeys, BytesTheReaderNeverReadsDoNotChangeTheKey) {
  TempFolder dumps;
  const std::vector<std::uint8_t> sample = FixtureArchive();
  std::vector<std::uint8_t> longer = sample;
  longer.resize(sample.size() + 100'000, 0xA5);  // past every entry's data
  ExpectCleanRun(RunIn(dumps, ReadOnlyIssue(dumps, "sample", sample), kSetBookmark), "set");
  ExpectCleanRun(RunIn(dumps, ReadOnlyIssue(dumps, "longer", longer), kOpenBookmark), "open");
  EXPECT_TRUE(OpensLogin(dumps)) << "the same issue with bytes after it is the same issue";
  EXPECT_EQ(testsupport::StateFolders(dumps).size(), 1u);
}

TEST(IssueKeys, AnEarlierVersionsFolderIsReadOnceAndRenamed) {
  TempFolder dumps;
  const std::vector<std::uint8_t> sample = FixtureArchive();
  const fs::path legacy = dumps.StateHome() / "vx11" / Hex16(LegacyHash(sample));
  fs::create_directories(legacy);
  fs::permissions(dumps.StateHome(), fs::perms::owner_all);
  fs::permissions(legacy.parent_path(), fs::perms::owner_all);
  fs::permissions(legacy, fs::perms::owner_all);
  WriteBytes((legacy / "VX11.KJL").string(), OneBookmark());
  WriteBytes((legacy / "VX11.CFG").string(), LeftAlignedSettings());
  const fs::path issue = ReadOnlyIssue(dumps, "issue", sample);

  const RunResult run = RunIn(dumps, issue, "key Alt+F1\ntext article.txt\nkey Esc\nkey Esc\n");
  ExpectCleanRun(run, "legacy");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ExpectScreen(ReadScreen(dumps, "article.txt"),
               ArticleScreen("LOGIN", FixtureArticleLines("BEVEZETO.DAT"), 5),
               "bookmark 1 from the earlier version's folder");
  const std::vector<fs::path> folders = testsupport::StateFolders(dumps);
  ASSERT_EQ(folders.size(), 1u);
  const std::string name = folders[0].filename().string();
  EXPECT_EQ(name.size(), 64u) << name;
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
  EXPECT_EQ(ReadBytes((folders[0] / "VX11.CFG").string()), LeftAlignedSettings());
}

TEST(IssueKeys, AStateFolderOfAnotherUserIsNamedAsSuch) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as a made-up user needs root";
  TempFolder dumps;
  const fs::path issue = ReadOnlyIssue(dumps, "issue", FixtureArchive());
  // The user's own state home, with a vx11 folder in it that root made.
  fs::create_directories(dumps.StateHome() / "vx11");
  ASSERT_EQ(::chown(dumps.StateHome().c_str(), 4343, 4343), 0);
  ASSERT_EQ(::chown(dumps.Path().c_str(), 4343, 4343), 0);
  const RunResult run = testsupport::RunScript(
      dumps, kSetBookmark, {"--dir=" + issue.string(), "s", "n", "1"}, {}, "4343");
  ExpectCleanRun(run, "another user's state folder");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find((dumps.StateHome() / "vx11").string() + " belongs to another user"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hardening
