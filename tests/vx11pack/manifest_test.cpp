// The build manifest: entries, comments, paths, and every mistake reported at its place.
#include "manifest.h"

#include <gtest/gtest.h>

#include "vx11pack/pack_test_support.h"

namespace {

using vx11pack::Diagnostics;
using vx11pack::EntryKind;
using vx11pack::ParseManifest;

TEST(Manifest, ReadsEntriesInOrder) {
  // Mixes what a manifest may hold: a blank line, comments, a CR LF ending, tabs, trailing spaces
  // and a last line without a newline. None of these may end up in a name or a path.
  const std::string text =
      "# The sample issue\n"
      "\n"
      "BEVEZETO.DAT  article  articles/BEVEZETO.txt\r\n"
      "   # an indented comment\n"
      "HAJÓS.PCX\tpicture\tpictures/my picture.png   \n"
      "ABSOLUTE.DAT article /tmp/x.txt";
  Diagnostics diagnostics;
  const auto entries = ParseManifest(text, "m.txt", "/issue", diagnostics);
  EXPECT_TRUE(diagnostics.Items().empty());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].nameText, "BEVEZETO.DAT");
  EXPECT_EQ(entries[0].kind, EntryKind::Article);
  EXPECT_EQ(entries[0].source, std::filesystem::path("/issue/articles/BEVEZETO.txt"));
  EXPECT_EQ(entries[0].line, 3u);
  // Ó is 95h in the code page; the path keeps its inner space.
  EXPECT_EQ(entries[1].name,
            (std::vector<std::uint8_t>{'H', 'A', 'J', 0x95, 'S', '.', 'P', 'C', 'X'}));
  EXPECT_EQ(entries[1].kind, EntryKind::Picture);
  EXPECT_EQ(entries[1].source, std::filesystem::path("/issue/pictures/my picture.png"));
  EXPECT_EQ(entries[2].source, std::filesystem::path("/tmp/x.txt"));
}

TEST(Manifest, ReportsMistakesAtTheirPlace) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // The names E1 to E101 all differ, so their number is the only mistake, reported at the line of
  // entry 101.
  std::string hundredAndOne;
  for (int i = 1; i <= 101; ++i) hundredAndOne += "E" + std::to_string(i) + " article e.txt\n";
  // Something left out is reported just past the end of the line: 'A.DAT' has 5 characters, so
  // column 6. An overlong name points at its 13th character, the first too many. Columns count
  // characters: € is at 2 although Á takes two bytes in UTF-8. Unlike €, ☺ has a byte in the code
  // page, but a control byte.
  const Case cases[] = {
      {"A.DAT", "m.txt:1:6: error: expected the kind ('article' or 'picture') after the name"},
      {"A.DAT article",
       "m.txt:1:14: error: expected the path of the entry's source after the kind"},
      {"A.DAT  text a.txt",
       "m.txt:1:8: error: unknown kind 'text'; expected 'article' or 'picture'"},
      {"ABCDEFGHIJKLM article a.txt", "m.txt:1:13: error: the name is longer than 12 characters"},
      {"ok article a\nÁ€ article a.txt",
       "m.txt:2:2: error: the name's character '€' is not in the code page"},
      {"A/B article a.txt", "m.txt:1:1: error: the name holds a '/' or '\\'"},
      {"A\\B article a.txt", "m.txt:1:1: error: the name holds a '/' or '\\'"},
      {"A..B article a.txt", "m.txt:1:1: error: the name holds \"..\""},
      {".HIDDEN article a.txt", "m.txt:1:1: error: the name begins with '.'"},
      {"  ☺X article a.txt", "m.txt:1:3: error: the name holds a control byte"},
      {"A article a.txt\nB article b.txt\n A article c.txt",
       "m.txt:3:2: error: the name 'A' is already used on line 1 (the reader would only ever find "
       "the later one)"},
      {hundredAndOne, "m.txt:101:1: error: more than 100 entries; the archive holds at most 100"},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    ParseManifest(c.text, "m.txt", ".", diagnostics);
    // One mistake must give exactly one message, with no follow-on errors.
    ASSERT_EQ(diagnostics.Items().size(), 1u) << c.text;
    EXPECT_EQ(vx11pack::Format(diagnostics.Items()[0]), c.expected) << c.text;
  }
}

// "\\#NAME" names an entry "#NAME"; a line that begins with '#' stays a comment.
TEST(Manifest, ABackslashBeforeAHashKeepsTheNameFromBeingAComment) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
    std::string error;  // the one mistake, if any
  };
  // The first text passes only if its second line is a comment, else '#NOTE' would be used twice.
  // The backslash is dropped from the name but still takes a column, hence 1:2 for ☺. Before
  // another character it belongs to the name, which is then refused.
  const Case cases[] = {
      {"\\#NOTE article n.txt\n#NOTE article n.txt\n", {"#NOTE"}, ""},
      {"  \\# article n.txt\nA#B article a.txt", {"#", "A#B"}, ""},
      {"\\#☺ article n.txt", {}, "m.txt:1:2: error: the name holds a control byte"},
      {"\\NOTE article n.txt", {}, "m.txt:1:1: error: the name holds a '/' or '\\'"},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    const auto entries = ParseManifest(c.text, "m.txt", ".", diagnostics);
    std::vector<std::string> names;
    names.reserve(entries.size());
    // Each byte becomes one char with no code page conversion, which is enough because the
    // accepted names here are ASCII.
    for (const auto& entry : entries) names.emplace_back(entry.name.begin(), entry.name.end());
    EXPECT_EQ(names, c.names) << c.text;
    if (c.error.empty()) {
      EXPECT_TRUE(diagnostics.Items().empty()) << c.text;
    } else {
      ASSERT_EQ(diagnostics.Items().size(), 1u) << c.text;
      EXPECT_EQ(vx11pack::Format(diagnostics.Items()[0]), c.error) << c.text;
    }
  }
}

}  // namespace
