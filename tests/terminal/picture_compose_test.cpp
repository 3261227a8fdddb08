// Mode 13h as half blocks: the 4:3 area, averaging, the half-block split and the DAC's 6 bits.
#include "hosts/terminal/picture_compose.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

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

}  // namespace
}  // namespace terminal
