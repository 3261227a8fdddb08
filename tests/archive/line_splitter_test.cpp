// Cutting stored article data into lines: CR ends a line, LFs after it belong to the break.
#include "archive/line_splitter.h"

#include <gtest/gtest.h>

#include <variant>

#include "archive/archive_test_support.h"

namespace {

using archivetest::ArticleLines;
using archivetest::Bytes;
using Data = std::vector<std::uint8_t>;

const Data kCr = {13};
const Data kLf = {10};

// Stored data from pieces: text pieces are stored scrambled, the break bytes plain.
Data Stored(std::initializer_list<std::variant<const char*, Data>> pieces) {
  Data out;
  for (const auto& piece : pieces) {
    const Data bytes = std::holds_alternative<Data>(piece)
                           ? std::get<Data>(piece)
                           : testsupport::ScrambleLine(Bytes(std::get<const char*>(piece)));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// Splits `data` fed in the given pieces into a fresh program's article list.
std::vector<std::string> Split(const Data& data, const std::vector<std::size_t>& cuts) {
  archivetest::IssueFolder issue;
  Program& program = issue.program();
  archive::LineSplitter splitter(program);
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    splitter.Feed(std::span(data).subspan(from, cut - from));
    from = cut;
  }
  splitter.Feed(std::span(data).subspan(from));
  splitter.Finish();
  auto lines = ArticleLines(program);
  EXPECT_EQ(static_cast<std::size_t>(program.archive.LineCount), lines.size());
  EXPECT_EQ(program.archive.LineStore.size(), lines.size());
  return lines;
}

struct SplitCase {
  const char* what;
  Data data;
  std::vector<std::string> lines;
};

TEST(LineSplitter, LineBreaksWhereverTheChunksEnd) {
  const SplitCase cases[] = {
      {"two lines", Stored({"one", kCr, kLf, "two"}), {"one", "two"}},
      {"two lines and a break", Stored({"one", kCr, kLf, "two", kCr, kLf}), {"one", "two"}},
      {"CR LF CR LF at the end",
       Stored({"one", kCr, kLf, "two", kCr, kLf, kCr, kLf}),
       {"one", "two", ""}},
      {"CR LF LF LF is one break", Stored({"one", kCr, kLf, kLf, kLf, "two"}), {"one", "two"}},
      {"CR LF CR LF is two", Stored({"one", kCr, kLf, kCr, kLf, "two"}), {"one", "", "two"}},
      {"data starting with CR LF", Stored({kCr, kLf, "one"}), {"", "one"}},
      {"CR without LF", Stored({"one", kCr, "two"}), {"one", "two"}},
      {"CR CR", Stored({kCr, kCr}), {"", ""}},
      {"CR LF LF CR", Stored({"a", kCr, kLf, kLf, kCr, "b"}), {"a", "", "b"}},
      // An LF that follows no CR is a byte of the line, stored and decoded like any other.
      {"LF at the start", Stored({kLf, "one"}), {"one\n"}},
      {"LF inside a line", Stored({"one", kLf, "two"}), {"two\none"}},
      {"one line, no break", Stored({"only"}), {"only"}},
      {"no data", Data{}, {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(Split(c.data, {}), c.lines) << c.what << ", in one piece";
    // Two chunks, cut at every place, and one byte a chunk: the same lines.
    for (std::size_t cut = 0; cut <= c.data.size(); ++cut) {
      EXPECT_EQ(Split(c.data, {cut}), c.lines) << c.what << ", cut after byte " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < c.data.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(Split(c.data, everyByte), c.lines) << c.what << ", byte by byte";
  }
}

std::string PlainLine(std::size_t n) {
  std::string line;
  for (std::size_t i = 0; i < n; ++i) line.push_back(static_cast<char>('0' + i % 75));
  return line;
}

TEST(LineSplitter, LongLinesKeep255StoredBytesAndEightyCharacters) {
  struct Case {
    std::size_t length;
    std::size_t from;  // first character of the line kept in Text (from 0)
  };
  // A line is stored from its last character to its first, so the first 255 stored bytes are
  // the line's last 255 characters; of them Text keeps the first 80.
  const Case cases[] = {{80, 0}, {81, 0}, {255, 0}, {256, 1}, {300, 45}, {1000, 745}};
  for (const Case& c : cases) {
    const std::string plain = PlainLine(c.length);
    const std::string next = "next";
    const Data data = Stored({plain.c_str(), kCr, kLf, next.c_str()});
    EXPECT_EQ(Split(data, {}), (std::vector<std::string>{plain.substr(c.from, 80), next}))
        << c.length;
  }
}

TEST(LineSplitter, A300ByteStoredLineDecodesStoredBytes255DownTo176) {
  Data stored(300);
  for (std::size_t k = 0; k < stored.size(); ++k) {
    stored[k] = static_cast<std::uint8_t>(k % 251 == 13 ? 14 : k % 251);
  }
  const auto lines = Split(stored, {100});
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 80u);
  for (std::size_t i = 1; i <= 80; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(lines[0][i - 1]),
              archive::DecodeTableConstant[stored[255 - i]])
        << i;
  }
}

TEST(LineSplitter, StopsAddingLinesAt32767) {
  const Data breaks(40000, 13);
  const auto lines = Split(breaks, {8096, 16192});
  EXPECT_EQ(lines.size(), 32767u);
}

}  // namespace
