// Mode 13h as half blocks: the 4:3 area, averaging, the half-block split and the DAC's 6 bits.
#include "hosts/terminal/picture_compose.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "platform/vga_palette.h"

namespace terminal {
namespace {

TEST(PictureCompose, FitsFourToThree) {
  struct Case {
    int width, height;
    double cellAspect;
    PictureArea area;
  };
  const Case cases[] = {
      {100, 30, 2.0, {10, 0, 80, 30}},  // limited by the height: 60 half rows, 80 columns
      {80, 25, 2.0, {6, 0, 67, 25}},    // 50 half rows: 66.7 columns
      {200, 30, 2.0, {60, 0, 80, 30}},
      {100, 100, 2.0, {0, 31, 100, 37}},  // limited by the width: 75 half rows
      {100, 30, 2.4, {2, 0, 96, 30}},     // taller cells: wider picture
      {1, 1, 2.0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const PictureArea a = FitPicture(c.width, c.height, c.cellAspect);
    EXPECT_EQ(a.left, c.area.left) << c.width << "x" << c.height;
    EXPECT_EQ(a.top, c.area.top) << c.width << "x" << c.height;
    EXPECT_EQ(a.width, c.area.width) << c.width << "x" << c.height;
    EXPECT_EQ(a.rows, c.area.rows) << c.width << "x" << c.height;
  }
}

struct Picture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64000);
  std::array<std::uint8_t, 768> dac{};
  void SetColour(int index, int r, int g, int b) {
    dac[index * 3] = static_cast<std::uint8_t>(r);
    dac[index * 3 + 1] = static_cast<std::uint8_t>(g);
    dac[index * 3 + 2] = static_cast<std::uint8_t>(b);
  }
};

TEST(PictureCompose, HalfBlocksSplitAtTheirSamples) {
  Picture p;
  p.SetColour(1, 63, 0, 0);
  p.SetColour(2, 0, 0, 63);
  // Red above line 103, blue from it: with 60 half rows sample 30 covers lines 100..102 and
  // sample 31 lines 103..105, so cell row 15 is red over blue.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) p.pixels[y * 320 + x] = y < 103 ? 1 : 2;
  }
  Grid grid(100, 30);
  ComposePicture(p.pixels, p.dac, 2.0, grid);
  const Colour red = RgbColour(255, 0, 0), blue = RgbColour(0, 0, 255);
  EXPECT_EQ(grid.At(10, 0), (Cell{U' ', kDefaultColour, red, 0}));
  EXPECT_EQ(grid.At(89, 14), (Cell{U' ', kDefaultColour, red, 0}));
  EXPECT_EQ(grid.At(50, 15), (Cell{U'\u2580', red, blue, 0}));
  EXPECT_EQ(grid.At(10, 16), (Cell{U' ', kDefaultColour, blue, 0}));
  // Around the picture: black.
  EXPECT_EQ(grid.At(9, 15), (Cell{U' ', kDefaultColour, RgbColour(0, 0, 0), 0}));
  EXPECT_EQ(grid.At(90, 0), (Cell{U' ', kDefaultColour, RgbColour(0, 0, 0), 0}));
}

TEST(PictureCompose, SamplesAverageThePixelsTheyCover) {
  Picture p;
  p.SetColour(1, 63, 63, 63);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) p.pixels[y * 320 + x] = (x + y) % 2;
  }
  Grid grid(100, 30);
  ComposePicture(p.pixels, p.dac, 2.0, grid);
  // Each sample covers 4 columns and 3 or 4 lines: half white, half black.
  for (int x = 10; x < 90; x += 7) {
    for (int y = 0; y < 30; y += 5) {
      EXPECT_EQ(grid.At(x, y).bg, RgbColour(128, 128, 128)) << x << "," << y;
    }
  }
}

TEST(PictureCompose, DacValuesWidenToEightBits) {
  Picture p;
  p.SetColour(0, 21, 42, 1);
  Grid grid(80, 30);
  ComposePicture(p.pixels, p.dac, 2.0, grid);
  EXPECT_EQ(grid.At(40, 15).bg, RgbColour(85, 170, 4));
}

// What an eight-colour terminal shows of a cell's two halves: a DOS foreground (bright through
// bold) and one of the eight dark DOS backgrounds; -1 for anything else.
std::pair<int, int> ShownInEightColours(const Cell& cell) {
  if (!IsDos(cell.bg) || (cell.bg & 15) >= 8) return {-1, -1};
  const int bg = static_cast<int>(cell.bg & 15);
  const int fg = IsDos(cell.fg) ? static_cast<int>(cell.fg & 15) : -1;
  switch (cell.ch) {
    case U' ':
      return {bg, bg};
    case U'\u2580':
      return {fg, bg};
    case U'\u2584':
      return {bg, fg};
    case U'\u2588':
      return {fg, fg};
    default:
      return {-1, -1};
  }
}

double SquaredError(platform::Rgb a, double r, double g, double b) {
  return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

TEST(PictureCompose, EightColoursShowBothHalvesFromWhatTheTerminalHas) {
  struct Case {
    const char* what;
    int r, g, b;       // the whole picture, in DAC values
    int upper, lower;  // the DOS colours shown in every cell
  };
  const Case cases[] = {
      // A bright colour no background has: both halves in the foreground, a full block.
      {"dark grey", 21, 21, 21, 8, 8},
      {"yellow", 63, 63, 21, 14, 14},
      {"blue", 0, 0, 42, 1, 1},
  };
  for (const Case& c : cases) {
    Picture p;
    p.SetColour(0, c.r, c.g, c.b);
    Grid grid(80, 24);
    ComposePicture(p.pixels, p.dac, 2.0, grid, HalfBlockColours::Eight);
    for (int y = 0; y < 24; y += 3) {
      for (int x = 10; x < 70; x += 7) {
        EXPECT_EQ(ShownInEightColours(grid.At(x, y)), std::make_pair(c.upper, c.lower))
            << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(PictureCompose, AGradientInEightColoursDithersCloseToItself) {
  // A sunset: from dark red at the top through orange to pale yellow, over 200 lines.
  Picture p;
  for (int y = 0; y < 200; ++y) {
    const int index = y;
    p.SetColour(index, 20 + y * 43 / 199, 4 + y * 55 / 199, 8 + y * 20 / 199);
    for (int x = 0; x < 320; ++x) p.pixels[y * 320 + x] = static_cast<std::uint8_t>(index);
  }
  Grid fair(80, 24), plain(80, 24);
  ComposePicture(p.pixels, p.dac, 2.0, fair, HalfBlockColours::Eight);
  ComposePicture(p.pixels, p.dac, 2.0, plain);
  const PictureArea area = FitPicture(80, 24, 2.0);
  // Averaged over blocks of 4 x 2 cells, as an eye sees a dither, against the true colours.
  double fairError = 0, plainError = 0;
  int blocks = 0;
  for (int top = 0; top + 2 <= area.rows; top += 2) {
    for (int left = 0; left + 4 <= area.width; left += 4) {
      double want[3] = {}, got[3] = {}, naive[3] = {};
      for (int y = top; y < top + 2; ++y) {
        for (int x = left; x < left + 4; ++x) {
          const Cell& f = fair.At(area.left + x, area.top + y);
          const auto [upper, lower] = ShownInEightColours(f);
          ASSERT_GE(upper, 0) << "a colour the terminal lacks at " << x << "," << y;
          ASSERT_GE(lower, 0) << "a colour the terminal lacks at " << x << "," << y;
          const Cell& c = plain.At(area.left + x, area.top + y);
          for (const auto& [index, half] : {std::make_pair(upper, 0), std::make_pair(lower, 1)}) {
            const platform::Rgb shown = platform::kTextColours[index];
            const Colour truth = half == 0 && c.ch != U' ' ? c.fg : c.bg;
            const double rgb[3] = {double((truth >> 16) & 255), double((truth >> 8) & 255),
                                   double(truth & 255)};
            // What the terminal showed before: the upper half in the nearest of 16, the lower in
            // the nearest of the 8 backgrounds.
            int nearest = 0;
            for (int i = 1; i < (half == 0 && c.ch != U' ' ? 16 : 8); ++i) {
              if (SquaredError(platform::kTextColours[i], rgb[0], rgb[1], rgb[2]) <
                  SquaredError(platform::kTextColours[nearest], rgb[0], rgb[1], rgb[2])) {
                nearest = i;
              }
            }
            const platform::Rgb old = platform::kTextColours[nearest];
            const double shownRgb[3] = {double(shown.r), double(shown.g), double(shown.b)};
            const double oldRgb[3] = {double(old.r), double(old.g), double(old.b)};
            for (int k = 0; k < 3; ++k) {
              want[k] += rgb[k];
              got[k] += shownRgb[k];
              naive[k] += oldRgb[k];
            }
          }
        }
      }
      for (int k = 0; k < 3; ++k) {
        fairError += (got[k] - want[k]) * (got[k] - want[k]) / (16.0 * 16.0);
        plainError += (naive[k] - want[k]) * (naive[k] - want[k]) / (16.0 * 16.0);
      }
      ++blocks;
    }
  }
  ASSERT_GT(blocks, 50);
  EXPECT_LT(fairError, plainError / 2)
      << "fair " << fairError / blocks << ", before " << plainError / blocks << " a block";
}

}  // namespace
}  // namespace terminal
