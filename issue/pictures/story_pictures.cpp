// The picture of the cyber shop report (AUTO2): the door in the underpass between the cobbler's
// and the lángos stand under its half-dead green neon sign, and inside, under a spotlight, the
// wonder Sanyi bácsi has just pulled the tarp off: a chrome-plated little car.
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

constexpr int kFloor = 168;   // where the underpass wall meets its floor
constexpr int kCeiling = 22;  // the ceiling's lower edge
constexpr int kDoorX0 = 96;   // the shop's opening
constexpr int kDoorX1 = 236;
constexpr int kDoorTop = 72;

void FillRect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, int alpha = 256) {
  for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) c.Blend(x, y, colour, alpha);
  }
}

// A point on the quadratic curve from a through control b to c, t in 0..256.
Point Bezier(Point a, Point b, Point c, int t) {
  const std::int64_t u = 256 - t;
  const std::int64_t v = t;
  return {static_cast<int>((a.x * u * u + 2 * b.x * u * v + c.x * v * v) >> 16),
          static_cast<int>((a.y * u * u + 2 * b.y * u * v + c.y * v * v) >> 16)};
}

Point P(int x, int y) { return {x * 256, y * 256}; }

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
      c.Blend(x, y, Mix(Add(colour, {40, 40, 40}), {240, 255, 240}, core), letters.v[i]);
    }
  }
}

// Dead tubes: grey glass that catches a little of its neighbours' light.
void DrawDeadTubes(Canvas& c, const Mask& letters) {
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if (letters.v[i] > 0) c.Blend(i % kWidth, i / kWidth, {48, 66, 56}, letters.v[i] * 3 / 4);
  }
}

// One line of the sign: the full text and which of its letters still light ('#') or not ('.');
// spaces stay spaces.
void SignLine(Canvas& c, const GlyphFont& font, std::string_view utf8, std::string_view lit, int cx,
              int top, int sxQ8, int syQ8) {
  const std::string text = ToCodePage(utf8);
  std::string on = text;
  std::string off = text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool burning = i < lit.size() && lit[i] == '#';
    (burning ? off : on)[i] = ' ';
  }
  const TextBitmap full(font, text);
  const Point origin = CentredOrigin(full, cx, top, sxQ8, syQ8);
  DrawDeadTubes(c, TextMask(TextBitmap(font, off), origin, sxQ8, syQ8, true));
  DrawNeon(c, TextMask(TextBitmap(font, on), origin, sxQ8, syQ8, true), {60, 255, 110}, 6 * 256);
}

void PaintUnderpassWall(Canvas& c) {
  // Small glazed tiles, once cream, now the colour of old tea, with dark grout.
  for (int y = kCeiling; y < kFloor; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool grout = y % 6 == 0 || x % 6 == 0;
      const int n = Fbm(x * 256, y * 256, 20, 3, 2468);
      const int tile = static_cast<int>(Hash(x / 6, y / 6, 31) % 24);
      Rgb col = grout ? Rgb{78, 74, 58} : Rgb{120 + tile, 112 + tile, 80 + tile / 2};
      // Grime gathers towards the floor.
      col = Scale(col, 150 + n / 40 - (y - kCeiling) * 40 / (kFloor - kCeiling));
      c.Set(x, y, col);
    }
  }
  // The ceiling with its fluorescent tubes; the one on the right has given up.
  FillRect(c, 0, 0, kWidth, kCeiling, {34, 34, 36});
  for (int y = 0; y < kCeiling; ++y) {
    const int shade = 200 - y * 4;
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, Scale(c.Get(x, y), shade));
  }
  static constexpr int kTubes[][2] = {{20, 1}, {130, 1}, {250, 0}};
  for (const auto& tube : kTubes) {
    const bool lit = tube[1] != 0;
    FillRect(c, tube[0], 12, tube[0] + 60, 16, lit ? Rgb{236, 250, 240} : Rgb{80, 84, 82});
    if (lit) AddGlow(c, P(tube[0] + 30, 16), 70 * 256, {170, 200, 180}, 80);
  }
  // The dirty strip where the wall meets the floor.
  FillRect(c, 0, kFloor - 4, kWidth, kFloor, {30, 28, 24});
}

// The neighbours: the cobbler's window on the left, the lángos stand's hatch on the right.
void PaintNeighbours(Canvas& c, const FontSet& fonts) {
  FillRect(c, 6, 74, 78, 150, {24, 22, 20});
  FillRect(c, 10, 78, 74, 146, {58, 50, 40});
  // Boots and a shoe on the shelf, a last and the shutter half down.
  for (int k = 0; k < 3; ++k) {
    const int bx = 16 + k * 18;
    FillRect(c, bx, 118, bx + 6, 136, {34, 22, 16});
    FillRect(c, bx, 132, bx + 12, 138, {34, 22, 16});
  }
  FillRect(c, 8, 138, 76, 141, {90, 80, 64});
  for (int y = 78; y < 104; y += 3) FillRect(c, 10, y, 74, y + 2, {82, 80, 76});
  DrawCaptionPlate(c, fonts[1], ToCodePage("CIPÉSZ"), 42, 66, {220, 210, 180}, {40, 30, 24}, 230);
  FillRect(c, 254, 88, 316, 150, {26, 20, 14});
  FillRect(c, 258, 92, 312, 132, {196, 140, 70});
  AddGlow(c, P(285, 112), 50 * 256, {255, 170, 80}, 70);
  FillRect(c, 252, 132, 318, 138, {120, 80, 50});                  // the counter
  FillEllipse(c, P(272, 128), 8 * 256, 3 * 256, {214, 170, 100});  // a lángos waiting
  DrawCaptionPlate(c, fonts[1], ToCodePage("LÁNGOS"), 285, 66, {255, 220, 150}, {70, 30, 20}, 230);
}

// Inside the shop: deeper than the underpass and darker, shelves along the back, a spotlight.
void PaintShopInside(Canvas& c) {
  for (int y = kDoorTop; y < kFloor; ++y) {
    for (int x = kDoorX0; x < kDoorX1; ++x) {
      const int t = (y - kDoorTop) * 256 / (kFloor - kDoorTop);
      c.Set(x, y, Mix({16, 20, 30}, {28, 26, 40}, t));
    }
  }
  // The back wall's shelves with boxes and blinking parts, and the shop's own floor.
  Rng rng(0xC1C);
  for (int shelf = 0; shelf < 3; ++shelf) {
    const int sy = kDoorTop + 18 + shelf * 16;
    FillRect(c, kDoorX0 + 2, sy, kDoorX1 - 2, sy + 2, {40, 44, 56});
    for (int x = kDoorX0 + 4; x < kDoorX1 - 10;) {
      const int w = rng.Range(5, 11);
      const int h = rng.Range(5, 12);
      const int kind = rng.Range(0, 2);
      const int ledKind = rng.Range(0, 2);
      const int gap = rng.Range(2, 5);
      const Rgb box = kind == 0 ? Rgb{34, 46, 60} : (kind == 1 ? Rgb{50, 40, 64} : Rgb{60, 56, 50});
      FillRect(c, x, sy - h, x + w, sy, box);
      const Rgb led = ledKind == 0 ? Rgb{255, 60, 170} : Rgb{80, 255, 210};
      if (ledKind < 2) {
        c.Set(x + 2, sy - h + 2, led);
        c.AddLight(x + 2, sy - h + 1, led, 90);
      }
      x += w + gap;
    }
  }
  for (int y = 134; y < kFloor; ++y) {
    for (int x = kDoorX0; x < kDoorX1; ++x) {
      const bool seam = (x + (y - 134) * (x - 166) / 40) % 14 == 0;
      c.Set(x, y, seam ? Rgb{20, 20, 26} : Rgb{44, 42, 50});
    }
  }
  // The spotlight from above, on the car.
  for (int y = kDoorTop; y < kFloor; ++y) {
    const int half = 10 + (y - kDoorTop) * 34 / (kFloor - kDoorTop);
    for (int x = 158 - half; x < 158 + half; ++x) {
      const int edge = Clamp((half - std::abs(x - 158)) * 32, 0, 256);
      c.AddLight(x, y, {255, 240, 200}, edge * 50 / 256);
    }
  }
}

// The little two-stroke car, chrome all over: a horizon line runs along its flanks, the sky of
// the spotlight above it, the dark floor below.
void PaintChromeCar(Canvas& c) {
  const int left = 110;
  const int right = 206;
  const int sill = 156;
  const int belt = 140;
  const int roof = 116;
  // Neon under the sills, pink on the floor.
  FillEllipse(c, P(158, 162), 50 * 256, 5 * 256, {200, 40, 160}, 60);
  AddGlow(c, P(158, 160), 40 * 256, {255, 40, 180}, 60);
  std::vector<Point> body = {P(left + 4, sill),       P(left, sill - 6),
                             P(left + 2, belt - 2),   P(left + 14, belt - 6),
                             P(right - 16, belt - 7), P(right - 4, belt - 3),
                             P(right, sill - 8),      P(right - 3, sill)};
  auto chrome = [&](int x, int y) {
    const int t = Clamp((y - roof) * 256 / (sill - roof), 0, 256);
    Rgb col = t < 150 ? Mix({250, 250, 255}, {150, 170, 200}, t * 256 / 150)
                      : Mix({40, 36, 50}, {130, 120, 150}, (t - 150) * 256 / 106);
    // A brighter stripe where the spotlight is mirrored, and the shop's pink neon low down.
    if (std::abs(x - 150) < 6) col = Add(col, {40, 40, 40});
    if (t > 220) col = Add(col, {60, 10, 50});
    return col;
  };
  FillPolygon(c, body, chrome);
  // The cabin: a glasshouse with thin chrome pillars.
  std::vector<Point> cabin = {P(left + 20, belt - 6), P(left + 32, roof), P(right - 34, roof),
                              P(right - 18, belt - 7)};
  FillPolygon(c, cabin, chrome);
  std::vector<Point> glass = {P(left + 24, belt - 7), P(left + 34, roof + 3),
                              P(right - 36, roof + 3), P(right - 22, belt - 8)};
  FillPolygon(c, glass, [](int x, int y) {
    return Mix({40, 70, 100}, {120, 200, 230}, Clamp((x - y) * 4 + 200, 0, 256));
  });
  DrawLine(c, P(158, roof + 2), P(158, belt - 7), 260, 260, {220, 225, 235});
  // Wheels with chrome hubcaps, a round headlight burning cyan like an eye, a bumper.
  for (int wx : {left + 18, right - 20}) {
    FillDisc(c, P(wx, sill), 9 * 256, {14, 14, 18});
    FillDisc(c, P(wx, sill), 4 * 256, {200, 205, 215});
    FillDisc(c, P(wx - 1, sill - 1), 128, {255, 255, 255});
  }
  FillDisc(c, P(left + 5, belt + 4), 3 * 256, {170, 255, 255});
  AddGlow(c, P(left + 5, belt + 4), 14 * 256, {60, 230, 255}, 140);
  DrawLine(c, P(left - 2, sill - 4), P(left + 10, sill - 4), 300, 300, {230, 230, 240});
  // A robot arm folded on the roof, because Sanyi bácsi could not help himself.
  DrawLine(c, P(150, roof), P(140, roof - 10), 300, 260, {160, 166, 180});
  DrawLine(c, P(140, roof - 10), P(152, roof - 16), 260, 220, {160, 166, 180});
  FillDisc(c, P(140, roof - 10), 256 + 64, {90, 96, 110});
  FillDisc(c, P(153, roof - 16), 256, {255, 60, 60});
}

// The tarp, just pulled off: it slides from the car's tail to the floor, its corner still in
// Sanyi bácsi's raised hand. Beside him his hydraulic hand and the blue monocle.
void PaintTarpAndSanyi(Canvas& c) {
  const Point hand = P(214, 92);
  std::vector<Point> tarp;
  for (int t = 0; t <= 256; t += 16) tarp.push_back(Bezier(hand, P(206, 120), P(196, 164), t));
  for (int t = 0; t <= 256; t += 32)
    tarp.push_back(Bezier(P(196, 164), P(210, 168), P(232, 166), t));
  for (int t = 0; t <= 256; t += 16) tarp.push_back(Bezier(P(232, 166), P(224, 128), hand, t));
  FillPolygon(c, tarp, [](int x, int y) {
    const int fold = Sin(x * 200 - y * 60) / 200;
    return Scale({150, 156, 120}, Clamp(150 + fold + (x - 200) * 3, 70, 256));
  });
  // Sanyi bácsi: white coat, bald head with a shine, monocle, one arm up with the tarp.
  const int sx = 222;
  std::vector<Point> coat = {P(sx - 9, 110), P(sx + 9, 110), P(sx + 13, 160), P(sx - 13, 160)};
  FillPolygon(c, coat, [](int x, int) { return Scale({224, 224, 214}, 170 + (x - 212) * 3); });
  DrawLine(c, P(sx, 112), P(sx, 158), 120, 120, {150, 150, 150});  // the coat's edge
  FillRect(c, sx - 7, 160, sx - 2, 166, {30, 28, 34});
  FillRect(c, sx + 2, 160, sx + 7, 166, {30, 28, 34});
  DrawLine(c, P(sx - 7, 114), hand, 560, 420, {214, 214, 204});
  FillDisc(c, hand, 2 * 256, {220, 180, 150});
  // The hydraulic hand hangs at his other side, piston and all.
  DrawLine(c, P(sx + 9, 114), P(sx + 14, 138), 520, 440, {150, 156, 170});
  DrawLine(c, P(sx + 11, 124), P(sx + 13, 134), 200, 200, {220, 226, 236});
  FillDisc(c, P(sx + 14, 141), 3 * 256, {120, 126, 140});
  FillEllipse(c, P(sx, 102), 6 * 256, 8 * 256, {206, 160, 128});
  FillDisc(c, P(sx - 2, 98), 2 * 256, {250, 220, 196}, 200);  // the shine on his head
  FillDisc(c, P(sx - 3, 103), 256 + 64, {140, 210, 255});
  AddGlow(c, P(sx - 3, 103), 5 * 256, {60, 140, 255}, 90);
}

// The wet underpass floor mirrors everything above it, smeared by puddles.
void PaintWetFloor(Canvas& c) {
  const Canvas above = c;
  for (int y = kFloor; y < kHeight; ++y) {
    const int depth = (y - kFloor) * 256 / (kHeight - kFloor);
    for (int x = 0; x < kWidth; ++x) {
      const int ripple = Fbm(x * 256 * 4, y * 256 / 3, 16, 3, 66) - 2048;
      const int mirrorY = 2 * kFloor - y + ripple / 300;
      Rgb mirrored{0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        mirrored =
            Add(mirrored, above.Get(x + ripple / 700, Clamp(mirrorY - k * 2, 0, kFloor - 1)));
      }
      mirrored = Scale(mirrored, 70);
      const int puddle = Fbm(x * 256, y * 256 * 4, 50, 3, 67);
      const int wet = Clamp(170 + (puddle - 2048) / 6, 90, 240);
      c.Set(x, y, Mix({34, 32, 30}, mirrored, wet * (256 - depth / 3) / 256));
    }
  }
}

// Margit from behind, in the underpass, drawing the scene into her sketchbook.
void PaintMargit(Canvas& c) {
  const int mx = 70;
  std::vector<Point> coat = {P(mx - 8, 150), P(mx + 8, 150), P(mx + 12, 196), P(mx - 12, 196)};
  FillPolygon(c, coat, {40, 30, 46});
  FillEllipse(c, P(mx, 144), 6 * 256, 7 * 256, {60, 36, 28});  // hair
  std::vector<Point> sketchbook = {P(mx + 8, 158), P(mx + 22, 154), P(mx + 24, 166),
                                   P(mx + 10, 170)};
  FillPolygon(c, sketchbook, {230, 226, 210});
  DrawLine(c, P(mx + 6, 160), P(mx + 16, 162), 260, 220, {40, 30, 46});
}

}  // namespace

IndexedPicture MakeCyberShop(const FontSet& fonts) {
  Canvas c;
  PaintUnderpassWall(c);
  PaintNeighbours(c, fonts);
  // The opening and its steel frame.
  FillRect(c, kDoorX0 - 5, kDoorTop - 5, kDoorX1 + 5, kFloor, {30, 32, 38});
  PaintShopInside(c);
  PaintChromeCar(c);
  PaintTarpAndSanyi(c);
  // The sign board over the door, its green tubes half dead: only "KRÓ ÁRSA KIB R JAV S IS"
  // still burns of "KRÓM ÉS TÁRSA - KIBERÁRU, IMPLANTÁTUM, JAVÍTÁS IS".
  FillRect(c, 60, 28, 272, 64, {16, 18, 20});
  FillRect(c, 60, 28, 272, 30, {60, 64, 60});
  AddGlow(c, P(166, 46), 80 * 256, {40, 200, 90}, 50);
  SignLine(c, fonts[2], "KRÓM ÉS TÁRSA", "###......####", 166, 31, 256 + 32, 256 - 64);
  SignLine(c, fonts[2], "KIBERÁRU, IMPLANTÁTUM, JAVÍTÁS IS", "###.#..................###...#.##",
           166, 48, 192 + 8, 192);
  PaintWetFloor(c);
  PaintMargit(c);
  return Quantize(c, 4);
}

}  // namespace picgen
