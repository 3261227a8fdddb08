// The screen writer, replayed on a model terminal: what it sends must make the terminal show
// the target frame, with few bytes for small changes and scrolling for moved lines.
#include "hosts/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/vga_palette.h"
#include "terminal/vt_model.h"

namespace terminal {
namespace {

std::int32_t ExpectedRgb(Colour c) {
  if (IsDefault(c)) return -1;
  if (IsDos(c)) {
    const platform::Rgb rgb = platform::kTextColours[c & 15];
    return (rgb.r << 16) | (rgb.g << 8) | rgb.b;
  }
  return static_cast<std::int32_t>(c);
}

// The model shows the frame: every character and background, and the foreground and blink of
// every cell that is no blank.
::testing::AssertionResult Shows(const vtmodel::Vt& vt, const Grid& frame) {
  if (!vt.Unknown().empty()) {
    return ::testing::AssertionFailure() << "unknown sequence " << vt.Unknown()[0];
  }
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Cell& want = frame.At(x, y);
      const vtmodel::VtCell& got = vt.At(x, y);
      bool same = got.ch == want.ch && got.bg == ExpectedRgb(want.bg);
      if (want.ch != U' ') {
        same = same && got.fg == ExpectedRgb(want.fg) &&
               got.blink == ((want.style & kStyleBlink) != 0);
      }
      if (!same) {
        return ::testing::AssertionFailure()
               << "cell " << x << "," << y << ": U+" << std::hex << static_cast<int>(got.ch)
               << " fg " << got.fg << " bg " << got.bg << ", wanted U+" << static_cast<int>(want.ch)
               << " fg " << ExpectedRgb(want.fg) << " bg " << ExpectedRgb(want.bg);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

WriterConfig Config(bool scroll = true) {
  WriterConfig config;
  config.depth = ColourDepth::TrueColour;
  config.scrollRegion = scroll;
  return config;
}

// A page-like frame: distinct lines of text in DOS colours, with blank margins.
Grid TextFrame(int width, int height, int firstLine) {
  Grid grid(width, height);
  for (int y = 1; y < height - 1; ++y) {
    const int line = firstLine + y;
    for (int x = 2; x < width - 2; ++x) {
      const auto ch = static_cast<char32_t>("abcdefghij klmnopqrst"[(line * 7 + x) % 21]);
      Cell& cell = grid.At(x, y);
      cell.ch = ch;
      cell.bg = DosColour(1);
      if (ch != U' ') cell.fg = DosColour(static_cast<int>((line + x / 5) % 16));
    }
  }
  return grid;
}

TEST(ScreenWriter, FirstFrameIsDrawnWhole) {
  const Grid target = TextFrame(40, 12, 0);
  vtmodel::Vt vt(40, 12);
  Grid shown(40, 12);
  ScreenWriter writer(Config());
  std::string out;
  writer.Update(shown, target, out);
  vt.Feed(out);
  EXPECT_TRUE(Shows(vt, target));
  EXPECT_EQ(shown.cells, target.cells);
}

TEST(ScreenWriter, AnUnchangedFrameSendsNothing) {
  const Grid target = TextFrame(40, 12, 0);
  Grid shown(40, 12);
  ScreenWriter writer(Config());
  std::string out;
  writer.Update(shown, target, out);
  out.clear();
  writer.Update(shown, target, out);
  EXPECT_EQ(out, "");
}

TEST(ScreenWriter, OneChangedCellIsAMoveAndACharacter) {
  Grid target(40, 12, Cell{U'.', DosColour(7), DosColour(0), 0});
  Grid shown(40, 12);
  ScreenWriter writer(Config());
  std::string out;
  writer.Update(shown, target, out);
  target.At(6, 4).ch = U'X';
  out.clear();
  writer.Update(shown, target, out);
  EXPECT_EQ(out, "\x1b[5;7HX");  // the pen is already right
  target.At(6, 4).ch = U'ő';
  target.At(8, 4).ch = U'Y';  // one unchanged cell between: written over, not skipped
  out.clear();
  writer.Update(shown, target, out);
  EXPECT_EQ(out, "\x1b[5;7H\xc5\x91.Y");
  target.At(30, 4).fg = DosColour(14);
  out.clear();
  writer.Update(shown, target, out);
  EXPECT_EQ(out, "\x1b[21C\x1b[38;2;255;255;85m.");
}

TEST(ScreenWriter, MovedLinesAreScrolled) {
  struct Case {
    int shift;  // lines the text moves: +1 is one Down in an article
    const char* region;
  };
  const Case cases[] = {
      {1, "\x1b[2;24r"}, {-1, "\x1b[2;24r"}, {3, "\x1b[2;24r"}, {-2, "\x1b[2;24r"}};
  for (const Case& c : cases) {
    Grid before = TextFrame(80, 25, 10);
    Grid after = TextFrame(80, 25, 10 + c.shift);
    // A fixed status line at the bottom and title at the top that do not move.
    for (int x = 0; x < 80; ++x) {
      before.At(x, 0) = after.At(x, 0) = Cell{U'=', DosColour(15), DosColour(4), 0};
      before.At(x, 24) = after.At(x, 24) = Cell{U'-', DosColour(0), DosColour(7), 0};
    }
    after.At(40, 24).ch = U'3';
    // The mouse pointer stays put while the text moves under it.
    before.At(40, 12).bg = after.At(40, 12).bg = DosColour(6);

    vtmodel::Vt vt(80, 25);
    Grid shown(80, 25);
    ScreenWriter writer(Config());
    std::string out;
    writer.Update(shown, before, out);
    const std::size_t full = out.size();
    vt.Feed(out);
    out.clear();
    writer.Update(shown, after, out);
    vt.Feed(out);
    EXPECT_TRUE(Shows(vt, after)) << c.shift;
    EXPECT_NE(out.find(c.region), std::string::npos) << c.shift;
    EXPECT_LT(out.size() * 4, full) << c.shift;  // far less than drawing it all again

    // Without a scroll region the same change is drawn cell by cell, and still right.
    vtmodel::Vt plain(80, 25);
    Grid plainShown(80, 25);
    ScreenWriter plainWriter(Config(false));
    std::string plainOut;
    plainWriter.Update(plainShown, before, plainOut);
    plainWriter.Update(plainShown, after, plainOut);
    plain.Feed(plainOut);
    EXPECT_TRUE(Shows(plain, after)) << c.shift;
    EXPECT_EQ(plainOut.find("\x1b[2;24r"), std::string::npos) << c.shift;
  }
}

TEST(ScreenWriter, RandomChangesAlwaysEndOnTheTarget) {
  std::mt19937 random(12345);
  {
    WriterConfig config = Config();
    config.uncertainWidth = {U'\u263A'};
    ScreenWriter writer(config);
    vtmodel::Vt vt(30, 10);
    Grid shown(30, 10);
    Grid target(30, 10);
    const char32_t glyphs[] = {U' ', U'a', U'b', U'\u2580', U'\u263A', U'ő', U'\u2550'};
    for (int round = 0; round < 300; ++round) {
      const int kind = static_cast<int>(random() % 3);
      if (kind == 0) {  // a few cells change
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
          Cell& cell = target.At(static_cast<int>(random() % 30), static_cast<int>(random() % 10));
          cell.ch = glyphs[random() % std::size(glyphs)];
          cell.bg = random() % 2 ? DosColour(static_cast<int>(random() % 8))
                                 : RgbColour(static_cast<std::uint8_t>(random()), 7, 9);
          cell.fg = cell.ch == U' ' ? kDefaultColour : DosColour(static_cast<int>(random() % 16));
          cell.style = cell.ch != U' ' && random() % 4 == 0 ? kStyleBlink : 0;
        }
      } else if (kind == 1) {  // a block of lines moves
        const int shift = static_cast<int>(random() % 5) - 2;
        const int top = static_cast<int>(random() % 4), bottom = 6 + static_cast<int>(random() % 4);
        Grid moved = target;
        for (int y = top; y <= bottom; ++y) {
          const int from = y + shift;
          if (from >= top && from <= bottom) {
            for (int x = 0; x < 30; ++x) moved.At(x, y) = target.At(x, from);
          }
        }
        target = moved;
      } else {  // a whole line is new
        const int y = static_cast<int>(random() % 10);
        for (int x = 0; x < 30; ++x) {
          target.At(x, y) =
              Cell{glyphs[random() % std::size(glyphs)], DosColour(x % 16), DosColour(y % 8), 0};
          if (target.At(x, y).ch == U' ') target.At(x, y).fg = kDefaultColour;
        }
      }
      std::string out;
      writer.Update(shown, target, out);
      vt.Feed(out);
      ASSERT_TRUE(Shows(vt, target)) << "round " << round;
    }
  }
}

TEST(ScreenWriter, GlyphsOfUnsureWidthArePlacedAnew) {
  WriterConfig config = Config();
  config.uncertainWidth = {U'\u263A'};
  ScreenWriter writer(config);
  Grid shown(10, 2, Cell{});
  Grid target(10, 2, Cell{});
  target.At(0, 0) = Cell{U'\u263A', DosColour(7), DosColour(0), 0};
  target.At(1, 0) = Cell{U'a', DosColour(7), DosColour(0), 0};
  std::string out;
  writer.Update(shown, target, out);
  const std::size_t smiley = out.find("\xe2\x98\xba");
  ASSERT_NE(smiley, std::string::npos);
  EXPECT_EQ(out.substr(smiley + 3), "\x1b[1;2Ha");
}

}  // namespace
}  // namespace terminal
