// Gallery picture FRAKTAL: an autumn forest of recursively branching trees in layers of morning
// mist, with ferns from an iterated function system in front and sunbeams through the trees.
#include <algorithm>
#include <array>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "picture_set.h"
#include "scene_kit.h"

namespace picgen {
namespace {

struct TreeStyle {
  Rgb bark;
  std::array<Rgb, 4> leaves;
  Rgb haze;
  int hazeAmount;  // 0..256: how far the layer is lost in the mist
  int leafSize;    // Q8 radius of one leaf blob
};

Rgb Hazed(const TreeStyle& s, Rgb c) { return Mix(c, s.haze, s.hazeAmount); }

// One branch and, recursively, the branches growing from its end. angle: kFullTurn / 4 is up.
void Branch(Canvas& c, Rng& rng, const TreeStyle& s, Point from, int angle, int length, int width,
            int depth) {
  const Point to{from.x + Cos(angle) * length / kOne14, from.y - Sin(angle) * length / kOne14};
  DrawLine(c, from, to, width, width * 7 / 10, Hazed(s, s.bark));
  if (depth == 0 || length < 2 * 256) {
    const int blobs = rng.Range(3, 5);
    for (int i = 0; i < blobs; ++i) {
      const Rgb leaf = s.leaves[rng.Range(0, 3)];
      const Point at{to.x + rng.Range(-3, 3) * s.leafSize / 2,
                     to.y + rng.Range(-3, 2) * s.leafSize / 2};
      FillDisc(c, at, s.leafSize * rng.Range(70, 130) / 100, Hazed(s, leaf), 210);
    }
    return;
  }
  const int branches = rng.Range(0, 9) < 3 ? 3 : 2;
  const int spread = rng.Range(380, 520);
  const int skew = rng.Range(-90, 90);
  for (int i = 0; i < branches; ++i) {
    int a = angle + skew + spread * (2 * i - (branches - 1)) / (2 * (branches - 1)) * 2 / 2 +
            rng.Range(-70, 70);
    // Branches lean back a little towards the light above.
    a += (kFullTurn / 4 - a) / 12;
    const int len = length * rng.Range(66, 82) / 100;
    Branch(c, rng, s, to, a, len, width * 70 / 100, depth - 1);
  }
}

// The Barnsley fern, leaning by tilt, its points coloured from dark to light green.
void DrawFern(Canvas& c, int baseX, int baseY, int height, int tilt, bool mirror,
              std::uint64_t seed) {
  Rng rng(seed);
  std::int64_t x = 0;  // Q16
  std::int64_t y = 0;
  for (int i = 0; i < 14000; ++i) {
    const int r = rng.Range(0, 99);
    std::int64_t nx;
    std::int64_t ny;
    if (r < 1) {
      nx = 0;
      ny = y * 16 / 100;
    } else if (r < 86) {
      nx = (85 * x + 4 * y) / 100;
      ny = (-4 * x + 85 * y) / 100 + 160 * 65536 / 100;
    } else if (r < 93) {
      nx = (20 * x - 26 * y) / 100;
      ny = (23 * x + 22 * y) / 100 + 160 * 65536 / 100;
    } else {
      nx = (-15 * x + 28 * y) / 100;
      ny = (26 * x + 24 * y) / 100 + 44 * 65536 / 100;
    }
    x = nx;
    y = ny;
    if (i < 20) continue;
    // The fern spans x in -2.2..2.7 and y in 0..10.
    std::int64_t fx = mirror ? -x : x;
    fx += y * tilt / 256;
    const int px = baseX + static_cast<int>(fx * height / 10 / 65536);
    const int py = baseY - static_cast<int>(y * height / 10 / 65536);
    const int shade = static_cast<int>(y * 256 / (10 * 65536));
    c.Blend(px, py, Mix({16, 60, 16}, {140, 200, 60}, shade), 150);
  }
}

}  // namespace

IndexedPicture MakeFractalForest(const FontSet& /*fonts*/) {
  Canvas c;
  const int sunX = 205;
  const int sunY = 70;
  static constexpr ColourStop kSky[] = {{0, {70, 110, 150}},
                                        {1800, {170, 190, 180}},
                                        {3000, {245, 225, 170}},
                                        {4096, {250, 235, 190}}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, GradientAt(kSky, y * 4096 / 140));
  }
  AddGlow(c, {sunX * 256, sunY * 256}, 40 * 256, {255, 230, 160}, 160);
  FillDisc(c, {sunX * 256, sunY * 256}, 9 * 256, {255, 250, 225});
  const Rgb mist = {225, 215, 185};
  static constexpr std::array<Rgb, 4> kAutumn = {Rgb{220, 90, 20}, Rgb{250, 170, 40},
                                                 Rgb{180, 40, 20}, Rgb{240, 210, 80}};
  static constexpr std::array<Rgb, 4> kGreen = {Rgb{60, 110, 40}, Rgb{110, 150, 50},
                                                Rgb{200, 150, 40}, Rgb{90, 130, 30}};
  static constexpr std::array<Rgb, 4> kCrimson = {Rgb{170, 30, 30}, Rgb{220, 70, 40},
                                                  Rgb{120, 20, 30}, Rgb{240, 120, 60}};
  static constexpr std::array<Rgb, 4> kGold = {Rgb{240, 200, 60}, Rgb{250, 230, 120},
                                               Rgb{200, 150, 30}, Rgb{170, 170, 50}};
  static constexpr const std::array<Rgb, 4>* kPalettes[] = {&kAutumn, &kCrimson, &kGold, &kGreen};
  // Layers from far to near: each a row of trees standing on its own ridge, then a veil of mist.
  struct Layer {
    int count;
    int baseY;
    int trunk;  // Q8 length of the trunk
    int width;  // Q8 width of the trunk
    int depth;
    int haze;
    int leaf;
  };
  static constexpr Layer kLayers[] = {{13, 112, 9 * 256, 3 * 256 / 2, 7, 130, 256 + 32},
                                      {8, 138, 15 * 256, 5 * 256 / 2, 8, 80, 384},
                                      {4, 184, 30 * 256, 6 * 256, 10, 10, 448}};
  Rng rng(1234);
  for (int l = 0; l < 3; ++l) {
    const Layer& layer = kLayers[l];
    TreeStyle style{{50, 30, 24}, kAutumn, mist, layer.haze, layer.leaf};
    // The ridge the layer grows on.
    std::array<int, kWidth> ground{};
    for (int x = 0; x < kWidth; ++x) {
      ground[x] = layer.baseY + (Fbm(x * 256, l * 5000, 70, 3, 40 + l) - 2048) / 160;
    }
    const Rgb earth = Hazed(style, l == 2 ? Rgb{70, 45, 25} : Rgb{60, 70, 40});
    for (int x = 0; x < kWidth; ++x) {
      for (int y = ground[x]; y < kHeight; ++y) c.Set(x, y, earth);
    }
    for (int t = 0; t < layer.count; ++t) {
      const int slot = kWidth / layer.count;
      const int x = t * slot + slot / 2 + rng.Range(-slot / 3, slot / 3);
      const int base = ground[Clamp(x, 0, kWidth - 1)] + 2;
      const int trunk = layer.trunk * rng.Range(l == 2 ? 65 : 80, l == 2 ? 135 : 120) / 100;
      style.leaves = *kPalettes[rng.Range(0, l == 0 ? 3 : 2)];
      Branch(c, rng, style, {x * 256, base * 256}, kFullTurn / 4 + rng.Range(-40, 40), trunk,
             layer.width, layer.depth);
    }
    // Mist rising between this layer and the next.
    if (l < 2) {
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const int n = Fbm(x * 256 / 2, y * 256 * 2, 30, 4, 90 + l);
          const int height = Clamp(256 - std::abs(y - (layer.baseY + 6)) * 10, 0, 256);
          c.Blend(x, y, mist, Clamp((n - 1200) / 12, 0, 256) * height / 300);
        }
      }
    }
  }
  // Fallen leaves on the forest floor.
  for (int i = 0; i < 500; ++i) {
    const int x = rng.Range(0, kWidth - 1);
    const int y = rng.Range(176, kHeight - 1);
    FillEllipse(c, {x * 256, y * 256}, 256 + 128, 200, kAutumn[rng.Range(0, 3)], 160);
  }
  DrawFern(c, 34, 206, 110, 70, false, 7);
  DrawFern(c, 292, 208, 96, -60, true, 8);
  DrawFern(c, 76, 208, 60, 120, true, 9);
  // Sunbeams slanting down from the sun through the branches.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int dx = x - sunX;
      const int dy = y - sunY;
      if (dy <= 0) continue;
      const int a = Atan2(dy, dx);
      const int beam = Clamp(Sin(a * 23) / 64 + Sin(a * 37 + 300) / 90 - 80, 0, 256);
      const int fall = Clamp(256 - (dx * dx + dy * dy) / 90, 0, 256);
      c.AddLight(x, y, {255, 235, 180}, beam * fall / 512);
    }
  }
  return Quantize(c, 4);
}

}  // namespace picgen
