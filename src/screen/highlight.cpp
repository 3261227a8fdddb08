// The XOR highlight bar: only the background nibble changes, so toggling twice restores a cell.
#include "screen/highlight.h"

#include "platform/page_sizes.h"
#include "program.h"
#include "screen/text_page.h"

namespace screen {

bool OnPage(int column, int row) {
  return column >= 1 && column <= platform::kPageColumns && row >= 1 && row <= platform::kPageRows;
}

void ToggleHighlight(Program& program, std::uint8_t fromCol, std::uint8_t row, std::uint8_t toCol) {
  ScreenWrite guard(program);
  const auto x = static_cast<std::uint8_t>(program.settings.HighlightColour << 4);
  const bool monochrome = program.settings.DisplayMode == settings::kMonochromeMode;
  for (int c = fromCol; c <= toCol; ++c) {
    if (!OnPage(c, row)) continue;
    // On a monochrome display only the blank cells around a title take the bar.
    if (monochrome) {
      const std::uint8_t ch = CharAt(program, c, row);
      if (ch != 0 && ch != 255) continue;
    }
    PutAttr(program, c, row, static_cast<std::uint8_t>(AttrAt(program, c, row) ^ x));
  }
}

}  // namespace screen
