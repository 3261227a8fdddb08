// Length-prefixed strings with a declared maximum, as the program's records hold them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace text {

// A string of at most `Max` code-page bytes. Assigning a longer text keeps its first `Max` bytes,
// like storing into a fixed-size string field.
template <std::size_t Max>
struct PString {
  static_assert(Max <= 255, "the length is one byte");
  std::uint8_t length = 0;
  std::array<std::uint8_t, Max> chars{};

  constexpr PString() = default;
  constexpr PString(std::span<const std::uint8_t> bytes) { Assign(bytes); }
  template <std::size_t N>
  constexpr PString(const PString<N>& other) {
    Assign(other.View());
  }

  constexpr void Assign(std::span<const std::uint8_t> bytes) {
    length = static_cast<std::uint8_t>(std::min(bytes.size(), Max));
    std::copy_n(bytes.begin(), length, chars.begin());
  }
  // Appends one byte; nothing happens when the string is full.
  constexpr void Append(std::uint8_t byte) {
    if (length < Max) chars[length++] = byte;
  }
  constexpr void Append(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) Append(b);
  }
  constexpr std::size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }
  // Characters count from 1, as the records number them.
  constexpr std::uint8_t At(std::size_t i) const { return chars[i - 1]; }
  constexpr std::span<const std::uint8_t> View() const { return {chars.data(), length}; }

  template <std::size_t N>
  constexpr bool operator==(const PString<N>& other) const {
    const auto a = View();
    const auto b = other.View();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
};

template <std::size_t Max>
constexpr bool Equal(const PString<Max>& a, std::span<const std::uint8_t> b) {
  const auto v = a.View();
  return std::equal(v.begin(), v.end(), b.begin(), b.end());
}

}  // namespace text
