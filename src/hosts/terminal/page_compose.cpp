// Composing the text page and the too-small notice.
#include "hosts/terminal/page_compose.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace terminal {

PageOrigin CentrePage(int terminalWidth, int terminalHeight) {
  // The 24-row case needs its own branch: (24 - 25) / 2 truncates to 0, which would cut off the
  // page's bottom row instead of its title bar. With 50 rows the top is 12.
  const int top = terminalHeight == kShortRows ? -1 : std::max(0, (terminalHeight - kPageRows) / 2);
  return {std::max(0, (terminalWidth - kPageColumns) / 2), top};
}

std::string PageTitle(std::span<const std::uint8_t> page) {
  std::u32string row;
  for (int column = 0; column < kPageColumns; ++column) {
    char32_t ch = text::ToUnicode(page[column * 2]);
    // Control characters turn into blanks here, so the loop below counts them as part of a gap.
    if (page[column * 2] == 0 || ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ch = U' ';
    row.push_back(ch);
  }
  std::string title;
  std::size_t blanks = 0;
  for (const char32_t ch : row) {
    if (ch == U' ') {
      ++blanks;
      continue;
    }
    // A gap is written only once a later glyph arrives, which is what drops leading and trailing
    // blanks.
    if (!title.empty()) title += blanks >= 2 ? " \u2014 " : (blanks == 1 ? " " : "");
    blanks = 0;
    text::AppendUtf8(title, ch);
  }
  return title;
}

Cell PageCell(std::uint8_t ch, std::uint8_t attr) {
  Cell cell;
  cell.ch = ch == 0 ? U' ' : text::ToUnicode(ch);
  // Bit 7 is blink, so the background keeps three bits: 0x9E gives background 1, foreground 14 and
  // blink.
  cell.bg = DosColour((attr >> 4) & 7);
  if (cell.ch == U' ') return cell;  // a blank shows its background only
  cell.fg = DosColour(attr & 15);
  if (attr & 0x80) cell.style = kStyleBlink;
  return cell;
}

void ComposeTextPage(std::span<const std::uint8_t> page, int pointerCell, PageOrigin origin,
                     Grid& grid) {
  std::fill(grid.cells.begin(), grid.cells.end(), Cell{});
  for (int row = 0; row < kPageRows; ++row) {
    const int y = origin.top + row;
    if (y < 0) continue;  // the first row of a 24-row terminal's page, shown in its title
    if (y >= grid.height) break;
    for (int column = 0; column < kPageColumns; ++column) {
      const int x = origin.left + column;
      if (x >= grid.width) break;
      // The index counts page cells, not terminal cells, so it compares directly with the
      // pointer's; -1 matches none. Row 1, column 5 is cell 85, at bytes 170 and 171.
      const int index = row * kPageColumns + column;
      std::uint8_t attr = page[index * 2 + 1];
      // Swapped before the cell is built, so the pointer shows even on a blank: 0x07 becomes 0x70,
      // a grey background.
      if (index == pointerCell) attr = PointerAttribute(attr);
      grid.At(x, y) = PageCell(page[index * 2], attr);
    }
  }
  // Where the terminal has room outside the page, it names the help key there: under the page
  // at its right edge, or else right of its last row.
  constexpr std::u32string_view kHelpHint = U"F1: súgó / help";
  const int length = static_cast<int>(kHelpHint.size());
  int hintRow = origin.top + kPageRows;
  int hintLeft = origin.left + kPageColumns - length;
  // No row is left under the page. Beside it the hint needs a one-column gap and its 15
  // characters, so at least 111 columns: left is 15, and 15 + 81 + 15 = 111.
  if (hintRow >= grid.height) {
    hintRow = origin.top + kPageRows - 1;
    hintLeft = origin.left + kPageColumns + 1;
    if (hintLeft + length > grid.width) return;
  }
  for (int j = 0; j < length; ++j) {
    if (hintLeft + j >= 0 && hintLeft + j < grid.width)
      grid.At(hintLeft + j, hintRow).ch = kHelpHint[j];
  }
}

void ComposeTooSmall(Grid& grid) {
  std::fill(grid.cells.begin(), grid.cells.end(), Cell{});
  const std::string lines[] = {
      "vx11 needs a terminal of at least 80 x 24.",
      "This one is " + std::to_string(grid.width) + " x " + std::to_string(grid.height) +
          ": please make it larger.",
      "(Ctrl+C leaves.)",
  };
  const int count = static_cast<int>(std::size(lines));
  const int top = std::max(0, (grid.height - count) / 2);
  // Both loops stop at the grid's edge, so a terminal smaller than the notice shows its beginning.
  for (int i = 0; i < count && top + i < grid.height; ++i) {
    const std::string& line = lines[i];
    // The lines are plain ASCII, so bytes count as cells.
    const int length = static_cast<int>(line.size());
    const int left = std::max(0, (grid.width - length) / 2);
    for (int j = 0; j < length && left + j < grid.width; ++j) {
      grid.At(left + j, top + i).ch = static_cast<unsigned char>(line[j]);
    }
  }
}

}  // namespace terminal
