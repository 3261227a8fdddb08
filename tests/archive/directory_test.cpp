// Reading the archive's directory and finding entries by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_test_support.h"

namespace {

using archivetest::Bytes;
using archivetest::HaltOf;
using archivetest::IssueFolder;
using archivetest::View;
using testsupport::ArchiveEntry;
using testsupport::BuildArchive;

// Loads small built archives and checks the directory they leave in program.archive, the lookups
// made in it and the way a bad file ends the run. The tests write the archive first, then call
// InitArchive, which fills the directory that FindEntry searches. Entries are numbered from 1,
// which leaves 0 as FindEntry's answer for a name it does not find. Where loading may stop the
// program, HaltOf runs it and hands back the kind and code of the halt, or nothing when the call
// returned.
std::string NameOf(const Program& program, int index) {
  const auto& name = program.archive.Directory[static_cast<std::size_t>(index)].Name;
  return {name.View().begin(), name.View().end()};
}

TEST(ReadDirectory, GivesTheNamesOffsetsAndSizesTheWriterStored) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"FIRST.DAT", Bytes("abc")},
                                   {"KÉP.PCX", std::vector<std::uint8_t>(1000, 7)},
                                   {"", Bytes("x")}}));
  archive::InitArchive(issue.program());
  const auto& state = issue.program().archive;
  ASSERT_EQ(state.EntryCount, 3);
  EXPECT_EQ(NameOf(issue.program(), 1), "FIRST.DAT");
  EXPECT_EQ(NameOf(issue.program(), 2), "KÉP.PCX");  // bytes as given, whatever they are
  EXPECT_EQ(NameOf(issue.program(), 3), "");
  // The header takes 17 bytes (a 15-byte signature and a 16-bit count) and each record 21, so the
  // data of three entries starts at 17 + 63 = 80. The entries lie there back to back: 80, 83 and
  // 1083.
  const std::int32_t dataStart = 17 + 3 * 21;
  EXPECT_EQ(state.Directory[1].Offset, dataStart);
  EXPECT_EQ(state.Directory[1].Size, 3);
  EXPECT_EQ(state.Directory[2].Offset, dataStart + 3);
  EXPECT_EQ(state.Directory[2].Size, 1000);
  EXPECT_EQ(state.Directory[3].Offset, dataStart + 1003);
  EXPECT_EQ(state.Directory[3].Size, 1);
}

TEST(ReadDirectory, SecondCallGivesTheSameDirectory) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"A.DAT", Bytes("1")}, {"B.DAT", Bytes("22")}}));
  archive::InitArchive(issue.program());
  // Held by value, because a reference would compare the directory with itself after the second
  // read.
  const auto first = issue.program().archive.Directory;
  archive::ReadDirectory(issue.program());
  const auto& again = issue.program().archive.Directory;
  // Goes through all 100 slots, not just the two in use, so a second read may not disturb the
  // unused ones either.
  for (int i = 1; i <= 100; ++i) {
    EXPECT_EQ(again[i].Name, first[i].Name);
    EXPECT_EQ(again[i].Offset, first[i].Offset);
    EXPECT_EQ(again[i].Size, first[i].Size);
  }
  EXPECT_EQ(issue.program().archive.EntryCount, 2);
}

TEST(FindEntry, ExactLastMatchWins) {
  IssueFolder issue;
  std::vector<ArchiveEntry> entries;
  // Positions count from 1: SAME.DAT stands at 3 and 7, the empty name at 8, and the name that
  // fills all twelve bytes at 9.
  for (const char* name : {"A.DAT", "B.DAT", "SAME.DAT", "CYBTSHOP.DAT", "E.DAT", "F.DAT",
                           "SAME.DAT", "", "ZZZZZZZZZZZZ"}) {
    entries.push_back({name, Bytes("data")});
  }
  issue.WriteArchive(BuildArchive(entries));
  archive::InitArchive(issue.program());
  struct Case {
    const char* name;
    int expected;
  };
  // The near misses differ in case, lack the last letter or carry an extra space, and each must
  // give 0. Thirteen Zs must not be cut to twelve and so match entry 9.
  const Case cases[] = {
      {"A.DAT", 1},
      {"SAME.DAT", 7},  // the last of two equal names
      {"same.dat", 0},
      {"CYBTSHOP.DAT", 4},
      {"cybtshop.dat", 0},
      {"Cybtshop.dat", 0},
      {"A.DA", 0},
      {"A.DAT ", 0},
      {"", 8},  // only the empty name finds it
      {"ZZZZZZZZZZZZ", 9},
      {"ZZZZZZZZZZZZZ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(archive::FindEntry(issue.program(), View(c.name)), c.expected) << c.name;
  }
}

TEST(FindEntry, EmptyDirectoryFindsNothing) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({}));
  archive::InitArchive(issue.program());
  EXPECT_EQ(issue.program().archive.EntryCount, 0);
  // The empty name is asked for as well: with a count of 0 it must not match an unused slot.
  for (const char* name : {"", "A.DAT", "CYBTSHOP.DAT"}) {
    EXPECT_EQ(archive::FindEntry(issue.program(), View(name)), 0) << name;
  }
}

TEST(ReadDirectory, NameLengthAboveTwelveUsesTheTwelveNameBytes) {
  // 13 is the first length past the name field and 255 the largest a byte can hold.
  for (const int length : {13, 21, 255}) {
    IssueFolder issue;
    ArchiveEntry entry{"ABCDEFGHIJKL", Bytes("data")};
    entry.nameLengthOverride = length;
    issue.WriteArchive(BuildArchive({entry, {"NEXT.DAT", Bytes("more")}}));
    archive::InitArchive(issue.program());
    // The stored length must not carry the name into the bytes behind it. The size and the next
    // record are checked too, since a read that followed the length would lose its place in the
    // file.
    EXPECT_EQ(NameOf(issue.program(), 1), "ABCDEFGHIJKL") << length;
    EXPECT_EQ(issue.program().archive.Directory[1].Size, 4) << length;
    EXPECT_EQ(NameOf(issue.program(), 2), "NEXT.DAT") << length;
  }
}

TEST(ReadDirectory, CountsOutsideTheDirectoryAreKeptInIt) {
  struct Case {
    int records;      // records the file holds
    int storedCount;  // the count as the file says it (16 bits)
    int expectedCount;
  };
  // The count is taken as signed 16 bits, so 0xFFFF and 0x8000 are negative and become 0 although
  // three records follow. 0x7FFF is 32767, yet loading does not halt: reading stops after record
  // 100, where going on would run out of file.
  const Case cases[] = {
      {100, 100, 100},    {101, 101, 100},  // only the first 100 records are read
      {100, 0x7FFF, 100}, {3, 0xFFFF, 0},   // -1: no entries
      {3, 0x8000, 0},                       // -32768
  };
  for (const Case& c : cases) {
    IssueFolder issue;
    std::vector<ArchiveEntry> entries;
    for (int i = 1; i <= c.records; ++i) entries.push_back({"E" + std::to_string(i), Bytes("x")});
    issue.WriteArchive(BuildArchive(entries, c.storedCount));
    const auto halt = HaltOf([&] { archive::InitArchive(issue.program()); });
    EXPECT_FALSE(halt.has_value()) << c.storedCount;
    EXPECT_EQ(issue.program().archive.EntryCount, c.expectedCount) << c.storedCount;
    if (c.expectedCount == 100) {
      EXPECT_EQ(NameOf(issue.program(), 100), "E100");
      // Matters most in the case of 101 records, where E101 is in the file but past the last slot.
      EXPECT_EQ(archive::FindEntry(issue.program(), View("E101")), 0);
    }
    // With a count of 0 even E1 must stay unfound, though the file holds its record.
    EXPECT_EQ(archive::FindEntry(issue.program(), View("E1")), c.expectedCount > 0 ? 1 : 0);
  }
}

TEST(ReadDirectory, FailuresEndTheRun) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;  // empty: no archive at all
    platform::HaltKind kind;
    int code;
  };
  const std::string magic = "Vexmorandil 11.";
  // The count says 3, but the file is cut at byte 59, right behind the second record.
  std::vector<std::uint8_t> twoOfThree = BuildArchive({{"A", Bytes("1")}, {"B", Bytes("2")}}, 3);
  twoOfThree.resize(17 + 2 * 21);
  std::vector<std::uint8_t> cutRecord = BuildArchive({{"A", Bytes("1")}});
  // One byte short of a whole 21-byte record.
  cutRecord.resize(17 + 20);
  const auto withMagic = [&](std::string m) {
    auto bytes = BuildArchive({{"A", Bytes("1")}});
    // Overwrites the signature in place. The replacements below are 15 bytes long like the
    // original, so the count and the record stay valid and only the signature can cause the halt.
    std::copy(m.begin(), m.end(), bytes.begin());
    return bytes;
  };
  // A file too short for what is being read gives runtime error 100, while a complete but
  // different signature ends the run with a plain exit code 0. The last case is both short and
  // different: it gives 100, so the short read is noticed before the signature is compared.
  const Case cases[] = {
      {"missing", {}, platform::HaltKind::RuntimeError, 2},
      {"ten bytes", Bytes("Vexmorandi"), platform::HaltKind::RuntimeError, 100},
      {"signature only", Bytes(magic), platform::HaltKind::RuntimeError, 100},
      {"half a count", Bytes(magic + "Z"), platform::HaltKind::RuntimeError, 100},
      {"two of three records", twoOfThree, platform::HaltKind::RuntimeError, 100},
      {"a record cut short", cutRecord, platform::HaltKind::RuntimeError, 100},
      {"small letter", withMagic("vexmorandil 11."), platform::HaltKind::Exit, 0},
      {"capital letter", withMagic("VExmorandil 11."), platform::HaltKind::Exit, 0},
      {"digit", withMagic("Vexmorandil 12."), platform::HaltKind::Exit, 0},
      {"last byte", withMagic("Vexmorandil 11,"), platform::HaltKind::Exit, 0},
      {"short and foreign", Bytes("Vexmorandix"), platform::HaltKind::RuntimeError, 100},
  };
  for (const Case& c : cases) {
    IssueFolder issue;
    // An empty vector leaves the folder without an archive, which gives code 2, file not found.
    if (!c.file.empty()) issue.WriteArchive(c.file);
    const auto halt = HaltOf([&] { archive::InitArchive(issue.program()); });
    ASSERT_TRUE(halt.has_value()) << c.what;
    EXPECT_EQ(halt->kind, c.kind) << c.what;
    EXPECT_EQ(halt->code, c.code) << c.what;
  }
}

TEST(ReadDirectory, ReadsAnArchiveMarkedReadOnly) {
  IssueFolder issue;
  issue.WriteArchive(BuildArchive({{"A.DAT", Bytes("1")}}));
  // Takes the write permission from everyone, so opening the archive must not ask for write
  // access.
  std::filesystem::permissions(issue.ArchivePath(),
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  const auto halt = HaltOf([&] { archive::InitArchive(issue.program()); });
  EXPECT_FALSE(halt.has_value());
  EXPECT_EQ(archive::FindEntry(issue.program(), View("A.DAT")), 1);
}

}  // namespace
