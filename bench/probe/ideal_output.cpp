// The ideal writer's cost: rows rewritten from the first to the last changed cell, with the
// cheapest band scroll found by trying every band and distance.
#include "probe/ideal_output.h"

#include <optional>
#include <string>

#include "text/code_page.h"

namespace probe {

namespace {

using vtmodel::VtCell;

// What a cell looks like: a blank shows no foreground, so its foreground and blink do not count.
bool LooksSame(const VtCell& a, const VtCell& b) {
  if (a.ch != b.ch || a.bg != b.bg) return false;
  if (a.ch == U' ') return true;
  return a.fg == b.fg && a.blink == b.blink && a.bold == b.bold;
}

std::size_t Digits(int value) { return std::to_string(value).size(); }

std::size_t ColourPart(std::int32_t colour) {
  if (colour < 0) return 2;                                  // 39 / 49
  if (colour & 0x1000000) return 5 + Digits(colour & 0xFF);  // 38;5;N
  return 5 + Digits((colour >> 16) & 0xFF) + 1 + Digits((colour >> 8) & 0xFF) + 1 +
         Digits(colour & 0xFF);  // 38;2;R;G;B
}

struct Pen {
  std::int32_t fg = -1, bg = -1;
  bool blink = false, bold = false;
};

// The SGR that makes the pen draw `cell`; the pen is updated. nullopt pen: unknown.
std::size_t SgrCost(std::optional<Pen>& pen, const VtCell& cell) {
  const bool blank = cell.ch == U' ';
  std::size_t parts = 0, length = 0;
  const auto part = [&](std::size_t n) {
    ++parts;
    length += n;
  };
  if (!pen) {
    part(1);  // 0: from a reset
    pen = Pen{};
  }
  if (!blank && pen->fg != cell.fg) {
    part(ColourPart(cell.fg));
    pen->fg = cell.fg;
  }
  if (pen->bg != cell.bg) {
    part(ColourPart(cell.bg));
    pen->bg = cell.bg;
  }
  if (!blank && pen->blink != cell.blink) {
    part(cell.blink ? 1 : 2);  // 5 / 25
    pen->blink = cell.blink;
  }
  if (!blank && pen->bold != cell.bold) {
    part(cell.bold ? 1 : 2);  // 1 / 22
    pen->bold = cell.bold;
  }
  return parts == 0 ? 0 : 3 + length + (parts - 1);  // ESC [ ... m
}

std::size_t CharBytes(char32_t ch) {
  std::string s;
  text::AppendUtf8(s, ch);
  return s.size();
}

std::size_t MoveCost(int x, int y) {
  return x == 0 ? 3 + Digits(y + 1) : 4 + Digits(y + 1) + Digits(x + 1);
}

// Rewriting row `y` of `after` over a row that shows `shown`; the pen carries across rows.
std::size_t RowCost(const VtCell* shown, const VtCell* want, int width, int y,
                    std::optional<Pen>& pen) {
  std::size_t cost = 0;
  int x = 0;
  int cursor = -1;  // the column the cursor is at after the last write, -1 unknown
  while (x < width) {
    if (LooksSame(shown[x], want[x])) {
      ++x;
      continue;
    }
    const int gap = cursor >= 0 ? x - cursor : -1;
    if (gap > 0 && gap <= 4) {
      for (int g = cursor; g < x; ++g) cost += SgrCost(pen, want[g]) + CharBytes(want[g].ch);
    } else if (gap != 0) {
      cost += gap > 0 ? 3 + Digits(gap) : MoveCost(x, y);
    }
    cost += SgrCost(pen, want[x]) + CharBytes(want[x].ch);
    cursor = ++x;
  }
  return cost;
}

std::size_t CostWithoutScroll(const std::vector<const VtCell*>& shownRows, const Screen& after) {
  std::optional<Pen> pen;
  std::size_t cost = 0;
  for (int y = 0; y < after.height; ++y) {
    cost += RowCost(shownRows[y], &after.cells[y * after.width], after.width, y, pen);
  }
  return cost;
}

}  // namespace

Screen Snapshot(const vtmodel::Vt& vt, int width, int height) {
  Screen screen{width, height, {}};
  screen.cells.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) screen.cells.push_back(vt.At(x, y));
  }
  return screen;
}

Screen BlankScreen(int width, int height) {
  return {width, height, std::vector<VtCell>(static_cast<std::size_t>(width) * height)};
}

std::size_t IdealBytes(const Screen& before, const Screen& after) {
  const int h = after.height, w = after.width;
  const std::vector<VtCell> blankRow(w);
  std::vector<const VtCell*> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = &before.cells[y * w];
  std::size_t best = CostWithoutScroll(rows, after);

  // A rough cost of each row over each row of the old screen (and over a blank one), from an
  // unknown pen, to choose the band; the chosen band is then costed exactly.
  std::vector<std::size_t> over((h + 1) * h);
  for (int y = 0; y < h; ++y) {
    for (int from = 0; from <= h; ++from) {
      std::optional<Pen> pen;
      const VtCell* shown = from < h ? &before.cells[from * w] : blankRow.data();
      over[y * (h + 1) + from] = RowCost(shown, &after.cells[y * w], w, y, pen);
    }
  }
  const auto rough = [&](int y, int from) { return over[y * (h + 1) + from]; };
  std::size_t bestRough = 0;
  for (int y = 0; y < h; ++y) bestRough += rough(y, y);
  int bestTop = -1, bestBottom = -1, bestShift = 0;
  for (int top = 0; top < h; ++top) {
    for (int bottom = top + 1; bottom < h; ++bottom) {
      for (int k = 1; k <= bottom - top; ++k) {
        for (int shift : {k, -k}) {
          // Region set and reset, the cursor to the band's edge, k line feeds or reverse indexes.
          std::size_t cost = 4 + Digits(top + 1) + Digits(bottom + 1) + 3 +
                             MoveCost(0, shift > 0 ? bottom : top) + k * (shift > 0 ? 1 : 2);
          for (int y = 0; y < h && cost < bestRough; ++y) {
            const int from = y + shift;
            const bool inBand = y >= top && y <= bottom;
            if (!inBand) {
              cost += rough(y, y);
            } else if (from >= top && from <= bottom) {
              cost += rough(y, from);
            } else {
              cost += rough(y, h);  // scrolled in blank
            }
          }
          if (cost < bestRough) {
            bestRough = cost;
            bestTop = top;
            bestBottom = bottom;
            bestShift = shift;
          }
        }
      }
    }
  }
  if (bestTop >= 0) {
    const int k = bestShift > 0 ? bestShift : -bestShift;
    std::size_t cost = 4 + Digits(bestTop + 1) + Digits(bestBottom + 1) + 3 +
                       MoveCost(0, bestShift > 0 ? bestBottom : bestTop) +
                       k * (bestShift > 0 ? 1 : 2);
    std::vector<const VtCell*> shifted = rows;
    for (int y = bestTop; y <= bestBottom; ++y) {
      const int from = y + bestShift;
      shifted[y] =
          from >= bestTop && from <= bestBottom ? &before.cells[from * w] : blankRow.data();
    }
    cost += CostWithoutScroll(shifted, after);
    if (cost < best) best = cost;
  }
  return best;
}

}  // namespace probe
