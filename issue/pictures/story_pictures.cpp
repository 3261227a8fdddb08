// Pictures that go with two articles: the neon shop front on a rainy night (AUTO2) and the
// sailing ship on the open sea (HAJOS).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "lettering.h"
#include "picture_set.h"
#include "scene_kit.h"

namespace picgen {
namespace {

void FillRect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, int alpha = 256) {
  for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) c.Blend(x, y, colour, alpha);
  }
}

// Neon tubes: the letters burn almost white in the middle of their colour, with a wide halo.
void DrawNeon(Canvas& c, const Mask& letters, Rgb colour, int haloQ8) {
  const std::vector<int> outside = DistanceOutside(letters);
  const std::vector<int> inside = DistanceInside(letters);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const int x = i % kWidth;
    const int y = i / kWidth;
    const int d = outside[i];
    if (d < haloQ8) {
      const int t = 256 - d * 256 / haloQ8;
      c.AddLight(x, y, colour, t * t / 256 * 3 / 4);
    }
    if (letters.v[i] > 0) {
      const int core = Clamp(inside[i] * 2, 0, 256);
      c.Blend(x, y, Mix(Add(colour, {40, 40, 40}), {255, 245, 250}, core), letters.v[i]);
    }
  }
}

}  // namespace

IndexedPicture MakeCyberShop(const FontSet& fonts) {
  Canvas c;
  constexpr int kStreet = 164;
  // A brick wall, dark and wet.
  for (int y = 0; y < kStreet; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int row = y / 7;
      const int shift = (row % 2) * 8;
      const bool mortar = y % 7 == 0 || (x + shift) % 16 == 0;
      const int n = Fbm(x * 256, y * 256, 12, 3, 123);
      const int brick = static_cast<int>(Hash((x + shift) / 16, row, 9) % 40);
      Rgb col = mortar ? Rgb{22, 20, 30} : Rgb{46 + brick / 2, 30 + brick / 4, 46 + brick / 3};
      col = Scale(col, 170 + n / 40);
      // Water running down the wall.
      if (Hash(x, 0, 77) % 11 == 0) col = Add(col, {6, 8, 14});
      c.Set(x, y, col);
    }
  }
  // The window: a lit shop inside, shelves with glowing goods.
  const int wx0 = 34;
  const int wx1 = 226;
  const int wy0 = 70;
  const int wy1 = 152;
  for (int y = wy0; y < wy1; ++y) {
    for (int x = wx0; x < wx1; ++x) {
      const int t = (y - wy0) * 256 / (wy1 - wy0);
      c.Set(x, y, Mix({30, 140, 170}, {10, 40, 70}, t));
    }
  }
  Rng rng(0xC1B);
  for (int shelf = 0; shelf < 3; ++shelf) {
    const int sy = wy0 + 24 + shelf * 24;
    FillRect(c, wx0 + 4, sy, wx1 - 4, sy + 3, {14, 30, 44});
    for (int x = wx0 + 8; x < wx1 - 14;) {
      const int w = rng.Range(6, 14);
      const int h = rng.Range(6, 16);
      const Rgb box = rng.Range(0, 2) == 0 ? Rgb{20, 50, 70} : Rgb{40, 30, 70};
      FillRect(c, x, sy - h, x + w, sy, box);
      const Rgb led = rng.Range(0, 1) == 0 ? Rgb{255, 60, 180} : Rgb{80, 255, 200};
      c.Set(x + 2, sy - h + 2, led);
      c.AddLight(x + 2, sy - h + 1, led, 90);
      if (rng.Range(0, 2) == 0)
        FillRect(c, x + 1, sy - h + 4, x + w - 1, sy - h + 6, Scale(led, 120));
      x += w + rng.Range(2, 6);
    }
  }
  // A robot head on display in the middle.
  FillEllipse(c, {130 * 256, 118 * 256}, 16 * 256, 14 * 256, {150, 160, 175});
  FillEllipse(c, {130 * 256, 122 * 256}, 12 * 256, 6 * 256, {30, 30, 40});
  FillDisc(c, {125 * 256, 122 * 256}, 2 * 256, {255, 40, 60});
  FillDisc(c, {135 * 256, 122 * 256}, 2 * 256, {255, 40, 60});
  AddGlow(c, {130 * 256, 122 * 256}, 8 * 256, {255, 40, 60}, 90);
  FillRect(c, 118, 131, 142, 150, {90, 96, 110});
  // Glass: a slanting sheen and the window frame.
  for (int y = wy0; y < wy1; ++y) {
    for (int x = wx0; x < wx1; ++x) {
      const int band = (x + y * 2 / 3) % 90;
      if (band < 14) c.AddLight(x, y, {180, 230, 255}, 26 - band);
    }
  }
  FillRect(c, wx0 - 4, wy0 - 4, wx1 + 4, wy0, {30, 30, 40});
  FillRect(c, wx0 - 4, wy1, wx1 + 4, wy1 + 8, {30, 30, 40});
  FillRect(c, wx0 - 4, wy0, wx0, wy1, {30, 30, 40});
  FillRect(c, wx1, wy0, wx1 + 4, wy1, {30, 30, 40});
  FillRect(c, (wx0 + wx1) / 2 - 1, wy0, (wx0 + wx1) / 2 + 1, wy1, {30, 30, 40});
  // The door, with light behind its glass.
  FillRect(c, 242, 64, 292, kStreet, {24, 22, 34});
  FillRect(c, 248, 72, 286, 150, {60, 120, 140});
  FillRect(c, 266, 72, 268, 150, {24, 22, 34});
  FillRect(c, 280, 110, 284, 114, {200, 200, 210});
  AddGlow(c, {(wx0 + wx1) * 128, (wy0 + wy1) * 128}, 70 * 256, {40, 160, 200}, 50);
  // The sign board with the neon lettering.
  FillRect(c, 26, 10, 234, 56, {14, 10, 20});
  FillRect(c, 26, 10, 234, 12, {50, 40, 60});
  FillRect(c, 26, 54, 234, 56, {8, 6, 10});
  const TextBitmap name(fonts[2], "KIBERBOLT");
  const int sx = 2 * 256 + 200;
  const int sy = 3 * 256;
  const Mask nameMask = TextMask(name, CentredOrigin(name, 130, 18, sx, sy), sx, sy, true);
  AddGlow(c, {130 * 256, 34 * 256}, 70 * 256, {255, 40, 170}, 70);
  DrawNeon(c, nameMask, {255, 50, 180}, 7 * 256);
  // A hanging sign by the door: "NYITVA" and "0-24" in cyan.
  FillRect(c, 296, 40, 318, 130, {12, 10, 20});
  Mask openMask;
  for (int k = 0; k < 6; ++k) {
    const TextBitmap letter(fonts[2], std::string(1, "NYITVA"[k]));
    const Mask m = TextMask(letter, CentredOrigin(letter, 307, 44 + k * 14, 256 + 64, 256 - 40),
                            256 + 64, 256 - 40, true);
    for (int i = 0; i < kWidth * kHeight; ++i) openMask.v[i] = std::max(openMask.v[i], m.v[i]);
  }
  DrawNeon(c, openMask, {60, 230, 255}, 6 * 256);
  const TextBitmap hours(fonts[2], "0-24");
  DrawNeon(c, TextMask(hours, CentredOrigin(hours, 264, 156 - 100, 256, 256), 256, 256, true),
           {255, 200, 60}, 5 * 256);
  // The street: wet asphalt mirroring the lights, with a kerb.
  const Canvas above = c;
  for (int y = kStreet; y < kHeight; ++y) {
    const int depth = (y - kStreet) * 256 / (kHeight - kStreet);
    for (int x = 0; x < kWidth; ++x) {
      // Reflections on wet ground smear downwards: the ripple changes fast across, slowly down,
      // and each point averages a few mirrored rows.
      const int ripple = Fbm(x * 256 * 4, y * 256 / 3, 16, 3, 66) - 2048;
      const int mirrorY = 2 * kStreet - y + ripple / 260;
      Rgb mirrored{0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        mirrored =
            Add(mirrored, above.Get(x + ripple / 700, Clamp(mirrorY - k * 2, 0, kStreet - 1)));
      }
      mirrored = Scale(mirrored, 84);
      // Drier patches between the puddles mirror less.
      const int puddle = Fbm(x * 256, y * 256 * 4, 50, 3, 67);
      const int wet = Clamp(190 + (puddle - 2048) / 6, 130, 256);
      Rgb col = Mix({14, 12, 20}, mirrored, wet * (256 - depth / 3) / 256);
      if (y < kStreet + 3) col = Scale({60, 56, 70}, 150);
      c.Set(x, y, col);
    }
  }
  // Someone under an umbrella looking at the window.
  const int px = 168;
  FillPolygon(
      c,
      std::array<Point, 5>{Point{(px - 6) * 256, 140 * 256}, Point{(px + 6) * 256, 140 * 256},
                           Point{(px + 7) * 256, 190 * 256}, Point{(px - 7) * 256, 190 * 256},
                           Point{(px - 7) * 256, 160 * 256}},
      {10, 8, 14});
  FillEllipse(c, {px * 256, 136 * 256}, 4 * 256, 5 * 256, {10, 8, 14});
  DrawLine(c, {(px + 4) * 256, 150 * 256}, {(px + 2) * 256, 116 * 256}, 200, 200, {20, 18, 24});
  std::array<Point, 9> umbrella{};
  for (int k = 0; k < 9; ++k) {
    const int a = kFullTurn / 2 - k * kFullTurn / 16;  // from left over the top to the right
    umbrella[k] = {(px + 2) * 256 + Cos(a) * 24 * 256 / kOne14,
                   120 * 256 - Sin(a) * 10 * 256 / kOne14};
  }
  FillPolygon(c, umbrella, {16, 12, 26});
  for (int k = 0; k < 8; ++k) {
    DrawLine(c, umbrella[k], umbrella[k + 1], 200, 200,
             Mix({255, 50, 180}, {60, 230, 255}, k * 32));
  }
  // Rain: slanting streaks, brighter where they cross the light.
  Rng rain(0x4A1);
  for (int i = 0; i < 900; ++i) {
    const int x = rain.Range(-20, kWidth + 10);
    const int y = rain.Range(-10, kHeight - 1);
    const int len = rain.Range(5, 12);
    const int amount = rain.Range(30, 80);
    for (int k = 0; k < len; ++k) {
      const int yy = y + k;
      const int xx = x + k / 4;
      const Rgb under = c.Get(xx, yy);
      const int lum = (under.r + under.g + under.b) / 3;
      c.AddLight(xx, yy, {170, 190, 230}, amount * (100 + lum) / 256);
    }
  }
  // Splashes on the street.
  for (int i = 0; i < 120; ++i) {
    const int x = rain.Range(0, kWidth - 1);
    const int y = rain.Range(kStreet + 4, kHeight - 1);
    c.AddLight(x, y, {180, 200, 240}, 90);
    c.AddLight(x - 1, y - 1, {180, 200, 240}, 40);
    c.AddLight(x + 1, y - 1, {180, 200, 240}, 40);
  }
  return Quantize(c, 4);
}

namespace {

// A point on the quadratic curve from a through control b to c, t in 0..256.
Point Bezier(Point a, Point b, Point c, int t) {
  const std::int64_t u = 256 - t;
  const std::int64_t v = t;
  return {static_cast<int>((a.x * u * u + 2 * b.x * u * v + c.x * v * v) >> 16),
          static_cast<int>((a.y * u * u + 2 * b.y * u * v + c.y * v * v) >> 16)};
}

// The sea's surface: octaves of waves travelling at different angles. For a point at world
// distance z (Q4) and sideways position wx (Q4) gives the height and its slope away from the
// viewer; octaves finer than a screen row at that distance fade out so that they do not flicker.
struct SeaSample {
  int height;  // about -16384..16384
  int slope;   // about -16384..16384, positive when the surface rises away from the viewer
};

SeaSample Sea(int wx, int z, int zPerRow) {
  static constexpr int kWaves[][3] = {// wavelength (Q4 z units), sideways factor (of 256), phase
                                      {40, 60, 0},      {72, -90, 900},  {128, 40, 1700},
                                      {230, -30, 2500}, {400, 20, 3100}, {700, -12, 600},
                                      {1100, 8, 2200}};
  SeaSample s{0, 0};
  int weight = 0;
  for (const auto& w : kWaves) {
    const int fade = Clamp(256 - zPerRow * 512 / w[0], 0, 256);
    if (fade == 0) continue;
    const int phase = static_cast<int>((static_cast<std::int64_t>(z) +
                                        static_cast<std::int64_t>(wx) * w[1] / 256) *
                                       kFullTurn / w[0]) +
                      w[2];
    // Longer waves stand higher; a sharpened sine gives pointed crests and wide troughs.
    const int amp = 128 + w[0] / 6;
    const int sine = Sin(phase);
    const int crest = sine > 0 ? sine * sine / kOne14 * 2 - sine : sine;
    s.height += crest * fade / 256 * amp / 256;
    s.slope += Cos(phase) * fade / 256 * 160 / 256;
    weight += 256;
  }
  if (weight > 0) {
    s.height = s.height * 2 / 5;
    s.slope = s.slope * 2 / 5;
  }
  return s;
}

// A square sail hanging from its yard: the top edge straight, the sides and the foot bellied out
// towards the front of the ship (to the left). Lit from the right, darker in its belly.
void DrawSquareSail(Canvas& c, int x0, int x1, int top, int bottom, int belly) {
  std::vector<Point> outline;
  const Point tl{x0 * 256, top * 256};
  const Point tr{x1 * 256, top * 256};
  const Point br{(x1 - belly / 3) * 256, bottom * 256};
  const Point bl{(x0 - belly / 3) * 256, bottom * 256};
  outline.push_back(tl);
  outline.push_back(tr);
  for (int t = 16; t <= 256; t += 16) {
    outline.push_back(Bezier(tr, {(x1 - belly) * 256, (top + bottom) * 128}, br, t));
  }
  for (int t = 16; t <= 256; t += 16) {
    outline.push_back(Bezier(br, {(x0 + x1) * 128 - belly * 128, (bottom + 3) * 256}, bl, t));
  }
  for (int t = 16; t < 256; t += 16) {
    outline.push_back(Bezier(bl, {(x0 - belly) * 256, (top + bottom) * 128}, tl, t));
  }
  const int width = std::max(1, x1 - x0);
  FillPolygon(c, outline, [&](int x, int y) {
    const int across = Clamp((x - x0 + belly / 2) * 256 / width, 0, 256);
    const int down = Clamp((y - top) * 256 / std::max(1, bottom - top), 0, 256);
    const int shade = 150 + across * 100 / 256 - Sin(down * 2) / 300;
    Rgb cloth = Scale({236, 222, 190}, shade);
    // Seams of the cloth panels.
    if ((x - x0) % 7 == 0) cloth = Scale(cloth, 225);
    return cloth;
  });
  // The yard.
  DrawLine(c, {(x0 - 3) * 256, top * 256}, {(x1 + 3) * 256, top * 256}, 400, 400, {70, 46, 30});
}

}  // namespace

IndexedPicture MakeSailingShip(const FontSet& /*fonts*/) {
  Canvas c;
  constexpr int kHorizon = 96;
  const int sunX = 250;
  const int sunY = 40;
  // Late afternoon sky with towering clouds lit from the sun's side.
  static constexpr ColourStop kSky[] = {{0, {40, 90, 160}},
                                        {2200, {110, 160, 210}},
                                        {3600, {230, 210, 180}},
                                        {4096, {250, 220, 170}}};
  for (int y = 0; y <= kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, GradientAt(kSky, y * 4096 / kHorizon));
  }
  AddGlow(c, {sunX * 256, sunY * 256}, 36 * 256, {255, 230, 170}, 140);
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int n = Fbm(x * 256, y * 256 * 3 / 2, 70, 6, 4040);
      const int lowBias = y * 900 / kHorizon;  // clouds thicken towards the horizon
      const int density = Clamp((n + lowBias / 3 - 2350) * 256 / 600, 0, 256);
      if (density == 0) continue;
      const int above = Fbm(x * 256 + 1200, (y - 3) * 256 * 3 / 2, 70, 6, 4040);
      const int lit = Clamp(128 + (n - above) / 3 + (x - 160) / 3, 0, 256);
      const Rgb cloud = Mix({120, 120, 150}, {255, 246, 230}, lit);
      c.Blend(x, y, cloud, density * 220 / 256);
    }
  }
  FillDisc(c, {sunX * 256, sunY * 256}, 9 * 256, {255, 250, 230}, 200);
  // The sea: waves receding to the horizon, the sky mirrored in the slopes that face away from us.
  for (int y = kHorizon; y < kHeight; ++y) {
    const int dy = y - kHorizon + 1;
    const int z = 16 * 4000 / dy;
    const int zPerRow = z - 16 * 4000 / (dy + 1);
    const int near = Clamp(dy * 256 / (kHeight - kHorizon), 0, 256);
    for (int x = 0; x < kWidth; ++x) {
      const int wx = (x - 160) * z / 160;
      const int jitter = (Fbm(x * 256, y * 256 * 2, 12, 2, 515) - 2048) * near / 768;
      const SeaSample w = Sea(wx + jitter / 4, z + jitter / 8, zPerRow);
      const Rgb deep = Mix({70, 110, 140}, {16, 60, 90}, near);
      const Rgb skyTint = Mix({210, 210, 215}, {120, 170, 200}, near);
      Rgb col = Mix(deep, skyTint, Clamp(128 - w.slope / 96, 0, 256));
      // Crests break into foam near by.
      const int foam = Clamp((w.height - 4000 + jitter * 2) / 12, 0, 256) * near / 256;
      col = Mix(col, {235, 242, 240}, foam * 3 / 4);
      // Glitter under the sun on the slopes that tilt towards it.
      const int dx = std::abs(x - sunX);
      const int path = 24 + near / 6;
      if (dx < path && w.slope < -4000) {
        col = Add(col, Scale({255, 240, 200}, (-w.slope - 4000) / 48 * (path - dx) / path));
      }
      c.Set(x, y, col);
    }
  }
  const Canvas sea = c;
  // Gulls.
  static constexpr int kGulls[][2] = {{60, 30}, {78, 22}, {96, 34}, {200, 16}};
  for (const auto& g : kGulls) {
    DrawLine(c, {g[0] * 256, g[1] * 256}, {(g[0] + 4) * 256, (g[1] + 2) * 256}, 200, 150,
             {60, 60, 70});
    DrawLine(c, {(g[0] + 4) * 256, (g[1] + 2) * 256}, {(g[0] + 8) * 256, g[1] * 256}, 150, 200,
             {60, 60, 70});
  }
  // The ship, sailing to the left: hull, masts, sails and rigging.
  const int waterline = 160;
  std::vector<Point> hull;
  for (int t = 0; t <= 256; t += 16)
    hull.push_back(
        Bezier({78 * 256, 122 * 256}, {150 * 256, 138 * 256}, {226 * 256, 112 * 256}, t));
  hull.push_back({230 * 256, 124 * 256});
  for (int t = 0; t <= 256; t += 16) {
    hull.push_back(Bezier({224 * 256, 150 * 256}, {160 * 256, (waterline + 10) * 256},
                          {100 * 256, 146 * 256}, t));
  }
  FillPolygon(c, hull, [&](int x, int y) {
    Rgb wood = {110, 66, 36};
    if (y % 5 == 0) wood = {70, 42, 24};          // planks
    if (y > 141 && y < 145) wood = {30, 20, 14};  // wale
    return Scale(wood, 170 + (x - 80) / 3);
  });
  // Gun ports and the stern windows.
  for (int k = 0; k < 7; ++k) {
    const int gx = 112 + k * 14;
    FillPolygon(c,
                std::array<Point, 4>{Point{gx * 256, 133 * 256}, Point{(gx + 5) * 256, 133 * 256},
                                     Point{(gx + 5) * 256, 137 * 256}, Point{gx * 256, 137 * 256}},
                {20, 14, 10});
  }
  for (int k = 0; k < 3; ++k) {
    FillPolygon(c,
                std::array<Point, 4>{
                    Point{(210 + k * 5) * 256, 117 * 256}, Point{(213 + k * 5) * 256, 117 * 256},
                    Point{(213 + k * 5) * 256, 121 * 256}, Point{(210 + k * 5) * 256, 121 * 256}},
                {255, 210, 120});
  }
  // Bowsprit and masts.
  DrawLine(c, {86 * 256, 124 * 256}, {44 * 256, 104 * 256}, 500, 250, {70, 46, 30});
  static constexpr int kMasts[][3] = {{112, 28, 600}, {150, 14, 700}, {192, 34, 560}};
  for (const auto& m : kMasts)
    DrawLine(c, {m[0] * 256, 132 * 256}, {m[0] * 256, m[1] * 256}, m[2], m[2] / 2, {80, 52, 32});
  // Rigging lines from the mast tops.
  const Rgb rope = {50, 40, 34};
  DrawLine(c, {44 * 256, 104 * 256}, {112 * 256, 28 * 256}, 100, 100, rope);
  DrawLine(c, {112 * 256, 28 * 256}, {150 * 256, 14 * 256}, 100, 100, rope);
  DrawLine(c, {150 * 256, 14 * 256}, {192 * 256, 34 * 256}, 100, 100, rope);
  DrawLine(c, {192 * 256, 34 * 256}, {228 * 256, 114 * 256}, 100, 100, rope);
  for (const auto& m : kMasts) {
    for (int k = -2; k <= 2; ++k) {
      DrawLine(c, {m[0] * 256, (m[1] + 6) * 256}, {(m[0] + k * 7) * 256, 124 * 256}, 80, 80, rope);
    }
  }
  // Square sails, two or three to a mast, smaller towards the top.
  static constexpr int kSails[][5] = {
      {96, 128, 40, 62, 8},  {99, 125, 64, 84, 10},  {94, 130, 86, 112, 12},
      {135, 165, 22, 46, 9}, {132, 168, 48, 74, 11}, {128, 172, 76, 108, 14},
      {180, 204, 42, 62, 7}, {177, 207, 64, 88, 9},  {174, 210, 90, 112, 10}};
  for (const auto& s : kSails) DrawSquareSail(c, s[0], s[1], s[2], s[3], s[4]);
  // Jib sails between the bowsprit and the foremast.
  const std::array<Point, 3> jib1 = {Point{110 * 256, 36 * 256}, Point{52 * 256, 106 * 256},
                                     Point{104 * 256, 112 * 256}};
  FillPolygon(c, jib1, [](int x, int) { return Scale({236, 222, 190}, 160 + (x - 52) * 2); });
  const std::array<Point, 3> jib2 = {Point{110 * 256, 50 * 256}, Point{70 * 256, 112 * 256},
                                     Point{102 * 256, 116 * 256}};
  FillPolygon(c, jib2, [](int x, int) { return Scale({236, 222, 190}, 140 + (x - 70) * 2); });
  // Pennants at the mast tops.
  for (const auto& m : kMasts) {
    const std::array<Point, 3> flag = {Point{m[0] * 256, (m[1] - 1) * 256},
                                       Point{m[0] * 256, (m[1] + 3) * 256},
                                       Point{(m[0] + 12) * 256, (m[1] + 2) * 256}};
    FillPolygon(c, flag, {200, 30, 40});
  }
  // Waves wash over the lower hull.
  for (int x = 90; x < 232; ++x) {
    const int line = 150 + Sin(x * 60) * 2 / kOne14 + (x - 90) / 40;
    for (int y = line; y < 175; ++y) c.Set(x, y, sea.Get(x, y));
  }
  // Foam where the bow cuts the waves, and the wake behind.
  Rng spray(88);
  for (int i = 0; i < 260; ++i) {
    const int x = spray.Range(70, 240);
    const int base = x < 110 ? 148 + (110 - x) / 6 : 152 + (x - 110) / 12;
    const int y = base + spray.Range(-3, 6);
    const int radius = spray.Range(128, 400);
    const int alpha = spray.Range(80, 200);
    FillDisc(c, {x * 256, y * 256}, radius, {240, 248, 250}, alpha);
  }
  return Quantize(c, 4);
}

}  // namespace picgen
