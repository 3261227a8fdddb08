// Article text to its stored form and back: line ends, code-page errors with their place, warnings.
#include "article_text.h"

#include <gtest/gtest.h>

#include "vx11pack/pack_test_support.h"

namespace {

using packtest::Bytes;
using vx11pack::Diagnostics;

// Checks how article text is turned into stored bytes and back. EncodeArticle takes UTF-8, gives
// scrambled code-page lines and collects its problems in a Diagnostics object, so one call can
// report several; DecodeArticle takes the stored bytes and gives text with LF line ends. The tests
// go from the messages to the exact bytes, then round trips, then stored line breaks that the
// encoder does not produce itself. Formatted turns diagnostics into printed lines, so place,
// severity and wording are compared together.
std::vector<std::string> Formatted(const Diagnostics& diagnostics) {
  std::vector<std::string> lines;
  for (const auto& d : diagnostics.Items()) lines.push_back(vx11pack::Format(d));
  return lines;
}

TEST(EncodeArticle, ReportsEachProblemWithItsLineAndColumn) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;
  };
  // 81 is one more than the 80 characters shown, and 300 is more than the 255 that are kept.
  const std::string long81(81, 'x');
  const std::string long300(300, 'y');
  // Columns count characters, not bytes: in "ár: 5 €" the euro sign is at 7, although á takes two
  // bytes. For the line of 300, the last 255 characters are 46 to 300, and the first 80 of those
  // are 46 to 125.
  const Case cases[] = {
      {"Színes ő, ű, Ő és Ű.\n", {}},
      {"abc\tdef\n", {"a.txt:1:4: error: tab character: the code page has no tab; use spaces"}},
      {"ok\nár: 5 €\n", {"a.txt:2:7: error: character '€' (U+20AC) is not in the code page"}},
      {"a\rb\n", {"a.txt:1:2: error: carriage return inside a line"}},
      {"hang: ♪\n",
       {"a.txt:1:7: error: character '♪' (U+266A) is code 0Dh, the archive's line "
        "break"}},
      {"x◙\n",
       {"a.txt:1:2: error: character '◙' (U+25D9) is code 0Ah and cannot end a line: "
        "the reader skips it as part of the line break"}},
      {"◙x\n", {}},
      {"ok\n\xFF\n", {"a.txt:2:1: error: invalid UTF-8"}},
      {"\xEF\xBB\xBFtext\n", {"a.txt:1:1: warning: byte order mark ignored"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFtext\n",
       {"a.txt:1:1: warning: byte order mark ignored",
        "a.txt:1:1: error: character '\xEF\xBB\xBF' (U+FEFF) is not in the code page"}},
      {long81 + "\n",
       {"a.txt:1:81: warning: line is 81 characters long; the reader shows the first 80"}},
      {std::string(80, 'z') + "\n", {}},
      {"\n" + long300,
       {"a.txt:2:81: warning: line is 300 characters long; the reader keeps its last 255 and "
        "shows characters 46 to 125"}},
      {"a\tb\nc€\n",
       {"a.txt:1:2: error: tab character: the code page has no tab; use spaces",
        "a.txt:2:2: error: character '€' (U+20AC) is not in the code page"}},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    vx11pack::EncodeArticle(c.text, "a.txt", diagnostics);
    // The whole list is compared, so an extra message or a changed order fails as well.
    EXPECT_EQ(Formatted(diagnostics), c.expected) << c.text;
  }
}

// Each line is scrambled by itself and the CR LF between lines is stored plain. LF and CR LF input
// give the same bytes, and a last line without an end is stored without one.
TEST(EncodeArticle, StoresLinesScrambledWithCrLf) {
  using testsupport::ScrambleLine;
  const auto crlf = Bytes("\r\n");
  // Appends the parts in order, which lets a case spell out its stored bytes piece by piece.
  const auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    std::string text;
    std::vector<std::uint8_t> stored;
  };
  const Case cases[] = {
      {"one\ntwo\n", join({ScrambleLine(Bytes("one")), crlf, ScrambleLine(Bytes("two")), crlf})},
      {"one\r\ntwo\r\n",
       join({ScrambleLine(Bytes("one")), crlf, ScrambleLine(Bytes("two")), crlf})},
      {"one\ntwo", join({ScrambleLine(Bytes("one")), crlf, ScrambleLine(Bytes("two"))})},
      {"one\n\n", join({ScrambleLine(Bytes("one")), crlf, crlf})},
      {"\n", crlf},
      {"", {}},
      // Code-page bytes: á is A0h, ő 93h, Ű 98h.
      {"áőŰ\n", join({ScrambleLine({0xA0, 0x93, 0x98}), crlf})},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    EXPECT_EQ(vx11pack::EncodeArticle(c.text, "a.txt", diagnostics), c.stored) << c.text;
    EXPECT_TRUE(diagnostics.Items().empty()) << c.text;
  }
}

// Encodes and decodes again. A final line end must come back if it was there and must not appear
// if it was not, so "one\ntwo" and "one\ntwo\n" stay different.
TEST(DecodeArticle, GivesTheTextBackWithLfLineEnds) {
  // The ◙ here stands inside a line, where its code 0Ah survives the round trip; only at the end
  // of a line is it refused.
  const char* texts[] = {"one\ntwo\n",       "one\ntwo",      "", "\n", "\n\n\n",
                         "Hajós Ödön ◙ ☺\n", "one\n\nthree\n"};
  for (const char* text : texts) {
    Diagnostics diagnostics;
    const auto stored = vx11pack::EncodeArticle(text, "a.txt", diagnostics);
    EXPECT_EQ(vx11pack::DecodeArticle(stored).text, text) << text;
  }
}

// Feeds line breaks in forms the encoder does not write. LFs after a CR belong to the same break,
// however many there are, while a second CR starts a new one.
TEST(DecodeArticle, SplitsAsTheReaderDoes) {
  using testsupport::ScrambleLine;
  std::vector<std::uint8_t> stored = ScrambleLine(Bytes("one"));
  for (std::uint8_t b : {13, 10, 10, 10}) stored.push_back(b);  // CR LF LF LF: one break
  const auto two = ScrambleLine(Bytes("two"));
  stored.insert(stored.end(), two.begin(), two.end());
  stored.push_back(13);  // a CR alone ends a line too
  // No text stands between the two CRs, so this one ends an empty third line.
  stored.push_back(13);
  const auto decoded = vx11pack::DecodeArticle(stored);
  EXPECT_EQ(decoded.text, "one\ntwo\n\n");
  EXPECT_EQ(decoded.lines, 3u);
}

}  // namespace
