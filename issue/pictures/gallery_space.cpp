// Gallery pictures of light and space: the plasma cloud (PLAZMA) and the star gate (CSILLAG).
#include <algorithm>
#include <array>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "lettering.h"
#include "picture_set.h"
#include "scene_kit.h"

namespace picgen {
namespace {

// The diamond-square plasma on a (2^levels + 1)-square grid; values are roughly 0..65535.
std::vector<int> DiamondSquare(int levels, std::uint64_t seed) {
  const int size = (1 << levels) + 1;
  std::vector<int> g(static_cast<std::size_t>(size) * size, 0);
  Rng rng(seed);
  auto at = [&](int x, int y) -> int& { return g[static_cast<std::size_t>(y) * size + x]; };
  at(0, 0) = 20000;
  at(size - 1, 0) = 45000;
  at(0, size - 1) = 40000;
  at(size - 1, size - 1) = 26000;
  int amplitude = 30000;
  for (int step = size - 1; step > 1; step /= 2) {
    const int half = step / 2;
    for (int y = half; y < size; y += step) {
      for (int x = half; x < size; x += step) {
        const int avg = (at(x - half, y - half) + at(x + half, y - half) + at(x - half, y + half) +
                         at(x + half, y + half)) /
                        4;
        at(x, y) = avg + rng.Range(-amplitude, amplitude);
      }
    }
    for (int y = 0; y < size; y += half) {
      for (int x = (y / half) % 2 == 0 ? half : 0; x < size; x += step) {
        int sum = 0;
        int n = 0;
        if (x >= half) {
          sum += at(x - half, y);
          ++n;
        }
        if (x + half < size) {
          sum += at(x + half, y);
          ++n;
        }
        if (y >= half) {
          sum += at(x, y - half);
          ++n;
        }
        if (y + half < size) {
          sum += at(x, y + half);
          ++n;
        }
        at(x, y) = sum / n + rng.Range(-amplitude, amplitude);
      }
    }
    amplitude = amplitude * 4 / 7;
  }
  return g;
}

}  // namespace

IndexedPicture MakePlasma(const FontSet& /*fonts*/) {
  // A cyclic gradient: the plasma's values wrap around it seamlessly.
  static constexpr Rgb kCycle[] = {{10, 4, 40},     {30, 20, 130},   {20, 120, 210},
                                   {120, 230, 255}, {255, 255, 255}, {255, 160, 230},
                                   {200, 40, 160},  {90, 10, 90},    {250, 110, 30},
                                   {255, 220, 90},  {120, 40, 20},   {10, 4, 40}};
  const std::vector<int> cloud = DiamondSquare(9, 0x91A5);
  const int size = (1 << 9) + 1;
  std::vector<int> value(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Sample the middle of the grid and swirl it with sine waves.
      const int gx = 90 + x * 330 / kWidth + Sin(y * 24) * 6 / kOne14;
      const int gy = 140 + y * 210 / kHeight + Sin(x * 18) * 6 / kOne14;
      const int v = cloud[static_cast<std::size_t>(gy) * size + gx];
      const int swirl = Sin(x * 11 + Sin(y * 13) / 64) + Sin(y * 17 - x * 5);
      value[y * kWidth + x] = v + swirl / 4;
    }
  }
  // Soften the finest grain before lighting it as a relief.
  for (int pass = 0; pass < 1; ++pass) {
    std::vector<int> soft(value);
    for (int y = 1; y < kHeight - 1; ++y) {
      for (int x = 1; x < kWidth - 1; ++x) {
        const int i = y * kWidth + x;
        soft[i] =
            (4 * value[i] + value[i - 1] + value[i + 1] + value[i - kWidth] + value[i + kWidth]) /
            8;
      }
    }
    value.swap(soft);
  }
  // Spread the values over two and a half turns of the colour cycle.
  const auto [lo, hi] = std::minmax_element(value.begin(), value.end());
  const std::int64_t low = *lo;
  const std::int64_t range = std::max<std::int64_t>(1, *hi - *lo);
  Canvas c;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int i = y * kWidth + x;
      const int v = static_cast<int>((value[i] - low) * 4096 * 5 / 2 / range) + 1500;
      // A soft light in the middle of the cloud, darker corners.
      const int dx = x - 160;
      const int dy = (y - 100) * 8 / 5;
      const int shade = Clamp(290 - (dx * dx + dy * dy) / 300, 150, 290);
      c.Set(x, y, Scale(Gradient(kCycle, v % 4096), shade));
    }
  }
  return Quantize(c, 6);
}

IndexedPicture MakeStarGate(const FontSet& fonts) {
  Canvas c;
  // Geometry is worked out in square units: a screen row is 6/5 of a column on a 4:3 monitor.
  auto squareY = [](int yq8) { return yq8 * 6 / 5; };
  const int cx = 160 * 256;
  const int cy = squareY(96 * 256);
  const int inner = 60 * 256;
  const int outer = 80 * 256;
  // Deep space with a nebula.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int n1 = Fbm(x * 256, y * 256, 90, 5, 301);
      const int n2 = Fbm(x * 256 + 9000, y * 256, 60, 5, 302);
      const int violet = Clamp((n1 - 1900) / 5, 0, 256);
      const int teal = Clamp((n2 - 2100) / 6, 0, 256);
      Rgb col = {4, 3, 14};
      col = Add(col, Scale({90, 30, 120}, violet));
      col = Add(col, Scale({20, 90, 110}, teal * (256 - violet / 2) / 256));
      c.Set(x, y, col);
    }
  }
  StarField(c, 1977, 260, 0, kHeight - 1);
  // A planet in the lower left with a thin bright rim.
  for (int y = 120; y < kHeight; ++y) {
    for (int x = 0; x < 150; ++x) {
      const int dx = x * 256 + 128 - (-20 * 256);
      const int dy = squareY(y * 256 + 128) - squareY(262 * 256);
      const int d = static_cast<int>(ISqrt(static_cast<std::uint64_t>(
          static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy)));
      const int r = 130 * 256;
      if (d > r + 256) continue;
      const int cover = Clamp(r - d + 128, 0, 256);
      const int band = Fbm(x * 256 * 3, y * 256 * 8, 40, 4, 55);
      const int edge = Clamp(256 - (r - d) / 24, 0, 256);  // 256 at the rim
      const int lit = Clamp((dx - dy) / 180, 0, 256);      // lit from the upper right
      Rgb col = Mix({30, 20, 40}, {150, 90, 70}, band / 16);
      col = Scale(col, 40 + lit);
      col = Add(col, Scale({90, 150, 255}, edge * edge / 256 * lit / 256));
      c.Blend(x, y, col, cover);
    }
  }
  // The glow that spills from the gate.
  AddGlow(c, {cx, 96 * 256}, 70 * 256, {40, 110, 255}, 120);
  // The symbols engraved in the ring: one sector per glyph.
  std::string symbols;
  const int kSymbols = 36;
  static constexpr unsigned char kCodes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0B, 0x0C, 0x0D,
                                             0x0E, 0x0F, 0x12, 0x13, 0x15, 0x17, 0x18, 0x1E, 0x1F,
                                             0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE0, 0xE1, 0xE3, 0xE4,
                                             0xE5, 0xE6, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE};
  for (const std::uint8_t code : kCodes) symbols.push_back(static_cast<char>(code));
  const TextBitmap glyphs(fonts[4], symbols);
  const int glyphRadius = (inner + outer) / 2;
  const int glyphScale = 256 * 9 / 10;  // square units per font pixel, Q8
  const Mask engraved = TextMaskMapped(
      glyphs,
      [&](int xq8, int yq8, int& u, int& v) {
        const int dx = xq8 - cx;
        const int dy = squareY(yq8) - cy;
        const int a = Atan2(dy, dx);  // screen angle, y down
        const int k = ((a + kFullTurn / kSymbols / 2) * kSymbols / kFullTurn) % kSymbols;
        const int ga = k * kFullTurn / kSymbols;
        const std::int64_t ox = Cos(ga);
        const std::int64_t oy = Sin(ga);
        const std::int64_t qx = dx - glyphRadius * ox / kOne14;
        const std::int64_t qy = dy - glyphRadius * oy / kOne14;
        const std::int64_t along = (qx * -oy + qy * ox) / kOne14;  // to the glyph's right
        const std::int64_t out = (qx * ox + qy * oy) / kOne14;     // to the glyph's top
        u = static_cast<int>(along * 256 / glyphScale) + 4 * 256;
        v = static_cast<int>(-out * 256 / glyphScale) + 8 * 256;
        if (u < 0 || u >= 8 * 256 || v < 0 || v >= 16 * 256) return false;
        u += k * 8 * 256;
        return true;
      },
      true);
  // The ring and the event horizon, pixel by pixel in polar form.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int dx = x * 256 + 128 - cx;
      const int dy = squareY(y * 256 + 128) - cy;
      const int r = static_cast<int>(ISqrt(static_cast<std::uint64_t>(
          static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy)));
      if (r > outer + 256) continue;
      const int a = Atan2(dy, dx);
      if (r < inner + 256) {
        // The event horizon: rippling rings of blue light with a white heart.
        const int wobble = Fbm(x * 256, y * 256, 28, 3, 808);
        const int ripple = Sin(r / 9 - wobble / 2 + Sin(a * 3) / 60);
        const int swirl = Sin(r / 6 + a * 4 + wobble);
        const int sum = (ripple + swirl) / 2;  // -16384..16384
        const int depth = r * 256 / inner;     // 0 centre, 256 at the rim
        const int core = Clamp(256 - depth * 2, 0, 256);
        Rgb col = Mix({6, 20, 110}, {50, 150, 255}, Clamp(128 + sum / 90, 0, 256));
        col = Mix(col, {230, 250, 255}, core * core / 256);
        // Caustic lines where the two wave trains meet at their crests.
        const int caustic = Clamp((sum - 10000) / 18, 0, 256);
        col = Add(col, Scale({170, 230, 255}, caustic));
        col = Add(col, Scale({80, 140, 255}, Clamp((depth - 200) * 4, 0, 256)));
        c.Blend(x, y, col, Clamp(inner - r + 128, 0, 256));
      }
      if (r >= inner - 256) {
        // A torus-like ring: the surface turns from the inner edge over to the outer.
        const int t = Clamp((r - inner) * 256 / (outer - inner), 0, 256);
        const int nr = (t - 128) * 2;  // -256..256, radial part of the normal
        const int nz =
            static_cast<int>(ISqrt(static_cast<std::uint64_t>(std::max(0, 65536 - nr * nr))));
        const int ox = Cos(a) / 64;  // outward direction, Q8
        const int oy = Sin(a) / 64;
        // Light from the upper left and in front, plus blue light from the gate inside.
        const int lx = -120;
        const int ly = -150;
        const int lz = 170;
        const int diffuse =
            Clamp((nr * ox / 256 * lx + nr * oy / 256 * ly + nz * lz) / 256, 0, 256);
        const int fromGate = Clamp(-nr, 0, 256);
        // The middle track is set deeper and darker, with the symbols in it.
        const bool track = t > 70 && t < 186;
        Rgb col = track ? Rgb{70, 74, 88} : Rgb{120, 124, 140};
        col = Scale(col, 50 + diffuse * 240 / 256);
        col = Add(col, Scale({50, 120, 255}, fromGate * 3 / 4));
        if (track && (t < 76 || t > 180)) col = Scale(col, 120);
        // Segment seams.
        const int seam = (a * kSymbols) % kFullTurn;
        if (!track && (seam < 50 || seam > kFullTurn - 50)) col = Scale(col, 150);
        const int i = y * kWidth + x;
        if (engraved.v[i] > 0) {
          col = Mix(col, Add(Scale(col, 60), {60, 200, 255}), engraved.v[i]);
        }
        const int cover = std::min(Clamp(outer - r + 128, 0, 256), Clamp(r - inner + 128, 0, 256));
        c.Blend(x, y, col, cover);
      }
    }
  }
  // Nine chevrons around the outside, the top one locked and brightest.
  for (int k = 0; k < 9; ++k) {
    const int a = -kFullTurn / 4 + k * kFullTurn / 9;
    const std::int64_t ox = Cos(a);
    const std::int64_t oy = Sin(a);
    auto at = [&](int radial, int side) {
      const std::int64_t px = cx + (radial * ox - side * oy) / kOne14;
      const std::int64_t py = cy + (radial * oy + side * ox) / kOne14;
      return Point{static_cast<int>(px), static_cast<int>(py * 5 / 6)};
    };
    const std::array<Point, 5> chevron = {
        at(outer + 5 * 256, -9 * 256), at(outer + 5 * 256, 9 * 256), at(outer - 6 * 256, 3 * 256),
        at(outer - 8 * 256, 0), at(outer - 6 * 256, -3 * 256)};
    FillPolygon(c, chevron, {60, 40, 40});
    const std::array<Point, 3> lamp = {at(outer + 3 * 256, -6 * 256), at(outer + 3 * 256, 6 * 256),
                                       at(outer - 5 * 256, 0)};
    const bool locked = k == 0 || k == 1 || k == 8 || k == 2;
    FillPolygon(c, lamp, locked ? Rgb{255, 170, 60} : Rgb{120, 50, 30});
    if (locked) {
      const Point centre = at(outer, 0);
      AddGlow(c, centre, (k == 0 ? 10 : 6) * 256, {255, 120, 30}, k == 0 ? 200 : 120);
    }
  }
  return Quantize(c, 4);
}

}  // namespace picgen
