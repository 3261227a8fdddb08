// The difference between two frames as terminal output.
#include "hosts/terminal/screen_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/code_page.h"

namespace terminal {

namespace {

constexpr int kMaxScroll = 12;
// A line counts as moved when all but this many of its cells moved with it (the mouse pointer
// stays where it is while the text under it scrolls).
constexpr int kMovedLineTolerance = 2;

// The number of cells that differ between two lines, counting no further than `limit` + 1.
int DifferingCells(const Grid& a, int ya, const Grid& b, int yb, int limit) {
  int count = 0;
  for (int x = 0; x < a.width && count <= limit; ++x) {
    if (!(a.At(x, ya) == b.At(x, yb))) ++count;
  }
  return count;
}

}  // namespace

void AppendCodePoint(std::string& out, char32_t ch) { text::AppendUtf8(out, ch); }

void ScreenWriter::MoveTo(int x, int y, std::string& out) {
  if (x == cursorX_ && y == cursorY_) return;
  if (y == cursorY_ && cursorX_ >= 0 && x > cursorX_) {
    const int n = x - cursorX_;
    out += n == 1 ? "\x1b[C" : "\x1b[" + std::to_string(n) + "C";
  } else if (x == 0) {
    out += "\x1b[" + std::to_string(y + 1) + "H";
  } else {
    out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
  }
  cursorX_ = x;
  cursorY_ = y;
}

void ScreenWriter::SetPen(const Cell& cell, std::string& out) {
  Pen want = ResolvePen(cell, config_.depth);
  if (pen_ && cell.ch == U' ') {
    // A blank shows only its background: whatever foreground the pen has will do.
    want.fg = pen_->fg;
    want.bold = pen_->bold;
    want.blink = pen_->blink;
  }
  AppendSgr(out, pen_ ? &*pen_ : nullptr, want, config_.depth);
  pen_ = want;
}

void ScreenWriter::Put(const Cell& cell, int x, int width, std::string& out) {
  SetPen(cell, out);
  AppendCodePoint(out, cell.ch);
  if (x + 1 >= width || config_.uncertainWidth.count(cell.ch)) {
    cursorX_ = cursorY_ = -1;  // at the last column, or after a glyph of unsure width
  } else {
    cursorX_ = x + 1;
  }
}

void ScreenWriter::TryScroll(Grid& shown, const Grid& target, std::string& out) {
  const int height = target.height;
  const int width = target.width;
  std::vector<int> unmoved(height);
  for (int y = 0; y < height; ++y) unmoved[y] = DifferingCells(target, y, shown, y, width);
  // The best run of lines y in [first, last] with target line y (nearly) shown line y + shift,
  // by the cells it saves; the lines the scroll blanks are counted as drawn again in full.
  int bestGain = 0, bestShift = 0, bestFirst = 0, bestLast = -1;
  for (int k = 1; k <= kMaxScroll && k < height; ++k) {
    for (int shift : {k, -k}) {
      int first = -1, gain = 0;
      for (int y = 0; y <= height; ++y) {
        const int from = y + shift;
        int moved = width + 1;
        if (y < height && from >= 0 && from < height) {
          moved = DifferingCells(target, y, shown, from, kMovedLineTolerance);
        }
        if (moved <= kMovedLineTolerance) {
          if (first < 0) {
            first = y;
            gain = 0;
          }
          gain += unmoved[y] - moved;
        } else if (first >= 0) {
          const int net = gain - k * width;
          if (net > bestGain) {
            bestGain = net;
            bestShift = shift;
            bestFirst = first;
            bestLast = y - 1;
          }
          first = -1;
        }
      }
    }
  }
  if (bestGain < 2 * width) return;

  // The region spans the lines that move and the ones they move over.
  const int k = bestShift > 0 ? bestShift : -bestShift;
  const int top = bestShift > 0 ? bestFirst : bestFirst - k;
  const int bottom = bestShift > 0 ? bestLast + k : bestLast;
  // Lines scrolled in are blank in the terminal's default colours once the pen is reset.
  AppendSgr(out, nullptr, Pen{}, config_.depth);
  pen_ = Pen{};
  out += "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
  cursorX_ = cursorY_ = -1;
  if (bestShift > 0) {
    MoveTo(0, bottom, out);
    for (int i = 0; i < k; ++i) out += config_.scrollUp;
    for (int y = top; y <= bottom - k; ++y) {
      std::copy_n(&shown.At(0, y + k), shown.width, &shown.At(0, y));
    }
    std::fill_n(&shown.At(0, bottom - k + 1), static_cast<std::size_t>(k) * shown.width, Cell{});
  } else {
    MoveTo(0, top, out);
    for (int i = 0; i < k; ++i) out += config_.scrollDown;
    for (int y = bottom; y >= top + k; --y) {
      std::copy_n(&shown.At(0, y - k), shown.width, &shown.At(0, y));
    }
    std::fill_n(&shown.At(0, top), static_cast<std::size_t>(k) * shown.width, Cell{});
  }
  out += "\x1b[r";
  cursorX_ = cursorY_ = -1;
}

void ScreenWriter::Update(Grid& shown, const Grid& target, std::string& out) {
  if (shown.width != target.width || shown.height != target.height) {
    shown = Grid(target.width, target.height, Cell{U' ', 0, 0, kStyleUnknown});
  }
  if (config_.scrollRegion && !config_.scrollUp.empty() && !config_.scrollDown.empty()) {
    TryScroll(shown, target, out);
  }
  const int width = target.width;
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Cell& want = target.At(x, y);
      if (shown.At(x, y) == want) continue;
      // A short gap of unchanged plain cells in the current pen is cheaper rewritten than
      // skipped with a cursor move.
      if (y == cursorY_ && cursorX_ >= 0 && x > cursorX_ && x - cursorX_ <= 3 && pen_) {
        bool rewrite = true;
        for (int gx = cursorX_; gx < x && rewrite; ++gx) {
          const Cell& gap = target.At(gx, y);
          Pen gapPen = ResolvePen(gap, config_.depth);
          if (gap.ch == U' ') {
            gapPen.fg = pen_->fg;
            gapPen.bold = pen_->bold;
            gapPen.blink = pen_->blink;
          }
          rewrite = gap.ch < 0x80 && gapPen == *pen_;
        }
        if (rewrite) {
          for (int gx = cursorX_; gx < x; ++gx)
            out.push_back(static_cast<char>(target.At(gx, y).ch));
          cursorX_ = x;
        }
      }
      MoveTo(x, y, out);
      Put(want, x, width, out);
      shown.At(x, y) = want;
    }
  }
}

}  // namespace terminal
