// Compile-time literals: the program's own texts are written in UTF-8 and stored as code-page
// bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "text/code_page.h"
#include "text/pstring.h"

namespace text {

template <std::size_t N>
struct Utf8Source {
  char data[N]{};
  consteval Utf8Source(const char (&s)[N]) { std::copy_n(s, N, data); }
  consteval std::string_view View() const { return {data, N - 1}; }
};

template <Utf8Source S>
consteval std::size_t CodePointCount() {
  std::size_t pos = 0, count = 0;
  const std::string_view v = S.View();
  while (pos < v.size()) {
    DecodeUtf8(v, pos);
    ++count;
  }
  return count;
}

// Code-page bytes of a literal; a character the code page lacks stops the compilation.
template <std::size_t N>
struct CodePageText {
  std::array<std::uint8_t, N> bytes{};
  constexpr std::size_t size() const { return N; }
  constexpr std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
  constexpr std::span<const std::uint8_t> View() const { return {bytes.data(), N}; }
  constexpr operator std::span<const std::uint8_t>() const { return View(); }
  template <std::size_t Max>
  constexpr PString<Max> Str() const {
    static_assert(N <= Max, "the text does not fit its field");
    return PString<Max>(View());
  }
};

void CharacterNotInCodePage();  // not constexpr: calling it at compile time is the error message

template <Utf8Source S>
consteval auto MakeCodePageText() {
  CodePageText<CodePointCount<S>()> out{};
  std::size_t pos = 0, i = 0;
  const std::string_view v = S.View();
  while (pos < v.size()) {
    const auto byte = FromUnicode(DecodeUtf8(v, pos));
    if (!byte) CharacterNotInCodePage();
    out.bytes[i++] = *byte;
  }
  return out;
}

namespace literals {
// "Színbeállítás"_cp is the 13 code-page bytes of that text.
template <Utf8Source S>
consteval auto operator""_cp() {
  return MakeCodePageText<S>();
}
}  // namespace literals

}  // namespace text
