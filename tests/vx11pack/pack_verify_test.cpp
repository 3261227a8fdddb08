// verify: every problem of an archive on its own line, and the names it must hold.
#include <gtest/gtest.h>

#include "picture.h"
#include "vx11pack/pack_test_support.h"

namespace {

using packtest::Bytes;
using packtest::Pack;
using testsupport::ArchiveEntry;
using testsupport::ArticleData;
using testsupport::BuildArchive;

// A final line end adds no empty line, and empty output gives no lines at all.
std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PackVerify, FindsEveryProblem) {
  const auto pcx = vx11pack::EncodePcx({});
  // In an archive of two entries the data begins at 17 + 2 * 21 = 59. `first` stores four letters
  // and a two-byte line end, bytes 59 to 64, so the second entry normally starts at 65.
  const std::size_t start2 = 17 + 2 * 21;
  auto overlapping = ArchiveEntry{"B.DAT", ArticleData({"bbbb"})};
  // The second entry claims to start at 61, inside the first one's 59 to 64, so the shared bytes
  // are 61 to 64.
  overlapping.offsetOverride = static_cast<std::int64_t>(start2 + 2);
  auto pastEnd = ArchiveEntry{"B.DAT", ArticleData({"bbbb"})};
  // Only the directory record lies about the size; the file stays 59 + 6 + 6 = 71 bytes long. The
  // claimed range is 65 to 65 + 100 - 1 = 164.
  pastEnd.sizeOverride = 100;
  auto longName = ArchiveEntry{"B.DAT", ArticleData({"b"})};
  longName.nameLengthOverride = 13;
  auto negative = ArchiveEntry{"B.DAT", ArticleData({"b"})};
  negative.sizeOverride = -4;
  auto intoDirectory = ArchiveEntry{"B.DAT", ArticleData({"b"})};
  // Offset 20 lies within the first directory record, well before the data at 59.
  intoDirectory.offsetOverride = 20;
  auto cutDirectory = BuildArchive({{"A.DAT", ArticleData({"a"})}, {"B.DAT", ArticleData({"b"})}});
  // The 47 bytes left hold the header, one whole record and 9 bytes of the second. Entry 1 can
  // still be read, but its data at 59 to 61 is gone, hence two problems.
  cutDirectory.resize(17 + 30);
  const ArchiveEntry first{"A.DAT", ArticleData({"aaaa"})};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> archive;
    std::vector<std::string> problems;  // each line after "VX11.DAT: "
  };
  // The count is a signed 16-bit number, so 0xFFFE reads as -2. It leaves no entries to check,
  // while 101 is cut to 100 and then also fails for lack of records.
  const Case cases[] = {
      {"good", BuildArchive({first, {"P.PCX", pcx}}), {"ok, 2 entries"}},
      {"empty", BuildArchive({}), {"ok, 0 entries"}},
      {"count above 100",
       BuildArchive({first}, 101),
       {"the entry count 101 is outside 0..100 (the reader reads 100 entries)",
        "the file ends inside the directory: 100 records wanted, 1 present"}},
      {"negative count",
       BuildArchive({first}, 0xFFFE),
       {"the entry count -2 is outside 0..100 (the reader reads 0 entries)"}},
      {"directory cut",
       cutDirectory,
       {"the file ends inside the directory: 2 records wanted, 1 present",
        "entry 1 'A.DAT': bytes 59 to 61 run past the end of the file (47 bytes)"}},
      {"overlap",
       BuildArchive({first, overlapping}),
       {"entry 1 'A.DAT' and entry 2 'B.DAT' overlap in bytes 61 to 64"}},
      {"past the end",
       BuildArchive({first, pastEnd}),
       {"entry 2 'B.DAT': bytes 65 to 164 run past the end of the file (71 bytes)"}},
      {"name length",
       BuildArchive({first, longName}),
       // The name is made of the record's 12 name bytes: 7 bytes of 0 (decoded 'H') first.
       {"entry 2 'HHHHHHHB.DAT': the name length 13 is above 12"}},
      {"negative size",
       BuildArchive({first, negative}),
       {"entry 2 'B.DAT': negative offset 65 or size -4"}},
      {"inside the directory",
       BuildArchive({first, intoDirectory}),
       {"entry 2 'B.DAT': its data begins inside the header or directory"}},
      {"duplicate",
       BuildArchive({first, {"A.DAT", ArticleData({"again"})}}),
       {"entry 1 'A.DAT' and entry 2 have the same name; the reader only finds entry 2"}},
      {"picture name, text data",
       BuildArchive({first, {"P.PCX", ArticleData({"no"})}}),
       {"entry 2 'P.PCX': named as a picture but not a 256-colour PCX"}},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder folder;
    testsupport::WriteBytes(folder.File("VX11.DAT"), c.archive);
    const auto run = Pack({"verify", folder.File("VX11.DAT")});
    std::vector<std::string> expected;
    for (const auto& p : c.problems) expected.push_back(folder.File("VX11.DAT") + ": " + p);
    // The whole output is compared, so an additional line or a different order of problems fails
    // too.
    EXPECT_EQ(OutputLines(run.out), expected) << c.what;
    // The expected exit code hangs on the labels "good" and "empty": renaming one, or adding
    // another faultless case, needs a change here as well.
    EXPECT_EQ(run.exitCode, std::string(c.what) == "good" || std::string(c.what) == "empty" ? 0 : 1)
        << c.what;
  }
}

TEST(PackVerify, AForeignFileIsNoArchive) {
  testsupport::TempFolder folder;
  auto archive = BuildArchive({{"A.DAT", ArticleData({"a"})}});
  // One changed byte within the 17-byte header is enough for the file to be refused. The refusal
  // goes to the error stream, unlike the problems of a recognised archive.
  archive[12] = '2';
  testsupport::WriteBytes(folder.File("VX11.DAT"), archive);
  const auto run = Pack({"verify", folder.File("VX11.DAT")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("not an archive"), std::string::npos) << run.err;
}

TEST(PackVerify, RequiredNamesMustBeThere) {
  testsupport::TempFolder folder;
  testsupport::WriteBytes(
      folder.File("VX11.DAT"),
      BuildArchive({{"CYBTSHOP.DAT", ArticleData({"a"})}, {"AUTO2.PCX", vx11pack::EncodePcx({})}}));
  // A list of names may hold comments, blank lines and spaces around a name; none of them counts
  // as a missing entry.
  packtest::WriteText(folder.File("all.txt"),
                      "# the table of contents\nCYBTSHOP.DAT\n\n AUTO2.PCX \n");
  // The last name differs from the stored AUTO2.PCX only in case and is still reported missing, so
  // names must match exactly. Its carriage return is dropped and does not appear in the message.
  packtest::WriteText(folder.File("more.txt"), "CYBTSHOP.DAT\nHAJOS.DAT\nauto2.pcx\r\n");
  // The column counts the leading spaces too: two spaces and the B put the bad character at column
  // 4.
  packtest::WriteText(folder.File("bad.txt"), "OK.DAT\n  B€D.DAT\n");

  const auto ok = Pack({"verify", folder.File("VX11.DAT"), "--require", folder.File("all.txt")});
  EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;

  // The option works with an equals sign or a separate argument, and may be repeated. Each missing
  // name is reported with the list that asked for it, in list order.
  const auto missing =
      Pack({"verify", folder.File("VX11.DAT"), "--require=" + folder.File("all.txt"), "--require",
            folder.File("more.txt")});
  EXPECT_EQ(missing.exitCode, 1);
  const std::string prefix = folder.File("VX11.DAT") + ": ";
  EXPECT_EQ(OutputLines(missing.out),
            (std::vector<std::string>{prefix + "'HAJOS.DAT' (required by " +
                                          folder.File("more.txt") + ") is not in the archive",
                                      prefix + "'auto2.pcx' (required by " +
                                          folder.File("more.txt") + ") is not in the archive"}));

  const auto bad = Pack({"verify", folder.File("VX11.DAT"), "--require", folder.File("bad.txt")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("bad.txt:2:4: error: the name has a character not in the code page"),
            std::string::npos)
      << bad.err;
}

}  // namespace
