// The code page: every byte's character, the Hungarian letters, and compile-time literals.
#include "text/code_page.h"

#include <gtest/gtest.h>

#include "text/literal.h"

namespace {

using namespace text::literals;

// Pins the conversions between code page bytes, Unicode characters and UTF-8 text, at run time and
// through the _cp literals at compile time. The tests share no state; the expected bytes are
// written out by hand, so a changed table entry shows up as a wrong byte and not just as a failed
// round trip.
TEST(CodePage, EveryByteButZeroRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const auto back = text::FromUnicode(text::ToUnicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_FALSE(text::FromUnicode(0).has_value());
}

TEST(CodePage, HungarianLettersReplaceEightCp437Characters) {
  struct Case {
    std::uint8_t byte;
    char32_t letter;
  };
  // The first eight are the replaced positions; the other seven letters sit where CP437 already
  // has them.
  const Case cases[] = {{0x8D, U'Í'}, {0x8F, U'Á'}, {0x93, U'ő'}, {0x95, U'Ó'}, {0x96, U'ű'},
                        {0x97, U'Ú'}, {0x98, U'Ű'}, {0xA7, U'Ő'}, {0x81, U'ü'}, {0x82, U'é'},
                        {0xA0, U'á'}, {0xA1, U'í'}, {0xA2, U'ó'}, {0xA3, U'ú'}, {0x94, U'ö'}};
  for (const Case& c : cases) EXPECT_EQ(text::ToUnicode(c.byte), c.letter) << int(c.byte);
  // The characters pushed out by those eight letters must no longer map to a byte.
  for (char32_t gone : {U'ì', U'Å', U'ô', U'ò', U'û', U'ù', U'ÿ', U'º'}) {
    EXPECT_FALSE(text::FromUnicode(gone).has_value());
  }
}

TEST(CodePage, Utf8ConversionsBothWaysAndTheFirstFailure) {
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(text::Utf8ToBytes("Árvíztűrő ╔═╗", bytes).has_value());
  const std::vector<std::uint8_t> expected = {0x8F, 'r',  'v', 0xA1, 'z',  't', 0x96,
                                              'r',  0x93, ' ', 0xC9, 0xCD, 0xBB};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(text::BytesToUtf8(bytes), "Árvíztűrő ╔═╗");

  bytes.clear();
  const auto error = text::Utf8ToBytes("ab€c", bytes);
  ASSERT_TRUE(error.has_value());
  // The offset counts bytes of the source: 'a' and 'b' take one each, so the euro sign starts at
  // 2.
  EXPECT_EQ(error->offset, 2u);
  EXPECT_EQ(error->character, U'€');

  bytes.clear();
  // 0xC3 opens a two-byte sequence that the text ends without finishing; the error points at that
  // byte.
  const auto malformed = text::Utf8ToBytes("a\xC3", bytes);
  ASSERT_TRUE(malformed.has_value());
  EXPECT_EQ(malformed->offset, 1u);
}

TEST(CodePage, ZeroShowsAsSpaceOnlyWhenAsked) {
  const std::uint8_t zero[] = {0, 'A'};
  EXPECT_EQ(text::BytesToUtf8(zero), " A");
  // The length is given because a plain C string would end at the zero.
  EXPECT_EQ(text::BytesToUtf8(zero, false), std::string("\0A", 2));
}

TEST(Literal, UnicodeSourceBecomesCodePageBytesAtCompileTime) {
  constexpr auto title = "Süppesztő"_cp;
  static_assert(title.size() == 9);
  static_assert(title[1] == 0x81 && title[8] == 0x93);
  const text::PString<60> stored = "Színbeállítás"_cp.Str<60>();
  EXPECT_EQ(stored.size(), 13u);
  // At counts from 1, so this is the third letter.
  EXPECT_EQ(stored.At(3), 0xA1);
}

TEST(PString, KeepsAtMostItsDeclaredLength) {
  text::PString<4> s("abcdef"_cp.View());
  EXPECT_EQ(s.size(), 4u);
  // Appending to a full string drops the character instead of pushing another out.
  s.Append('x');
  EXPECT_EQ(s.size(), 4u);
  EXPECT_EQ(s.At(4), 'd');
}

}  // namespace
