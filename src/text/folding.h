// Letters folded for finding text: small letters without accents, so "ŐRÜLT" and "orult" meet.
#pragma once

#include <array>
#include <cstdint>

#include "text/code_page.h"

namespace text {

namespace detail {

// The plain small letter of an accented Latin letter, or 0 when it has none.
constexpr char32_t PlainLetter(char32_t ch) {
  constexpr struct {
    char32_t from;
    char32_t plain;
  } kAccented[] = {
      {0xC1, 'a'}, {0xE1, 'a'}, {0xC0, 'a'}, {0xE0, 'a'},  {0xC2, 'a'},  {0xE2, 'a'},  {0xC4, 'a'},
      {0xE4, 'a'}, {0xC5, 'a'}, {0xE5, 'a'}, {0xAA, 'a'},  {0xC7, 'c'},  {0xE7, 'c'},  {0xC9, 'e'},
      {0xE9, 'e'}, {0xE8, 'e'}, {0xEA, 'e'}, {0xEB, 'e'},  {0xCD, 'i'},  {0xED, 'i'},  {0xEC, 'i'},
      {0xEE, 'i'}, {0xEF, 'i'}, {0xD1, 'n'}, {0xF1, 'n'},  {0xD3, 'o'},  {0xF3, 'o'},  {0xF2, 'o'},
      {0xF4, 'o'}, {0xD6, 'o'}, {0xF6, 'o'}, {0x150, 'o'}, {0x151, 'o'}, {0xBA, 'o'},  {0xDA, 'u'},
      {0xFA, 'u'}, {0xF9, 'u'}, {0xFB, 'u'}, {0xDC, 'u'},  {0xFC, 'u'},  {0x170, 'u'}, {0x171, 'u'},
      {0xFF, 'y'}, {0xDF, 's'},
  };
  for (const auto& letter : kAccented) {
    if (letter.from == ch) return letter.plain;
  }
  return 0;
}

constexpr std::array<std::uint8_t, 256> MakeFoldTable() {
  std::array<std::uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t ch = kCodePage[byte];
    auto folded = static_cast<std::uint8_t>(byte);
    if (ch >= 'A' && ch <= 'Z') folded = static_cast<std::uint8_t>(ch - 'A' + 'a');
    if (const char32_t plain = PlainLetter(ch); plain != 0)
      folded = static_cast<std::uint8_t>(plain);
    table[byte] = folded;
  }
  return table;
}

}  // namespace detail

// Every code-page byte folded: capitals to small letters, accented letters to their plain one;
// other bytes stay as they are.
inline constexpr std::array<std::uint8_t, 256> kFoldTable = detail::MakeFoldTable();

constexpr std::uint8_t Folded(std::uint8_t byte) { return kFoldTable[byte]; }

}  // namespace text
