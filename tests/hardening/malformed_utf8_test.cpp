// UTF-8 that only looks like a character: longer forms than needed, surrogates, code points past
// U+10FFFF. They are malformed, so a script or an article holding one is refused instead of
// turning into a character that does not give the same bytes back (found by fuzzing the packer:
// "Els\xC1\x91 sor" was packed as "ElsQ sor").
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "article_text.h"
#include "hosts/headless/script.h"
#include "text/code_page.h"

namespace hardening {
namespace {

struct Form {
  const char* what;
  std::string bytes;
  char32_t decoded;    // 0xFFFFFFFF: malformed
  std::size_t length;  // the bytes the decoder takes
};

const Form kForms[] = {
    {"Q in two bytes", "\xC1\x91", 0xFFFFFFFF, 2},
    {"slash in two bytes", "\xC0\xAF", 0xFFFFFFFF, 2},
    {"slash in three bytes", "\xE0\x80\xAF", 0xFFFFFFFF, 3},
    {"slash in four bytes", "\xF0\x80\x80\xAF", 0xFFFFFFFF, 4},
    {"U+07FF in three bytes", "\xE0\x9F\xBF", 0xFFFFFFFF, 3},
    {"a surrogate", "\xED\xA0\x80", 0xFFFFFFFF, 3},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFFFFFF, 4},
    // The shortest forms, up to the edges, still decode.
    {"U+0080", "\xC2\x80", 0x80, 2},
    {"o with double acute", "\xC5\x91", 0x151, 2},
    {"U+07FF", "\xDF\xBF", 0x7FF, 2},
    {"U+0800", "\xE0\xA0\x80", 0x800, 3},
    {"U+D7FF", "\xED\x9F\xBF", 0xD7FF, 3},
    {"U+E000", "\xEE\x80\x80", 0xE000, 3},
    {"U+10000", "\xF0\x90\x80\x80", 0x10000, 4},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
};

TEST(MalformedUtf8, OnlyTheShortestFormOfACodePointDecodes) {
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.what);
    std::size_t pos = 0;
    EXPECT_EQ(text::DecodeUtf8(f.bytes + "x", pos), f.decoded);
    EXPECT_EQ(pos, f.length) << "the whole sequence is taken";
  }
}

TEST(MalformedUtf8, AScriptTypingOneIsRefused) {
  for (const char* bytes : {"\xC1\x91", "\xC0\xAF", "\xED\xA0\x80"}) {
    const auto parsed = headless::ParseScript(std::string("type A") + bytes + "B\n");
    EXPECT_TRUE(std::holds_alternative<headless::ParseError>(parsed)) << bytes;
    EXPECT_FALSE(headless::ParseKeyName(bytes).has_value()) << bytes;
  }
}

TEST(MalformedUtf8, AnArticleHoldingOneIsAnErrorOfThePacker) {
  vx11pack::Diagnostics diagnostics;
  vx11pack::EncodeArticle("Els\xC1\x91 sor\n\nHarmadik sor, kicsit hosszabb.\n", "fuzz.txt",
                          diagnostics);
  EXPECT_TRUE(diagnostics.HasErrors());
  vx11pack::Diagnostics clean;
  const auto stored = vx11pack::EncodeArticle("Első sor\n", "ok.txt", clean);
  EXPECT_FALSE(clean.HasErrors());
  EXPECT_EQ(vx11pack::DecodeArticle(stored).text, "Első sor\n");
}

}  // namespace
}  // namespace hardening
