// Gallery landscapes: the sunset over Lake Balaton (BALATON) and the fireworks over the
// Óbuda island with the city behind (TUZIJAT).
#include <algorithm>
#include <array>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "picture_set.h"
#include "scene_kit.h"

namespace picgen {
namespace {

// A silhouette: for every column the top of the shape in Q8 rows.
using Skyline = std::array<int, kWidth>;

// Fills below the skyline down to bottom; the top pixel of each column is blended by how much of
// it the shape covers, and a rim of light lies along the edge.
void FillSkyline(Canvas& c, const Skyline& top, int bottom, Rgb colour, Rgb rim, int rimAlpha) {
  for (int x = 0; x < kWidth; ++x) {
    const int t = top[x];
    const int row = t >> 8;
    c.Blend(x, row, Mix(colour, rim, rimAlpha), 256 - (t & 255));
    for (int y = std::max(0, row + 1); y <= bottom; ++y) {
      c.Set(x, y, y == row + 1 ? Mix(colour, rim, rimAlpha / 2) : colour);
    }
  }
}

// A reed stem bending to one side with a seed head at its top.
void DrawReed(Canvas& c, int baseX, int baseY, int height, int lean, Rgb colour) {
  Point prev{baseX * 256, baseY * 256};
  for (int i = 1; i <= 8; ++i) {
    const int t = i * 256 / 8;
    const Point next{baseX * 256 + lean * t * t / 256, baseY * 256 - height * 256 * i / 8};
    DrawLine(c, prev, next, 300 - i * 20, 300 - (i + 1) * 20, colour);
    prev = next;
  }
  FillEllipse(c, {prev.x, prev.y + 3 * 256}, 2 * 256 - 64, 5 * 256, colour);
}

}  // namespace

IndexedPicture MakeBalaton(const FontSet& /*fonts*/) {
  Canvas c;
  constexpr int kHorizon = 122;
  const int sunX = 212;
  const int sunY = 107;
  static constexpr ColourStop kSky[] = {{0, {34, 30, 92}},      {1200, {96, 56, 128}},
                                        {2300, {196, 86, 118}}, {3100, {246, 136, 72}},
                                        {3700, {255, 186, 92}}, {4096, {255, 222, 140}}};
  for (int y = 0; y <= kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The sky brightens towards the sun.
      const int dx = x - sunX;
      const int near = Clamp(256 - (dx * dx) / 180, 0, 256);
      const int t = y * 4096 / kHorizon + near * (y * 4 / 3) / 256;
      c.Set(x, y, GradientAt(kSky, Clamp(t, 0, 4096)));
    }
  }
  AddGlow(c, {sunX * 256, sunY * 256}, 30 * 256, {255, 170, 80}, 150);
  AddGlow(c, {sunX * 256, sunY * 256}, 8 * 256, {255, 240, 180}, 200);
  // Long clouds lit from below by the sun.
  for (int y = 8; y < kHorizon - 14; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int n = Fbm(x * 256 / 4, y * 256 * 2, 20, 5, 1234);
      const int band = Sin(y * 54 + n / 8);  // horizontal bands
      int density = (n - 2100) / 3 + band / 80;
      density = density * (kHorizon - y) / kHorizon;
      if (density <= 0) continue;
      const int below = Fbm(x * 256 / 4, (y + 2) * 256 * 2, 20, 5, 1234);
      const int lit = Clamp((n - below) / 2 + 128, 0, 256);  // thinner below: lit rim
      const int dx = x - sunX;
      const int nearSun = Clamp(256 - (dx * dx) / 400, 0, 256);
      const Rgb dark = Mix({70, 40, 96}, {140, 60, 90}, y * 256 / kHorizon);
      const Rgb bright = Mix({255, 120, 110}, {255, 210, 140}, nearSun);
      const Rgb cloud = Mix(dark, bright, Clamp(lit * (128 + nearSun / 2) / 256 + y, 0, 256));
      c.Blend(x, y, cloud, Clamp(density * 2, 0, 230));
    }
  }
  // The sun itself, its lower edge touching the hills.
  FillDisc(c, {sunX * 256, sunY * 256}, 11 * 256, {255, 246, 200});
  FillDisc(c, {sunX * 256, sunY * 256}, 8 * 256, {255, 255, 235});
  // Far hills of the north shore: a table mountain, cones and low ridges, hazy with distance.
  Skyline far{};
  Skyline nearHills{};
  for (int x = 0; x < kWidth; ++x) {
    // Table mountain between x 30 and 120 with steep shoulders and a flat top.
    int h = 4 + Fbm(x * 256, 999, 30, 3, 9) / 700;
    const int rise = Clamp((x - 22) * 256 / 28, 0, 256);
    const int fall = Clamp((130 - x) * 256 / 30, 0, 256);
    const int table = std::min(rise, fall);
    // Steep basalt sides, a gently domed top.
    const int dome = 256 - std::abs(x - 76) * std::abs(x - 76) * 256 / 2900;
    h = std::max(h, SmoothStep256(table) * (22 + Clamp(dome, 0, 256) * 4 / 256) / 256);
    // Two cones further east.
    const int cone1 = 17 - std::abs(x - 160) * 17 / 26;
    const int cone2 = 12 - std::abs(x - 188) * 12 / 22;
    h = std::max({h, cone1, cone2});
    far[x] = kHorizon * 256 - h * 256 - Fbm(x * 256, 77, 6, 2, 3) / 40;
    nearHills[x] = kHorizon * 256 - (2 * 256 + Fbm(x * 256, 4444, 40, 4, 21) * 256 / 420) -
                   (x > 250 ? (x - 250) * 256 / 7 : 0);
  }
  FillSkyline(c, far, kHorizon, {150, 84, 120}, {255, 170, 120}, 90);
  FillSkyline(c, nearHills, kHorizon, {92, 50, 92}, {200, 110, 110}, 80);
  // The lake mirrors the sky, rippling more towards the shore in front.
  const Canvas above = c;
  for (int y = kHorizon + 1; y < kHeight; ++y) {
    const int depth = (y - kHorizon) * 256 / (kHeight - kHorizon);  // 0 far, 256 near
    for (int x = 0; x < kWidth; ++x) {
      const int wave = Sin(x * 9 + y * y / 2 + Fbm(x * 256, y * 256 * 3, 24, 3, 5) / 3);
      const int offsetY = (wave * (1 + depth / 40)) / kOne14;
      const int mirrorY = Clamp(2 * kHorizon - y + offsetY, 0, kHorizon);
      Rgb col = above.Get(x + wave / 6000, mirrorY);
      col = Mix(col, {40, 40, 110}, 60 + depth / 3);
      // Wave crests catch the sky's light.
      const int crest = Clamp((wave - 9000) / 30, 0, 256);
      col = Mix(col, Mix({255, 180, 120}, {140, 110, 170}, depth), crest * 110 / 256);
      // The sun's glitter path widens towards the viewer.
      const int half = 6 + depth * 40 / 256;
      const int dx = std::abs(x - sunX);
      if (dx < half) {
        const int fade = 256 - dx * 256 / half;
        const int glitter = Clamp((wave - 4000) / 24, 0, 256);
        col = Add(col, Scale({255, 210, 130}, glitter * fade / 256 * (300 - depth) / 256));
      }
      c.Set(x, y, col);
    }
  }
  // Birds.
  static constexpr int kBirds[][2] = {{96, 44}, {104, 40}, {110, 47}, {88, 50}, {118, 38}};
  for (const auto& b : kBirds) {
    DrawLine(c, {b[0] * 256, b[1] * 256}, {(b[0] + 3) * 256, (b[1] + 2) * 256}, 160, 160,
             {40, 20, 50});
    DrawLine(c, {(b[0] + 3) * 256, (b[1] + 2) * 256}, {(b[0] + 6) * 256, b[1] * 256}, 160, 160,
             {40, 20, 50});
  }
  // A sailing boat far out, and its wobbly reflection.
  const int boatX = 118 * 256;
  const int boatY = 130 * 256;
  const std::array<Point, 4> hull = {Point{boatX - 9 * 256, boatY - 2 * 256},
                                     Point{boatX + 9 * 256, boatY - 2 * 256},
                                     Point{boatX + 6 * 256, boatY}, Point{boatX - 7 * 256, boatY}};
  FillPolygon(c, hull, {30, 18, 40});
  const std::array<Point, 3> mainSail = {Point{boatX, boatY - 24 * 256},
                                         Point{boatX, boatY - 3 * 256},
                                         Point{boatX + 8 * 256, boatY - 3 * 256}};
  FillPolygon(c, mainSail, {44, 26, 56});
  const std::array<Point, 3> jib = {Point{boatX - 256, boatY - 21 * 256},
                                    Point{boatX - 256, boatY - 3 * 256},
                                    Point{boatX - 8 * 256, boatY - 3 * 256}};
  FillPolygon(c, jib, {52, 30, 62});
  for (int y = 0; y < 14; ++y) {
    const int w = 8 - y / 2;
    const int wobble = Sin(y * 700) * 2 / kOne14;
    for (int x = -w; x <= w; ++x) {
      c.Blend((boatX >> 8) + x + wobble, (boatY >> 8) + 1 + y, {30, 20, 50}, 150 - y * 9);
    }
  }
  // Reeds along the near shore.
  Rng rng(42);
  for (int i = 0; i < 46; ++i) {
    const bool left = i < 26;
    const int x = left ? rng.Range(-4, 70) : rng.Range(262, 324);
    const int h = rng.Range(18, 52);
    const int lean = rng.Range(-6, 10);
    DrawReed(c, x, kHeight + 2, h, lean, {rng.Range(14, 26), rng.Range(10, 18), rng.Range(22, 34)});
  }
  return Quantize(c, 4);
}

namespace {

// Light added at a point between pixels (Q8), spread over the four pixels around it.
void Splat(Canvas& c, int xq8, int yq8, Rgb colour, int amount) {
  const int x = (xq8 - 128) >> 8;
  const int y = (yq8 - 128) >> 8;
  const int fx = (xq8 - 128) & 255;
  const int fy = (yq8 - 128) & 255;
  c.AddLight(x, y, colour, amount * (256 - fx) / 256 * (256 - fy) / 256);
  c.AddLight(x + 1, y, colour, amount * fx / 256 * (256 - fy) / 256);
  c.AddLight(x, y + 1, colour, amount * (256 - fx) / 256 * fy / 256);
  c.AddLight(x + 1, y + 1, colour, amount * fx / 256 * fy / 256);
}

struct Burst {
  int x;  // pixels
  int y;
  int speed;  // Q8 pixels per step at the start
  Rgb colour;
  Rgb tip;
  int particles;
  int steps;
  int drag;     // velocity kept per step, of 256
  int gravity;  // Q8 pixels per step per step
  int trail;    // how many of the last steps glow
  std::uint64_t seed;
};

// A shell bursting: every star flies out on its own path, slowed by the air and pulled down, and
// leaves a fading trail; the flash lights the sky around the centre.
void DrawBurst(Canvas& c, const Burst& b) {
  Rng rng(b.seed);
  AddGlow(c, {b.x * 256, b.y * 256}, b.speed * 5, b.colour, 60);
  for (int k = 0; k < b.particles; ++k) {
    const int angle = k * kFullTurn / b.particles + rng.Range(-12, 12);
    const int z = rng.Range(-256, 256);
    const int planar = b.speed *
                       static_cast<int>(ISqrt(static_cast<std::uint64_t>(65536 - z * z))) / 256 *
                       rng.Range(88, 100) / 100;
    int vx = Cos(angle) * planar / kOne14;
    int vy = Sin(angle) * planar / kOne14 * 5 / 6;  // round on the 4:3 monitor
    int px = b.x * 256;
    int py = b.y * 256;
    const int steps = b.steps + rng.Range(-3, 3);
    for (int t = 0; t < steps; ++t) {
      // Four sub-steps per step keep the trail continuous.
      for (int sub = 0; sub < 4; ++sub) {
        px += vx / 4;
        py += vy / 4;
        const int age = steps - t;  // 1 at the tip
        if (age <= b.trail) {
          const int glow = 256 - age * 256 / (b.trail + 1);
          Splat(c, px, py, Mix(b.colour, b.tip, glow * glow / 256 / 2), glow * glow / 256 / 2);
        }
      }
      vx = vx * b.drag / 256;
      vy = vy * b.drag / 256 + b.gravity;
    }
    Splat(c, px, py, b.tip, 256);
    Splat(c, px, py - 256, b.colour, 100);
    Splat(c, px - 256, py, b.colour, 100);
    Splat(c, px + 256, py, b.colour, 100);
    Splat(c, px, py + 256, b.colour, 100);
  }
}

}  // namespace

IndexedPicture MakeFireworks(const FontSet& /*fonts*/) {
  Canvas c;
  constexpr int kWater = 142;  // the far bank's waterline
  static constexpr ColourStop kNight[] = {
      {0, {2, 2, 12}}, {2400, {10, 10, 40}}, {3600, {34, 20, 56}}, {4096, {70, 36, 60}}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      c.Set(x, y, GradientAt(kNight, Clamp(y * 4096 / kWater, 0, 4096)));
  }
  StarField(c, 31, 70, 0, 90);
  // Drifting smoke, lit faintly by the bursts.
  for (int y = 0; y < kWater; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int n = Fbm(x * 256, y * 256 * 2, 50, 4, 616);
      c.AddLight(x, y, {90, 60, 110}, Clamp((n - 2300) / 10, 0, 256) / 3);
    }
  }
  const Burst bursts[] = {
      {92, 52, 900, {255, 60, 90}, {255, 230, 230}, 90, 30, 236, 4, 14, 1},
      {212, 40, 1100, {70, 160, 255}, {230, 250, 255}, 110, 32, 236, 4, 18, 2},
      {268, 88, 600, {120, 255, 110}, {240, 255, 220}, 60, 26, 234, 4, 10, 3},
      {150, 84, 760, {255, 190, 60}, {255, 250, 200}, 120, 44, 244, 6, 40, 4},  // gold willow
      {40, 96, 500, {220, 90, 255}, {255, 230, 255}, 50, 24, 232, 4, 9, 5},
      {182, 104, 380, {255, 110, 40}, {255, 240, 180}, 40, 22, 232, 3, 8, 6},
  };
  for (const Burst& b : bursts) DrawBurst(c, b);
  // A rocket still climbing.
  for (int i = 0; i < 60; ++i) {
    const int y = 136 - i;
    const int x = 246 + (i * i) / 400;
    c.AddLight(x, y, {255, 200, 120}, 200 - i * 3);
    if (i % 7 == 3) c.AddLight(x + 1, y + 1, {255, 160, 60}, 120);
  }
  c.AddLight(255, 76, {255, 255, 220}, 256);
  // The city on the far bank: blocks of houses with lit windows, towers and a domed hall.
  Rng rng(2024);
  std::array<int, kWidth> roof{};
  roof.fill(kWater);
  int x = 0;
  while (x < kWidth) {
    const int w = rng.Range(6, 16);
    const int h = rng.Range(8, 22) + (x > 120 && x < 200 ? 6 : 0);
    for (int i = x; i < std::min(kWidth, x + w); ++i) roof[i] = kWater - h;
    x += w;
  }
  // Church towers and the dome.
  static constexpr int kSpires[][2] = {{44, 46}, {104, 40}, {236, 44}, {292, 34}};
  for (const auto& s : kSpires) {
    for (int i = -2; i <= 2; ++i) roof[s[0] + i] = std::min(roof[s[0] + i], kWater - s[1] + 14);
    for (int i = -1; i <= 1; ++i)
      roof[s[0] + i] = std::min(roof[s[0] + i], kWater - s[1] + std::abs(i) * 6);
  }
  for (int i = -18; i <= 18; ++i) {
    const int dome = static_cast<int>(ISqrt(static_cast<std::uint64_t>(324 - i * i)));
    roof[166 + i] = std::min(roof[166 + i], kWater - 26 - dome * 2 / 3);
  }
  roof[166] = kWater - 48;
  roof[165] = kWater - 46;
  roof[167] = kWater - 46;
  for (int i = 0; i < kWidth; ++i) {
    for (int y = roof[i]; y < kWater; ++y) c.Set(i, y, {12, 10, 22});
    c.Blend(i, roof[i], {120, 70, 110}, 90);
  }
  for (int y = kWater - 40; y < kWater - 2; y += 3) {
    for (int i = 1; i < kWidth; i += 3) {
      if (y > roof[i] + 1 && rng.Range(0, 99) < 22) {
        c.Set(i, y, rng.Range(0, 3) == 0 ? Rgb{255, 240, 180} : Rgb{230, 170, 80});
      }
    }
  }
  // The bridge with its row of lamps.
  for (int i = 0; i < kWidth; ++i) {
    const int deck = kWater - 7;
    c.Set(i, deck, {30, 24, 40});
    c.Set(i, deck + 1, {18, 14, 28});
    if (i % 9 == 4) {
      c.Set(i, deck - 1, {255, 220, 150});
      c.AddLight(i, deck - 2, {255, 180, 90}, 120);
    }
    if (i % 56 == 20) {
      for (int y = deck; y < kWater; ++y) {
        c.Set(i, y, {20, 16, 30});
        c.Set(i + 1, y, {20, 16, 30});
      }
    }
  }
  // The Danube mirrors it all, broken up by the ripples.
  const Canvas above = c;
  for (int y = kWater; y < kHeight; ++y) {
    const int depth = (y - kWater) * 256 / (kHeight - kWater);
    for (int i = 0; i < kWidth; ++i) {
      const int wave = Sin(i * 13 + y * y + Fbm(i * 256, y * 256 * 4, 16, 3, 91) / 2);
      const int mirrorY =
          Clamp(2 * kWater - y - 1 + wave * (2 + depth / 64) / kOne14, 0, kWater - 1);
      const Rgb mirrored = above.Get(i + wave / 5000, mirrorY);
      c.Set(i, y, Add(Scale(mirrored, 150 - depth / 4), {4, 6, 16}));
    }
  }
  // The island in front: a low bank with trees at both ends, people watching in between.
  for (int i = 0; i < kWidth; ++i) {
    const int leftTrees = Clamp(110 - i, 0, 110) * 40 / 110;
    const int rightTrees = Clamp(i - 236, 0, 84) * 46 / 84;
    const int bumps = Fbm(i * 256, 1000, 14, 4, 444) / 110;
    const int trees = std::max(leftTrees, rightTrees);
    const int top = 190 - (trees > 0 ? trees + bumps - 12 : 0);
    const int bank = std::min(top, 190 + Sin(i * 30) * 2 / kOne14);
    for (int y = bank; y < kHeight; ++y) c.Set(i, y, {6, 6, 12});
    c.Blend(i, bank, {140, 70, 100}, 110);
  }
  for (int i = 0; i < 40; ++i) {
    const int px = 104 + i * 3 + rng.Range(-1, 1);
    const int tall = rng.Range(0, 9) == 0 ? 8 : 0;  // someone on a friend's shoulders
    const int head = 181 + rng.Range(-2, 2) - tall;
    FillDisc(c, {px * 256 + 128, head * 256}, 256 + 96, {8, 8, 14});
    const std::array<Point, 4> body = {
        Point{(px - 1) * 256, (head + 2) * 256}, Point{(px + 2) * 256, (head + 2) * 256},
        Point{(px + 3) * 256, kHeight * 256}, Point{(px - 2) * 256, kHeight * 256}};
    FillPolygon(c, body, {8, 8, 14});
  }
  return Quantize(c, 4);
}

}  // namespace picgen
