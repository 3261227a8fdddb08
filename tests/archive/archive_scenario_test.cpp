// The archive at start-up, in the real program: a foreign, missing, short or read-only archive.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/archive_builder.h"
#include "support/scenario.h"

namespace {

using testsupport::BuildArchive;
using testsupport::RunScript;
using testsupport::TempFolder;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ArchiveAtStartUp, AForeignSignatureEndsSilentlyBeforeTheScreenIsTouched) {
  // Each string has 15 characters and misses by one small thing: the letter case, a digit, a
  // lower-case l for a 1, or a space for the full stop. A comparison that ignores case or stops
  // before the last byte would let one through.
  for (const char* magic : {"vexmorandil 11.", "VEXMORANDIL 11.", "Vexmorandil 10.",
                            "Vexmorandil 1l.", "Vexmorandil 11 "}) {
    TempFolder folder;
    auto archive = BuildArchive({{"A.DAT", Bytes("x")}});
    // Only the first 15 bytes change, without the terminating zero, so the rest of the archive
    // stays as built and the signature alone decides the outcome.
    std::copy_n(magic, 15, archive.begin());
    testsupport::WriteBytes(folder.File("VX11.DAT"), archive);
    const auto result = RunScript(folder, "text screen.txt\n", {"S", "N", "1"});
    EXPECT_EQ(result.exitCode, 0) << magic;
    EXPECT_EQ(result.out, "") << magic;
    const std::string screen = testsupport::ReadText(folder.File("screen.txt"));
    // A run that left no dump must fail here, not in 25 confusing row comparisons.
    ASSERT_FALSE(screen.empty()) << magic;
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(testsupport::DumpRow(screen, row), std::string(80, ' ')) << magic << " row " << row;
    }
  }
}

TEST(ArchiveAtStartUp, FailuresGiveTheRunTimeErrorReport) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;  // empty: no archive
    const char* report;
    int exitCode;
  };
  auto shortDirectory = BuildArchive({{"A.DAT", Bytes("1")}, {"B.DAT", Bytes("2")}});
  // Leaves 43 bytes, so the signature is whole and the file ends inside the directory of two
  // entries.
  shortDirectory.resize(17 + 21 + 5);
  const Case cases[] = {
      {"missing", {}, "Runtime error 002 at 0000:0000.\r\n", 2},
      {"short directory", shortDirectory, "Runtime error 100 at 0000:0000.\r\n", 100},
      {"short signature", Bytes("Vexmor"), "Runtime error 100 at 0000:0000.\r\n", 100},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The missing case must leave no file at all; a file of length zero would be a different
    // failure.
    if (!c.file.empty()) testsupport::WriteBytes(folder.File("VX11.DAT"), c.file);
    const auto result = RunScript(folder, "text screen.txt\n", {"S", "N", "1"});
    // The whole output is compared, so text before or after the report fails too. The exit code
    // repeats the number in the report.
    EXPECT_EQ(result.out, c.report) << c.what;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
  }
}

TEST(ArchiveAtStartUp, AReadOnlyArchiveStillOpens) {
  TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"),
                          BuildArchive({{"A.DAT", testsupport::ArticleData({"x"})}}));
  // The replace option sets exactly these bits and so drops write permission; this has to follow
  // the writing of the file.
  std::filesystem::permissions(folder.File("VX11.DAT"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::others_read,
                               std::filesystem::perm_options::replace);
  // Colour, no VGA, font 1: no prompt and no logo, so the run goes on to the first menu and ends
  // there when the script is used up.
  const auto result = RunScript(folder, "", {"S", "N", "1"});
  EXPECT_EQ(result.out.find("Runtime error"), std::string::npos) << result.out;
  // This code marks a script that ran out, which shows that the run got past opening the archive
  // instead of ending early with 0.
  EXPECT_EQ(result.exitCode, 125) << result.err;
}

}  // namespace
