// Scaling mode 13h into half-block cells.
#include "hosts/terminal/picture_compose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/vga_palette.h"

namespace terminal {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr char32_t kUpperHalf = U'\u2580';

}  // namespace

// Tries the full height first, then the full width if that is too wide. With cellAspect 2, 80 x 25
// gives 50 samples high and 67 wide, so left is 6; 60 x 25 is too narrow for 67, so 60 wide gives
// 45 high.
PictureArea FitPicture(int terminalWidth, int terminalHeight, double cellAspect) {
  PictureArea area;
  terminalWidth = std::max(terminalWidth, 1);
  terminalHeight = std::max(terminalHeight, 1);
  // A sample is a cell wide and half a cell high: its height over its width is cellAspect / 2.
  const double sampleAspect = cellAspect / 2;
  int samplesHigh = terminalHeight * 2;
  int samplesWide = static_cast<int>(std::lround(samplesHigh * sampleAspect * 4 / 3));
  if (samplesWide > terminalWidth) {
    samplesWide = terminalWidth;
    samplesHigh = static_cast<int>(std::lround(samplesWide * 3 / (4 * sampleAspect)));
    samplesHigh = std::min(samplesHigh, terminalHeight * 2);
  }
  area.width = std::max(1, samplesWide);
  // A cell holds two samples, so an odd one is dropped: 45 samples make 22 rows.
  area.rows = std::max(1, samplesHigh / 2);
  area.left = (terminalWidth - area.width) / 2;
  area.top = (terminalHeight - area.rows) / 2;
  return area;
}

// `pixels` must hold 64000 bytes and `dac` 768, since both are indexed without a check.
void ComposePicture(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> dac,
                    double cellAspect, Grid& grid) {
  const Colour black = RgbColour(0, 0, 0);
  std::fill(grid.cells.begin(), grid.cells.end(), Cell{U' ', kDefaultColour, black, 0});
  const PictureArea area = FitPicture(grid.width, grid.height, cellAspect);

  std::array<platform::Rgb, 256> palette;
  for (int i = 0; i < 256; ++i) {
    palette[i] = {platform::DacTo8Bit(dac[i * 3]), platform::DacTo8Bit(dac[i * 3 + 1]),
                  platform::DacTo8Bit(dac[i * 3 + 2])};
  }
  // The source columns each sample covers, at least one.
  std::vector<int> columnStart(area.width + 1);
  // The extra last entry is 320, the end of the final sample. At width 67 the starts run 0, 4, 9,
  // so sample 1 averages columns 4 to 8.
  for (int i = 0; i <= area.width; ++i) columnStart[i] = i * kWidth / area.width;
  const int samplesHigh = area.rows * 2;

  const auto sample = [&](int sx, int sy) {
    const int x0 = columnStart[sx];
    // In an area wider than 320 neighbouring starts can be equal; taking one column anyway repeats
    // pixels and keeps `n` above zero.
    const int x1 = std::max(columnStart[sx + 1], x0 + 1);
    const int y0 = sy * kHeight / samplesHigh;
    const int y1 = std::max((sy + 1) * kHeight / samplesHigh, y0 + 1);
    int r = 0, g = 0, b = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const platform::Rgb c = palette[pixels[y * kWidth + x]];
        r += c.r;
        g += c.g;
        b += c.b;
      }
    }
    const int n = (x1 - x0) * (y1 - y0);
    // Adding half of `n` rounds to the nearest value: 10 and 11 average to 11.
    return RgbColour(static_cast<std::uint8_t>((r + n / 2) / n),
                     static_cast<std::uint8_t>((g + n / 2) / n),
                     static_cast<std::uint8_t>((b + n / 2) / n));
  };

  for (int row = 0; row < area.rows; ++row) {
    const int y = area.top + row;
    // FitPicture returns at least one cell even for an empty grid, so the bounds are tested before
    // each write.
    if (y < 0 || y >= grid.height) continue;
    for (int column = 0; column < area.width; ++column) {
      const int x = area.left + column;
      if (x < 0 || x >= grid.width) continue;
      const Colour upper = sample(column, row * 2);
      const Colour lower = sample(column, row * 2 + 1);
      Cell& cell = grid.At(x, y);
      // Two equal halves need no glyph. As a blank, the cell lets ScreenWriter::SetPen keep
      // whatever foreground the pen has, which saves output in flat areas.
      if (upper == lower) {
        cell = Cell{U' ', kDefaultColour, lower, 0};
      } else {
        cell = Cell{kUpperHalf, upper, lower, 0};
      }
    }
  }
}

}  // namespace terminal
