// The picture of the cyber shop report (AUTO2).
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

}  // namespace picgen
