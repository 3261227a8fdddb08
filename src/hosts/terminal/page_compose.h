// The text page as terminal cells: centred, through the code page, with the mouse pointer; and
// the notice shown while the terminal is too small for it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/terminal/grid.h"

namespace terminal {

inline constexpr int kPageColumns = 80;
inline constexpr int kPageRows = 25;

struct PageOrigin {
  int left = 0;  // the page's first column and row in the terminal, 0-based
  int top = 0;
};

// A terminal of exactly 24 rows (every terminal's default) shows the page's rows 2 to 25: the
// page's top row, its title bar, goes to the terminal's title instead (PageTitle).
inline constexpr int kShortRows = kPageRows - 1;

// Where the page goes: centred; at 24 rows its first row is above the terminal (top is -1).
PageOrigin CentrePage(int terminalWidth, int terminalHeight);

// The page's first row as a terminal title: through the code page, without control characters,
// trimmed, each gap of two or more blanks shown as " — " (the name, an article's title).
std::string PageTitle(std::span<const std::uint8_t> page);

// The mouse pointer's cell colours: foreground and background swapped, blink and intensity kept.
constexpr std::uint8_t PointerAttribute(std::uint8_t attr) {
  return static_cast<std::uint8_t>((attr & 0x88) | ((attr & 0x70) >> 4) | ((attr & 0x07) << 4));
}

// One page cell: its character through the code page (code 0 as a space), the attribute's
// colours and blink. A blank shows no foreground, so its foreground is left as the default.
Cell PageCell(std::uint8_t ch, std::uint8_t attr);

// Fills `grid` with the 4000-byte page at `origin` over blank margins; `pointerCell` (0..1999,
// or -1) is the cell the mouse pointer covers.
void ComposeTextPage(std::span<const std::uint8_t> page, int pointerCell, PageOrigin origin,
                     Grid& grid);

// A notice, centred, asking for a terminal of at least 80 x 24.
void ComposeTooSmall(Grid& grid);

}  // namespace terminal
