// The archive's decoder: stored bytes back to text, from the last byte to the first, 80 at most.
#include <gtest/gtest.h>

#include "archive/archive_test_support.h"

namespace {

using archivetest::Bytes;

TEST(DecodeTable, IsTheTableTheArchiveBuilderUses) {
  const std::vector<std::uint8_t> fromFile = testsupport::DecodeTableFromFile();
  ASSERT_EQ(fromFile.size(), 256u);
  EXPECT_TRUE(std::equal(fromFile.begin(), fromFile.end(), archive::DecodeTableConstant.begin()));
  EXPECT_EQ(archive::DecodeTableConstant[0x0A], 0x0A);
  EXPECT_EQ(archive::DecodeTableConstant[0x0D], 0x0D);
}

TEST(DecodeTable, AFreshProgramHoldsItAndInitArchiveKeepsIt) {
  archivetest::IssueFolder issue;
  EXPECT_EQ(issue.program().archive.DecodeTable, archive::DecodeTableConstant);
  issue.WriteArchive(testsupport::BuildArchive({}));
  archive::InitArchive(issue.program());
  EXPECT_EQ(issue.program().archive.DecodeTable, archive::DecodeTableConstant);
}

// A plain line of `n` characters, different along its length, without a line-break code.
std::string PlainLine(std::size_t n) {
  std::string line;
  for (std::size_t i = 0; i < n; ++i) line.push_back(static_cast<char>('!' + (i * 7) % 90));
  return line;
}

TEST(DecodeString, TakesTheStoredBytesFromLastToFirstAndKeepsEighty) {
  struct Case {
    std::size_t plainLength;
    std::size_t expectedFrom;  // first character of the plain line in the result (from 0)
    std::size_t expectedLength;
  };
  // Plain lines stored by the archive builder; a stored string of more than 255 bytes is cut to
  // its first 255 (the end of the plain line), as a 255-byte string field would hold it.
  const Case cases[] = {
      {0, 0, 0},   {1, 0, 1},    {79, 0, 79},  {80, 0, 80},
      {81, 0, 80}, {255, 0, 80}, {256, 1, 80}, {300, 45, 80},
  };
  archivetest::IssueFolder issue;
  for (const Case& c : cases) {
    const std::string plain = PlainLine(c.plainLength);
    const auto stored = testsupport::ScrambleLine(Bytes(plain));
    const auto text = archive::DecodeString(issue.program(), stored);
    EXPECT_EQ(std::string(text.View().begin(), text.View().end()),
              plain.substr(c.expectedFrom, c.expectedLength))
        << "plain length " << c.plainLength;
  }
}

TEST(DecodeString, ThreeStoredBytesBecomeTheirTableEntriesInReverse) {
  archivetest::IssueFolder issue;
  const std::uint8_t stored[] = {0x00, 0x0A, 0xFF};
  const auto text = archive::DecodeString(issue.program(), stored);
  // Row F column F, row 0 column A and row 0 column 0 of the table.
  const std::vector<std::uint8_t> expected = {0x88, 0x0A, 0x48};
  EXPECT_EQ(std::vector<std::uint8_t>(text.View().begin(), text.View().end()), expected);
}

TEST(DecodeString, Of255RawBytesGivesTheDecodingsOfBytes255DownTo176) {
  archivetest::IssueFolder issue;
  std::vector<std::uint8_t> stored(255);
  for (std::size_t k = 0; k < stored.size(); ++k) stored[k] = static_cast<std::uint8_t>(k + 1);
  const auto text = archive::DecodeString(issue.program(), stored);
  ASSERT_EQ(text.size(), 80u);
  for (std::size_t i = 1; i <= 80; ++i) {
    EXPECT_EQ(text.At(i), archive::DecodeTableConstant[stored[255 - i]]) << "character " << i;
  }
}

}  // namespace
