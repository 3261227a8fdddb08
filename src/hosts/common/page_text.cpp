// The text page through the code page.
#include "hosts/common/page_text.h"

#include "text/code_page.h"

namespace hosts {

// Turns 25 rows of 80 character and attribute pairs into lines of UTF-8, leaving the attributes
// out; zero bytes and cells past the end of a short page become spaces.
std::string PageText(std::span<const std::uint8_t> page) {
  constexpr int kRows = 25, kColumns = 80;
  std::string out;
  // Room for three bytes a cell plus the newline: 25 x 241 = 6025.
  out.reserve(kRows * (kColumns * 3 + 1));
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * kColumns + column) * 2;
      const std::uint8_t ch = at < page.size() ? page[at] : 0;
      text::AppendUtf8(out, ch == 0 ? U' ' : text::ToUnicode(ch));
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace hosts
