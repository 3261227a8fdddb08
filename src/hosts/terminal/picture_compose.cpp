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
constexpr char32_t kLowerHalf = U'\u2584';
constexpr char32_t kFullBlock = U'\u2588';
// How much of a sample's error the next samples take: enough to dither a gradient, little
// enough that flat areas stay calm.
constexpr double kErrorCarried = 0.75;
// The most error a sample takes on, per channel: a gradient dithers, but a hard edge (red over
// grey) does not bleed into the flat colour beside it.
constexpr double kMostCarried = 24;

struct Error {
  double r = 0, g = 0, b = 0;
};

double Distance(const Error& want, platform::Rgb c) {
  const double dr = want.r - c.r, dg = want.g - c.g, db = want.b - c.b;
  return dr * dr + dg * dg + db * db;
}

// The nearest of the first `count` DOS colours, and its distance.
std::pair<int, double> NearestOf(const Error& want, int count) {
  int best = 0;
  double bestDistance = Distance(want, platform::kTextColours[0]);
  for (int i = 1; i < count; ++i) {
    const double d = Distance(want, platform::kTextColours[i]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return {best, bestDistance};
}

// A cell in eight colours: which glyph, and the DOS colours of its foreground (any of 16,
// bright as bold) and background (one of the first 8), for the wanted upper and lower colours.
Cell EightColourCell(const Error& upper, const Error& lower) {
  const auto [upperFg, upperFgDistance] = NearestOf(upper, 16);
  const auto [lowerFg, lowerFgDistance] = NearestOf(lower, 16);
  const auto [upperBg, upperBgDistance] = NearestOf(upper, 8);
  const auto [lowerBg, lowerBgDistance] = NearestOf(lower, 8);
  // Both halves in one colour: a blank, or a full block for a bright colour.
  Error both{(upper.r + lower.r) / 2, (upper.g + lower.g) / 2, (upper.b + lower.b) / 2};
  const auto [bothFg, bothFgDistance] = NearestOf(both, 16);
  const double bothCost = Distance(upper, platform::kTextColours[bothFg]) +
                          Distance(lower, platform::kTextColours[bothFg]);
  const double upperCost = upperFgDistance + lowerBgDistance;  // the upper half in foreground
  const double lowerCost = upperBgDistance + lowerFgDistance;  // the lower half in foreground
  if (bothCost <= upperCost && bothCost <= lowerCost) {
    if (bothFg < 8) return Cell{U' ', kDefaultColour, DosColour(bothFg), 0};
    return Cell{kFullBlock, DosColour(bothFg), DosColour(0), 0};
  }
  if (upperCost <= lowerCost) return Cell{kUpperHalf, DosColour(upperFg), DosColour(lowerBg), 0};
  return Cell{kLowerHalf, DosColour(lowerFg), DosColour(upperBg), 0};
}

// The colours a cell chosen above shows in its upper and lower half.
std::pair<platform::Rgb, platform::Rgb> ShownHalves(const Cell& cell) {
  const platform::Rgb fg = platform::kTextColours[cell.fg & 15];
  const platform::Rgb bg = platform::kTextColours[cell.bg & 15];
  if (cell.ch == kUpperHalf) return {fg, bg};
  if (cell.ch == kLowerHalf) return {bg, fg};
  if (cell.ch == kFullBlock) return {fg, fg};
  return {bg, bg};
}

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

namespace {

template <typename Sample>
void ComposeInEightColours(const PictureArea& area, const Sample& sample, Grid& grid) {
  // The errors carried to each sample: the upper and the lower samples of a cell row form two
  // grids of their own, each dithered along its rows and down to the next cell row.
  const int width = area.width;
  std::vector<Error> carried(static_cast<std::size_t>(width + 2) * 2 * (area.rows + 1));
  const auto at = [&](int half, int row, int column) -> Error& {
    return carried[(static_cast<std::size_t>(row) * 2 + half) * (width + 2) + column + 1];
  };
  for (int row = 0; row < area.rows; ++row) {
    for (int column = 0; column < width; ++column) {
      Error want[2];
      for (int half = 0; half < 2; ++half) {
        const Colour c = sample(column, row * 2 + half);  // an RGB colour
        const Error& e = at(half, row, column);
        const auto carry = [](double v) { return std::clamp(v, -kMostCarried, kMostCarried); };
        want[half] = {((c >> 16) & 0xFF) + carry(e.r), ((c >> 8) & 0xFF) + carry(e.g),
                      (c & 0xFF) + carry(e.b)};
      }
      const Cell cell = EightColourCell(want[0], want[1]);
      const auto [upper, lower] = ShownHalves(cell);
      const platform::Rgb shown[2] = {upper, lower};
      for (int half = 0; half < 2; ++half) {
        const Error error{(want[half].r - shown[half].r) * kErrorCarried,
                          (want[half].g - shown[half].g) * kErrorCarried,
                          (want[half].b - shown[half].b) * kErrorCarried};
        const auto add = [&](Error& to, double share) {
          to.r += error.r * share;
          to.g += error.g * share;
          to.b += error.b * share;
        };
        add(at(half, row, column + 1), 7.0 / 16);
        add(at(half, row + 1, column - 1), 3.0 / 16);
        add(at(half, row + 1, column), 5.0 / 16);
        add(at(half, row + 1, column + 1), 1.0 / 16);
      }
      const int x = area.left + column, y = area.top + row;
      if (x >= 0 && x < grid.width && y >= 0 && y < grid.height) grid.At(x, y) = cell;
    }
  }
}

}  // namespace

void ComposePicture(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> dac,
                    double cellAspect, Grid& grid, HalfBlockColours colours) {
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
  for (int i = 0; i <= area.width; ++i) columnStart[i] = i * kWidth / area.width;
  const int samplesHigh = area.rows * 2;

  const auto sample = [&](int sx, int sy) {
    const int x0 = columnStart[sx];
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
    return RgbColour(static_cast<std::uint8_t>((r + n / 2) / n),
                     static_cast<std::uint8_t>((g + n / 2) / n),
                     static_cast<std::uint8_t>((b + n / 2) / n));
  };

  if (colours == HalfBlockColours::Eight) {
    ComposeInEightColours(area, sample, grid);
    return;
  }
  for (int row = 0; row < area.rows; ++row) {
    const int y = area.top + row;
    if (y < 0 || y >= grid.height) continue;
    for (int column = 0; column < area.width; ++column) {
      const int x = area.left + column;
      if (x < 0 || x >= grid.width) continue;
      const Colour upper = sample(column, row * 2);
      const Colour lower = sample(column, row * 2 + 1);
      Cell& cell = grid.At(x, y);
      if (upper == lower) {
        cell = Cell{U' ', kDefaultColour, lower, 0};
      } else {
        cell = Cell{kUpperHalf, upper, lower, 0};
      }
    }
  }
}

}  // namespace terminal
