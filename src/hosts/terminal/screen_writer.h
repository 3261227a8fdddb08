// Turning what the terminal shows into what it should show with few bytes: changed cells only,
// the pen changed only where it differs, and whole lines moved by scrolling when they moved.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/grid.h"

namespace terminal {

struct WriterConfig {
  ColourDepth depth = ColourDepth::TrueColour;
  bool scrollRegion = false;    // the terminal can set a scroll region (and scroll it as below)
  std::string scrollUp = "\n";  // at the region's bottom line: its lines move up one
  std::string scrollDown = "\x1bM";  // at its top line: they move down one
  // Characters a terminal may not draw one column wide; the cursor is placed anew after them.
  std::unordered_set<char32_t> uncertainWidth;
};

class ScreenWriter {
 public:
  explicit ScreenWriter(WriterConfig config) : config_(std::move(config)) {}

  // Appends the bytes that change the terminal from `shown` to `target` (same size), and
  // makes `shown` equal to `target`.
  void Update(Grid& shown, const Grid& target, std::string& out);

  // The terminal's colours, found out after the start: the pen is set afresh.
  void SetDepth(ColourDepth depth) {
    config_.depth = depth;
    pen_.reset();
  }
  ColourDepth Depth() const { return config_.depth; }
  // Moves the cursor to a cell, 0-based.
  void MoveTo(int x, int y, std::string& out);

  // After the terminal was cleared or written to by others: pen and cursor are not known.
  void Forget() {
    pen_.reset();
    cursorX_ = cursorY_ = -1;
  }

 private:
  // Finds a block of lines that moved up or down and scrolls it; updates `shown` to match.
  void TryScroll(Grid& shown, const Grid& target, std::string& out);
  void SetPen(const Cell& cell, std::string& out);
  void Put(const Cell& cell, int x, int width, std::string& out);

  WriterConfig config_;
  std::optional<Pen> pen_;
  int cursorX_ = -1;
  int cursorY_ = -1;
};

// The UTF-8 bytes of one code point.
void AppendCodePoint(std::string& out, char32_t ch);

}  // namespace terminal
