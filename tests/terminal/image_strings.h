// Counting escape strings in what the reader wrote, and the last sixel image among them.
#pragma once

#include <string>
#include <string_view>

namespace imagetest {

inline constexpr std::string_view kSixelStart = "\x1bP";  // DCS
inline constexpr std::string_view kStringEnd = "\x1b\\";  // ST

inline int Count(const std::string& text, std::string_view part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The last sixel string in `written`, start to end; empty when there is none or it is cut.
inline std::string LastSixel(const std::string& written) {
  const std::size_t start = written.rfind(kSixelStart);
  if (start == std::string::npos) return {};
  const std::size_t end = written.find(kStringEnd, start);
  if (end == std::string::npos) return {};
  return written.substr(start, end + kStringEnd.size() - start);
}

}  // namespace imagetest
