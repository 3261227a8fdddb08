// Conversions between code-page bytes and UTF-8 text.
#include "text/code_page.h"

namespace text {

// Converts between code-page bytes and UTF-8 one character at a time, with ToUnicode and
// FromUnicode as the mapping. Writing UTF-8 cannot fail here, while reading it stops at the first
// character the code page lacks.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    // U+0171 (ű) becomes 0xC5 0xB1: the top five bits, then the low six.
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

std::string BytesToUtf8(std::span<const std::uint8_t> bytes, bool zeroAsSpace) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    AppendUtf8(out, (b == 0 && zeroAsSpace) ? U' ' : ToUnicode(b));
  }
  return out;
}

std::optional<ConversionError> Utf8ToBytes(std::string_view utf8, std::vector<std::uint8_t>& out) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Kept because DecodeUtf8 moves `pos` past the character.
    const std::size_t start = pos;
    const char32_t ch = DecodeUtf8(utf8, pos);
    const auto byte = FromUnicode(ch);
    // The bytes converted before the failure stay in `out`.
    if (!byte) return ConversionError{start, ch};
    out.push_back(*byte);
  }
  return std::nullopt;
}

}  // namespace text
