// A small model of a VT-style terminal, enough to replay what the screen writer sends (cursor
// moves, SGR colours, scroll regions, line feed and reverse index at their margins) and to
// read back what the screen would show.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

namespace vtmodel {

// Replays a byte stream into a grid of cells that tests can then inspect. Feed splits the stream
// into line controls, escape sequences and UTF-8 characters; Escape decodes a sequence and moves
// the cursor, sets the margins, clears the screen or hands colours to Sgr. Characters are stamped
// with the current pen, which Sgr changes and which also colours cleared cells. Cursor, margins
// and pen last from one Feed call to the next, but a sequence must arrive whole within one call,
// since no partial sequence is kept.
struct VtCell {
  char32_t ch = U' ';
  std::int32_t fg = -1;  // an RGB value, or -1 for the default colour
  std::int32_t bg = -1;
  bool blink = false;
  bool bold = false;
};

class Vt {
 public:
  // The cells start as default blanks, and the scroll region starts as the whole screen.
  Vt(int width, int height) : width_(width), height_(height), cells_(width * height) {
    bottom_ = height - 1;
  }

  // Coordinates count from 0 and are not checked, so x must be below the width and y below the
  // height.
  const VtCell& At(int x, int y) const { return cells_[y * width_ + x]; }
  int CursorX() const { return x_; }
  int CursorY() const { return y_; }
  // Sequences the model does not know; a test expects none.
  const std::vector<std::string>& Unknown() const { return unknown_; }

  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\x1b') {
        i = Escape(bytes, i);
      } else if (c == '\n') {
        LineFeed();
        ++i;
      } else if (c == '\r') {
        x_ = 0;
        ++i;
      } else {
        std::size_t pos = i;
        const char32_t cp = text::DecodeUtf8(bytes, pos);
        i = pos;
        Put(cp);
      }
    }
  }

 private:
  // Takes the index of the ESC byte and returns the index just after the sequence, where Feed goes
  // on.
  std::size_t Escape(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size()) {
      unknown_.push_back("ESC at end");
      return s.size();
    }
    if (s[i + 1] == 'M') {
      ReverseIndex();
      return i + 2;
    }
    if (s[i + 1] != '[') {
      unknown_.push_back(std::string(s.substr(i, 2)));
      return i + 2;
    }
    std::size_t j = i + 2;
    bool priv = false;
    if (j < s.size() && s[j] == '?') {
      priv = true;
      ++j;
    }
    std::vector<int> params;
    // -1 marks a parameter left out, so that param can put in its default: ";5H" gives {-1, 5},
    // which is row 1, column 5.
    int value = -1;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
      if (s[j] == ';') {
        params.push_back(value);
        value = -1;
      } else {
        value = (value < 0 ? 0 : value * 10) + (s[j] - '0');
      }
      ++j;
    }
    // The last parameter has no ';' after it. Pushing it here also means the list is never empty:
    // a bare "m" gives {-1}, which Sgr takes as 0, a reset.
    params.push_back(value);
    if (j >= s.size()) {
      unknown_.push_back("unfinished CSI");
      return s.size();
    }
    const char final = s[j];
    const auto param = [&](std::size_t n, int fallback) {
      return n < params.size() && params[n] >= 0 ? params[n] : fallback;
    };
    // Private modes set or reset with 'h' and 'l' are accepted without effect; other private
    // sequences are recorded as unknown.
    if (priv) {
      if (final != 'h' && final != 'l') unknown_.push_back(std::string(s.substr(i, j + 1 - i)));
      return j + 1;
    }
    switch (final) {
      case 'H':
        // Positions count from 1 in the sequence and from 0 here; a row or column past the screen
        // lands on the last one.
        y_ = std::min(param(0, 1), height_) - 1;
        x_ = std::min(param(1, 1), width_) - 1;
        break;
      case 'C':
        x_ = std::min(x_ + param(0, 1), width_ - 1);
        break;
      case 'r':
        // Without parameters the region becomes the whole screen again. Setting it also sends the
        // cursor home.
        top_ = param(0, 1) - 1;
        bottom_ = param(1, height_) - 1;
        x_ = 0;
        y_ = 0;
        break;
      case 'J':
        if (param(0, 0) == 2) {
          // Cleared cells take the pen's background but not its other attributes, and the cursor
          // stays where it is.
          for (auto& cell : cells_) cell = VtCell{U' ', -1, pen_.bg};
        } else {
          unknown_.push_back("ED " + std::to_string(param(0, 0)));
        }
        break;
      case 'm':
        Sgr(params);
        break;
      default:
        unknown_.push_back(std::string(s.substr(i, j + 1 - i)));
        break;
    }
    return j + 1;
  }

  void Sgr(const std::vector<int>& params) {
    static constexpr std::int32_t kAnsi[16] = {
        0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
        0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    for (std::size_t n = 0; n < params.size(); ++n) {
      const int p = params[n] < 0 ? 0 : params[n];
      if (p == 0) {
        pen_ = VtCell{};
      } else if (p == 1) {
        pen_.bold = true;
      } else if (p == 22) {
        pen_.bold = false;
      } else if (p == 5) {
        pen_.blink = true;
      } else if (p == 25) {
        pen_.blink = false;
      } else if (p == 39) {
        pen_.fg = -1;
      } else if (p == 49) {
        pen_.bg = -1;
      } else if (p >= 30 && p <= 37) {
        pen_.fg = kAnsi[p - 30];
      } else if (p >= 40 && p <= 47) {
        pen_.bg = kAnsi[p - 40];
      } else if (p >= 90 && p <= 97) {
        // The bright colours are the upper half of the table: 91 picks entry 9, 0xFF5555.
        pen_.fg = kAnsi[p - 90 + 8];
      } else if (p >= 100 && p <= 107) {
        pen_.bg = kAnsi[p - 100 + 8];
      } else if ((p == 38 || p == 48) && n + 4 < params.size() && params[n + 1] == 2) {
        // Packed as 0xRRGGBB: 38;2;255;128;0 gives 0xFF8000.
        const std::int32_t rgb = (params[n + 2] << 16) | (params[n + 3] << 8) | params[n + 4];
        (p == 38 ? pen_.fg : pen_.bg) = rgb;
        // Steps over the mode and the three components, which would otherwise be read as SGR codes
        // of their own.
        n += 4;
      } else if ((p == 38 || p == 48) && n + 2 < params.size() && params[n + 1] == 5) {
        (p == 38 ? pen_.fg : pen_.bg) = 0x1000000 | params[n + 2];  // a palette index
        // Skips the mode and the index. The bit above the 24 colour bits keeps index 5, stored as
        // 0x1000005, apart from the RGB value 5.
        n += 2;
      } else {
        unknown_.push_back("SGR " + std::to_string(p));
      }
    }
  }

  void Put(char32_t ch) {
    VtCell& cell = cells_[y_ * width_ + x_];
    // The pen is copied whole, blank character included, so the real character has to be set after
    // it.
    cell = pen_;
    cell.ch = ch;
    if (x_ < width_ - 1) ++x_;  // no autowrap: the last column is written over
  }

  void ScrollRegion(int direction) {
    if (direction > 0) {
      // Copies from the top down, so each row is read before it is overwritten; the other
      // direction has to start at the bottom for the same reason.
      for (int y = top_; y < bottom_; ++y) {
        for (int x = 0; x < width_; ++x) cells_[y * width_ + x] = cells_[(y + 1) * width_ + x];
      }
      for (int x = 0; x < width_; ++x) cells_[bottom_ * width_ + x] = VtCell{U' ', -1, pen_.bg};
    } else {
      for (int y = bottom_; y > top_; --y) {
        for (int x = 0; x < width_; ++x) cells_[y * width_ + x] = cells_[(y - 1) * width_ + x];
      }
      for (int x = 0; x < width_; ++x) cells_[top_ * width_ + x] = VtCell{U' ', -1, pen_.bg};
    }
  }

  // Scrolls only on the bottom margin. Below the region the cursor moves down to the last screen
  // row and stays there; the column never changes.
  void LineFeed() {
    if (y_ == bottom_) {
      ScrollRegion(1);
    } else if (y_ < height_ - 1) {
      ++y_;
    }
  }

  void ReverseIndex() {
    if (y_ == top_) {
      ScrollRegion(-1);
    } else if (y_ > 0) {
      --y_;
    }
  }

  int width_, height_;
  std::vector<VtCell> cells_;
  int x_ = 0, y_ = 0;
  // First and last row of the scroll region, counted from 0, both included.
  int top_ = 0, bottom_;
  VtCell pen_;
  std::vector<std::string> unknown_;
};

}  // namespace vtmodel
