// Reads a glyph source file (256 glyphs of 16 rows of '#'/'.') into a 4096-byte font.
// Header-only, so that the font tools and their tests share it without a library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace fontgen {

inline constexpr int kGlyphCount = 256;
inline constexpr int kGlyphRows = 16;
inline constexpr int kGlyphColumns = 8;
inline constexpr std::size_t kFontBytes = kGlyphCount * kGlyphRows;

using Font = std::array<std::uint8_t, kFontBytes>;

// Where and why a glyph source was rejected; Message() gives "file:line: reason".
struct ParseError {
  std::string file;
  int line = 0;
  std::string reason;

  std::string Message() const { return file + ":" + std::to_string(line) + ": " + reason; }
};

// Either the font or the error that stopped the reading.
struct ParseResult {
  Font font{};
  std::optional<ParseError> error;
};

namespace detail {

inline std::string HexByte(int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code of a header line "glyph XX" or "glyph XX comment", or nothing if it is none.
inline std::optional<int> HeaderCode(std::string_view line) {
  constexpr std::string_view kKeyword = "glyph ";
  if (line.substr(0, kKeyword.size()) != kKeyword) return std::nullopt;
  std::string_view rest = line.substr(kKeyword.size());
  if (rest.size() < 2 || (rest.size() > 2 && rest[2] != ' ')) return std::nullopt;
  const int high = HexDigit(rest[0]);
  const int low = HexDigit(rest[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return high * 16 + low;
}

}  // namespace detail

// Parses the text of one glyph source; `file` names it in error messages.
inline ParseResult ParseGlyphText(std::string_view text, const std::string& file) {
  ParseResult result;
  int lineNumber = 0;
  int code = 0;  // the glyph being read, or the next one expected
  int row = -1;  // row of that glyph being read; -1 while a header is expected
  auto fail = [&](std::string reason) {
    result.error = ParseError{file, lineNumber, std::move(reason)};
    return result;
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (row < 0) {
      if (line.empty() || line.front() == ';') continue;
      if (code == kGlyphCount) return fail("text after the last glyph (FF)");
      const std::optional<int> header = detail::HeaderCode(line);
      if (!header) return fail("expected the header 'glyph " + detail::HexByte(code) + "'");
      if (*header != code) {
        return fail("glyph " + detail::HexByte(*header) + " out of order; expected glyph " +
                    detail::HexByte(code));
      }
      row = 0;
      continue;
    }

    const std::string glyphName = "glyph " + detail::HexByte(code);
    if (line.size() != kGlyphColumns) {
      return fail(glyphName + " row " + std::to_string(row) + " has " +
                  std::to_string(line.size()) + " characters; expected 8");
    }
    std::uint8_t bits = 0;
    for (int x = 0; x < kGlyphColumns; ++x) {
      const char c = line[static_cast<std::size_t>(x)];
      if (c != '#' && c != '.') {
        return fail(glyphName + " row " + std::to_string(row) + " column " + std::to_string(x) +
                    ": '" + std::string(1, c) + "' is neither '#' nor '.'");
      }
      if (c == '#') bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
    }
    result.font[static_cast<std::size_t>(code * kGlyphRows + row)] = bits;
    if (++row == kGlyphRows) {
      row = -1;
      ++code;
    }
  }

  if (lineNumber == 0) lineNumber = 1;  // an empty file: point at where the first line belongs
  if (row >= 0) {
    return fail("glyph " + detail::HexByte(code) + " ends after " + std::to_string(row) +
                " rows; expected 16");
  }
  if (code < kGlyphCount) {
    return fail("the file ends before glyph " + detail::HexByte(code) +
                "; expected 256 glyphs, 00 to FF");
  }
  return result;
}

// Reads and parses one glyph source file.
inline ParseResult ParseGlyphFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ParseResult result;
    result.error = ParseError{path, 0, "cannot be read"};
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseGlyphText(text.str(), path);
}

}  // namespace fontgen
