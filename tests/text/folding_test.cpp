// Folding letters for finding text: capitals and accented letters meet their plain small letter.
#include "text/folding.h"

#include <gtest/gtest.h>

#include <string>

#include "text/code_page.h"

namespace text {
namespace {

// Turns a character into its code-page byte, so the tables can be written in readable letters. One
// the code page lacks fails the expectation, shows its number and goes on as 0.
std::uint8_t Byte(char32_t ch) {
  const auto byte = FromUnicode(ch);
  EXPECT_TRUE(byte.has_value()) << static_cast<std::uint32_t>(ch);
  return byte.value_or(0);
}

TEST(Folding, HungarianLettersFoldToTheirPlainSmallLetter) {
  const struct {
    char32_t letter;
    char plain;
  } kCases[] = {
      {U'a', 'a'}, {U'A', 'a'}, {U'á', 'a'}, {U'Á', 'a'}, {U'é', 'e'}, {U'É', 'e'},
      {U'í', 'i'}, {U'Í', 'i'}, {U'ó', 'o'}, {U'Ó', 'o'}, {U'ö', 'o'}, {U'Ö', 'o'},
      {U'ő', 'o'}, {U'Ő', 'o'}, {U'ú', 'u'}, {U'Ú', 'u'}, {U'ü', 'u'}, {U'Ü', 'u'},
      {U'ű', 'u'}, {U'Ű', 'u'}, {U'Z', 'z'}, {U'ç', 'c'}, {U'ñ', 'n'},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Folded(Byte(c.letter)), static_cast<std::uint8_t>(c.plain))
        << static_cast<std::uint32_t>(c.letter);
  }
}

TEST(Folding, EverythingButLettersStaysAsItIs) {
  // The Greek letters count with the signs here: Σ must not turn into any small letter.
  for (const char32_t ch : {U'0', U'9', U' ', U'-', U'_', U'[', U'@', U'│', U'█', U'π', U'Σ'}) {
    const std::uint8_t byte = Byte(ch);
    EXPECT_EQ(Folded(byte), byte) << static_cast<std::uint32_t>(ch);
  }
  // Code 0 and the control picture codes too.
  for (int byte = 0; byte < 32; ++byte) EXPECT_EQ(Folded(static_cast<std::uint8_t>(byte)), byte);
}

TEST(Folding, FoldingTwiceIsFoldingOnce) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::uint8_t once = Folded(static_cast<std::uint8_t>(byte));
    // Text that is already folded can therefore be folded again without changing what it matches.
    EXPECT_EQ(Folded(once), once) << byte;
  }
}

}  // namespace
}  // namespace text
