// Gallery picture FRAKTAL: an autumn forest of recursively branching trees in layers of morning
// mist, clumps of self-similar bracken growing at their feet and sunbeams through the trees.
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

// One frond of autumn bracken: a stem arching over as it grows, with leaflets on both sides
// that are longest in the middle and shrink towards the tip, each with its own small lobes. The
// colour runs from green deep in the clump to copper and gold at the tips, lit from the sun's
// side. angle: kFullTurn / 4 is straight up; curl turns the stem a little at every step.
void Frond(Canvas& c, Point base, int angle, int lengthQ8, int curl, int sunX) {
  static constexpr ColourStop kBracken[] = {
      {0, {46, 60, 22}}, {1500, {110, 96, 34}}, {2900, {186, 98, 32}}, {4096, {228, 160, 64}}};
  constexpr int kSteps = 24;
  const int step = lengthQ8 / kSteps;
  Point at = base;
  int a = angle;
  for (int k = 0; k < kSteps; ++k) {
    const Point next{at.x + Cos(a) * step / kOne14, at.y - Sin(a) * step / kOne14};
    const int along = k * 4096 / kSteps;
    const int towardsSun = (at.x / 256 < sunX) ? 1 : -1;
    const Rgb stem = GradientAt(kBracken, along / 2);
    DrawLine(c, at, next, 200 - k * 5, 190 - k * 5, Scale(stem, 170));
    // Leaflets from the second step on, in pairs, angled towards the tip and drooping.
    if (k >= 2) {
      const int profile = Sin((k - 2) * (kFullTurn / 2) / (kSteps - 2));  // 0..1..0 in Q14
      const int leaflet = lengthQ8 * 30 / 100 * profile / kOne14 + 256;
      for (int side = -1; side <= 1; side += 2) {
        const int la = a + side * kFullTurn * 60 / 360 - kFullTurn * 10 / 360;
        const Point tip{next.x + Cos(la) * leaflet / kOne14, next.y - Sin(la) * leaflet / kOne14};
        const bool sunSide = (tip.x > next.x) == (towardsSun > 0);
        const Rgb colour =
            Scale(GradientAt(kBracken, std::min(4095, along + 600)), sunSide ? 250 : 170);
        DrawLine(c, next, tip, 150, 40, colour, 230);
        // Lobes along the leaflet, shorter towards its end.
        for (int l = 1; l <= 3; ++l) {
          const Point mid{next.x + (tip.x - next.x) * l / 4, next.y + (tip.y - next.y) * l / 4};
          const int lobe = leaflet * (4 - l) / 10;
          for (int s2 = -1; s2 <= 1; s2 += 2) {
            const int lba = la + s2 * kFullTurn / 8;
            const Point lt{mid.x + Cos(lba) * lobe / kOne14, mid.y - Sin(lba) * lobe / kOne14};
            DrawLine(c, mid, lt, 90, 30, colour, 200);
          }
        }
      }
    }
    at = next;
    a += curl;
  }
}

// A clump of bracken: fronds fanning out of one root, the outer ones arching over further.
void Bracken(Canvas& c, Rng& rng, int x, int y, int size, int sunX) {
  const int fronds = rng.Range(5, 7);
  for (int f = 0; f < fronds; ++f) {
    const int fan = (f * 2 - (fronds - 1)) * kFullTurn * 16 / 360 / std::max(1, fronds - 1) * 2;
    const int wobble = rng.Range(-60, 60);
    const int length = size * rng.Range(70, 110) / 100;
    const int curl = (fan > 0 ? 1 : -1) * rng.Range(8, 18);
    Frond(c, {x * 256 + fan * 2, y * 256}, kFullTurn / 4 + fan + wobble, length * 256, curl, sunX);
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
  // Bracken in clumps at the foot of the near trees, a soft shadow under each, then the fallen
  // leaves over their roots.
  static constexpr int kClumps[][3] = {// root x, root y, frond length
                                       {28, 196, 56},
                                       {62, 200, 40},
                                       {288, 196, 52},
                                       {256, 201, 36},
                                       {170, 202, 28}};
  for (const auto& k : kClumps) {
    FillEllipse(c, {k[0] * 256, (k[1] - 3) * 256}, k[2] * 256 * 2 / 3, 4 * 256, {30, 20, 10}, 80);
  }
  for (const auto& k : kClumps) Bracken(c, rng, k[0], k[1], k[2], sunX);
  for (int i = 0; i < 700; ++i) {
    const int x = rng.Range(0, kWidth - 1);
    const int y = rng.Range(180, kHeight - 1);
    const Rgb leaf = kAutumn[rng.Range(0, 3)];
    FillEllipse(c, {x * 256, y * 256}, 256 + 128, 200, Scale(leaf, 150 + (y - 180) * 4), 170);
  }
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
