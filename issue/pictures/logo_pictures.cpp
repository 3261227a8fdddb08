// The three start-up logos, each showing the magazine's name in the reader's own fonts:
// a chrome sunset logo (VX11LOG1), a burning logo (ZORBLOG2) and a dot-matrix logo (T8).
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "lettering.h"
#include "picture_set.h"
#include "scene_kit.h"

namespace picgen {
namespace {

constexpr const char* kWord = "Vexmorandil";
constexpr const char* kNumber = "XI.";

// Chrome: sky above a sharp dark horizon, warm ground below, t runs 0..4096 down the letters.
Rgb Chrome(int t, int light, bool gold) {
  static constexpr ColourStop kSilver[] = {
      {0, {20, 30, 90}},     {1300, {90, 150, 240}}, {1900, {235, 245, 255}}, {2050, {50, 30, 60}},
      {2300, {120, 60, 50}}, {3300, {245, 160, 90}}, {4096, {255, 240, 210}}};
  static constexpr ColourStop kGold[] = {
      {0, {90, 30, 10}},     {1300, {210, 120, 30}}, {1900, {255, 245, 200}}, {2050, {110, 45, 10}},
      {2400, {170, 80, 20}}, {3400, {250, 190, 70}}, {4096, {255, 235, 150}}};
  Rgb c = gold ? GradientAt(kGold, t) : GradientAt(kSilver, t);
  c = Scale(c, Clamp(200 + light / 3, 90, 300));
  if (light > 170) c = Add(c, Scale({255, 255, 255}, (light - 170) * 3));
  return c;
}

// Maps a screen row to the chrome gradient so that the dark horizon line runs through the middle
// of the small letters and the gradient ends at the top and bottom of the ink.
struct ChromeRows {
  int top;
  int middle;
  int bottom;
  int At(int y) const {
    if (y < middle) return Clamp((y - top) * 1980 / std::max(1, middle - top), 0, 1980);
    return Clamp(1980 + (y - middle) * 2116 / std::max(1, bottom - middle), 1980, 4096);
  }
};

// The rows of a line of text on screen, from its ink and the ink of a reference letter.
ChromeRows RowsOf(const GlyphFont& font, const TextBitmap& text, int originY, int syQ8,
                  const char* reference, bool bold) {
  const InkBounds all = text.Ink();
  const InkBounds ref = TextBitmap(font, reference, bold).Ink();
  auto row = [&](int v) { return (originY + v * syQ8) >> 8; };
  return {row(all.top), (row(ref.top) + row(ref.bottom)) / 2, row(all.bottom)};
}

}  // namespace

IndexedPicture MakeChromeLogo(const FontSet& fonts) {
  Canvas c;
  constexpr int kHorizon = 134;
  static constexpr Rgb kSky[] = {
      {4, 2, 20}, {14, 8, 52}, {48, 16, 92}, {130, 36, 120}, {235, 90, 110}};
  VerticalGradient(c, 0, kHorizon, kSky);
  StarField(c, 11, 170, 0, 90);
  // The striped sun.
  const int sunX = 160;
  const int sunY = 100;
  const int sunR = 64;
  AddGlow(c, {sunX * 256, sunY * 256}, 70 * 256, {255, 80, 140}, 120);
  for (int y = sunY - sunR * 5 / 6; y <= kHorizon; ++y) {
    const int rel = (y - sunY) * 6 / 5;  // in columns, so that the sun is round on the monitor
    if (rel > 0) {
      // Gaps widen towards the horizon.
      const int band = (rel * 9) / sunR;
      const int period = 9;
      const int phase = (y - sunY) % period;
      if (phase < band / 2 + (band > 0 ? 1 : 0)) continue;
    }
    const int t = (rel + sunR) * 4096 / (2 * sunR);
    static constexpr Rgb kSun[] = {{255, 250, 150}, {255, 180, 70}, {255, 70, 120}, {220, 30, 150}};
    const Rgb colour = Gradient(kSun, t);
    const int half = static_cast<int>(ISqrt(static_cast<std::uint64_t>(
        std::max(0, sunR * sunR * 256 - rel * rel * 256))));  // Q4 half width
    for (int x = sunX - sunR - 1; x <= sunX + sunR + 1; ++x) {
      const int dx = std::abs(x - sunX) * 16;
      const int cover = Clamp(half - dx + 8, 0, 16) * 16;
      c.Blend(x, y, colour, cover);
    }
  }
  // Far mountains along the horizon.
  for (int x = 0; x < kWidth; ++x) {
    const int ridge = Fbm(x * 256, 0, 48, 4, 71) - 2048;
    const int height = std::max(0, 10 + ridge / 110 + (std::abs(x - 160) / 10));
    for (int y = kHorizon - height; y < kHorizon; ++y) {
      const bool rim = y == kHorizon - height;
      const int depth = (kHorizon - y) * 256 / std::max(1, height);
      c.Set(x, y, rim ? Rgb{255, 90, 200} : Mix({60, 10, 70}, {25, 5, 45}, depth));
    }
  }
  // The two lines of lettering.
  const GlyphFont& font = fonts[2];
  const TextBitmap word(font, kWord);
  const TextBitmap number(font, kNumber);
  const int wordSx = 3 * 256 + 96;
  const int wordSy = 4 * 256 + 64;
  const Point wordOrigin = CentredOrigin(word, 160, 12, wordSx, wordSy);
  const Mask wordMask = TextMask(word, wordOrigin, wordSx, wordSy, true);
  const ChromeRows wordRows = RowsOf(font, word, wordOrigin.y, wordSy, "x", false);
  const int numberS = 5 * 256 + 96;
  const InkBounds numberInk = number.Ink();
  const int numberHeight = (numberInk.bottom - numberInk.top) * numberS / 256;
  const Point numberOrigin =
      CentredOrigin(number, 160, kHorizon - 4 - numberHeight, numberS, numberS);
  const Mask numberMask = TextMask(number, numberOrigin, numberS, numberS, true);
  const ChromeRows numberRows = RowsOf(font, number, numberOrigin.y, numberS, "X", false);
  LetterLook look;
  look.outline = {16, 0, 30};
  look.outlineQ8 = 384;
  look.glow = {255, 60, 200};
  look.glowQ8 = 9 * 256;
  look.glowStrength = 150;
  look.shadowDx = 3;
  look.shadowDy = 4;
  look.shadowAlpha = 140;
  look.bevelQ8 = 3 * 256;
  look.face = [&](int, int y, int light) { return Chrome(wordRows.At(y), light, false); };
  DrawLetters(c, numberMask, [&] {
    LetterLook gold = look;
    gold.glow = {80, 200, 255};
    gold.bevelQ8 = 4 * 256;
    gold.face = [&](int, int y, int light) { return Chrome(numberRows.At(y), light, true); };
    return gold;
  }());
  DrawLetters(c, wordMask, look);
  // The floor: a neon grid going to the horizon, with the sky and the letters mirrored in it.
  const Canvas above = c;
  for (int y = kHorizon; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int line = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const std::int64_t dy = (y - kHorizon) * 256 + 32 + sy * 64;  // Q8
          const std::int64_t dx = (x * 256 + 32 + sx * 64) - 160 * 256;
          const std::int64_t wx = dx * 64 / dy * 256 + 1000000 * 256;  // world x, Q8
          const std::int64_t wz = 4096 * 256 * 256 / dy + 40 * 256;    // world depth, Q8
          const std::int64_t half = std::max<std::int64_t>(45 * 256 * 256 / dy, 48);
          const std::int64_t gx = wx % (32 * 256);
          const std::int64_t gz = wz % (32 * 256);
          const bool onLine =
              std::min(gx, 32 * 256 - gx) < half || std::min(gz, 32 * 256 - gz) < half;
          if (onLine) ++line;
        }
      }
      const int depth = Clamp((y - kHorizon) * 256 / 60, 0, 256);  // 0 far, 256 near
      Rgb floor = Mix({150, 40, 120}, {18, 4, 36}, depth);
      const Rgb lineColour = Mix({255, 90, 200}, {70, 230, 255}, depth);
      const int lineStrength = line * 16 * std::min(256, 60 + depth) / 256;
      floor = Mix(floor, lineColour, lineStrength);
      // The reflection ripples a little sideways.
      const int ripple = Sin(y * 190) * 2 / kOne14;
      const Rgb mirrored = above.Get(x + ripple, 2 * kHorizon - y - 1);
      floor = Add(floor, Scale(mirrored, 90 - depth / 5));
      c.Set(x, y, floor);
    }
  }
  return Quantize(c, 4);
}

}  // namespace picgen

namespace picgen {

IndexedPicture MakeZorbLogo(const FontSet& fonts) {
  Canvas c;
  const GlyphFont& font = fonts[1];
  const TextBitmap line(font, "Vexmorandil XI.", true);
  const int sx = 2 * 256 + 150;
  const int sy = 6 * 256;
  const InkBounds ink = line.Ink();
  const int inkHeight = (ink.bottom - ink.top) * sy / 256;
  const int top = 166 - inkHeight;
  const Point origin = CentredOrigin(line, 160, top, sx, sy);
  const Mask letters = TextMask(line, origin, sx, sy, true);
  // The fire: heat rises row by row, drifting sideways and cooling at random.
  constexpr int kRows = kHeight + 1;
  std::vector<int> heat(kWidth * kRows, 0);
  Rng rng(0x2B0B);
  for (int frame = 0; frame < 260; ++frame) {
    // Sources flicker in tongues: slow noise along the row, changing from frame to frame.
    for (int x = 0; x < kWidth; ++x) {
      const int tongue = ValueNoise(x * 256 / 9, frame * 40, 31) / 16;
      heat[kHeight * kWidth + x] = Clamp(tongue * 3 / 4 + rng.Range(-60, 10), 0, 255);
    }
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (letters.v[i] >= 128) {
        const int tongue = ValueNoise((i % kWidth) * 256 / 6, frame * 50, 37) / 16;
        heat[i] = std::max(heat[i], Clamp(120 + tongue / 2 + rng.Range(-20, 20), 0, 255));
      }
    }
    for (int y = 1; y < kRows; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int r = rng.Range(0, 11);
        const int dst = Clamp(x + r % 3 - 1, 0, kWidth - 1);
        const int value = heat[y * kWidth + x] - (r * 2) / 5 - (r >= 10 ? 3 : 0);
        heat[(y - 1) * kWidth + dst] = std::max(0, value);
      }
    }
  }
  // Soften the grain of the simulation.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> soft(heat);
    for (int y = 1; y < kHeight - 1; ++y) {
      for (int x = 1; x < kWidth - 1; ++x) {
        const int i = y * kWidth + x;
        soft[i] =
            (4 * heat[i] + heat[i - 1] + heat[i + 1] + heat[i - kWidth] + heat[i + kWidth]) / 8;
      }
    }
    heat.swap(soft);
  }
  static constexpr ColourStop kFire[] = {
      {0, {0, 0, 0}},         {900, {40, 0, 8}},      {1700, {140, 8, 0}},    {2500, {220, 60, 0}},
      {3200, {255, 130, 10}}, {3800, {255, 200, 70}}, {4096, {255, 240, 170}}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int h = heat[y * kWidth + x];
      // Smoke: a faint purple haze above the flames.
      const int smoke = Fbm(x * 256, y * 256 + 40000, 40, 4, 5) * (200 - y) / 200;
      const Rgb base = Scale({26, 10, 34}, Clamp(smoke / 12, 0, 256));
      const Rgb fire = GradientAt(kFire, h * 16);
      c.Set(x, y, Add(base, fire));
    }
  }
  // Embers drifting up.
  Rng ember(77);
  for (int i = 0; i < 90; ++i) {
    const int x = ember.Range(4, kWidth - 5);
    const int y = ember.Range(4, top);
    const int s = ember.Range(60, 256);
    c.AddLight(x, y, {255, 200, 80}, s);
    c.AddLight(x, y - 1, {255, 120, 20}, s / 3);
    c.AddLight(x + 1, y, {255, 120, 20}, s / 4);
  }
  // Letters of glowing iron, hottest at the top.
  const ChromeRows rows = RowsOf(font, line, origin.y, sy, "x", true);
  LetterLook look;
  look.outline = {8, 0, 0};
  look.outlineQ8 = 2 * 256 + 128;
  look.glow = {0, 0, 0};
  look.glowStrength = 0;
  look.shadowDx = 3;
  look.shadowDy = 3;
  look.shadowAlpha = 160;
  look.bevelQ8 = 3 * 256;
  look.face = [&](int, int y, int light) {
    static constexpr ColourStop kIron[] = {{0, {255, 255, 240}},   {1200, {255, 240, 150}},
                                           {1980, {255, 190, 60}}, {2100, {150, 40, 0}},
                                           {3000, {230, 90, 10}},  {4096, {130, 20, 0}}};
    Rgb col = Scale(GradientAt(kIron, rows.At(y)), Clamp(210 + light / 2, 60, 330));
    if (light > 160) col = Add(col, Scale({255, 240, 200}, (light - 160) * 2));
    return col;
  };
  DrawLetters(c, letters, look);
  return Quantize(c, 4);
}

namespace {

// A lit sphere of radius r (Q8) at centre, base colour, light from the upper left.
void DrawBall(Canvas& canvas, Point centre, int r, Rgb base) {
  const int x0 = (centre.x - r) >> 8;
  const int x1 = (centre.x + r) >> 8;
  const int y0 = (centre.y - r * 5 / 6) >> 8;
  const int y1 = (centre.y + r * 5 / 6) >> 8;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const int dx = x * 256 + 128 - centre.x;
      const int dy = (y * 256 + 128 - centre.y) * 6 / 5;  // round on the 4:3 monitor
      const int d2 = dx * dx + dy * dy;
      const int d = static_cast<int>(ISqrt(static_cast<std::uint64_t>(d2)));
      const int cover = Clamp(r - d + 128, 0, 256);
      if (cover == 0) continue;
      const int nz = static_cast<int>(ISqrt(static_cast<std::uint64_t>(std::max(0, r * r - d2))));
      // Normal in Q8: (dx, dy, nz) / r; light (-0.5, -0.6, 0.62).
      const int nx = dx * 256 / r;
      const int ny = dy * 256 / r;
      const int nzq = nz * 256 / r;
      const int diffuse = Clamp((-128 * nx - 154 * ny + 160 * nzq) / 256, 0, 256);
      // Reflection of the light for the highlight: half vector near (-0.3, -0.36, 0.88).
      int shine = Clamp((-77 * nx - 92 * ny + 225 * nzq) / 256, 0, 256);
      for (int k = 0; k < 5; ++k) shine = shine * shine / 256;
      Rgb col = Scale(base, 50 + diffuse * 210 / 256);
      col = Add(col, Scale({255, 255, 255}, shine));
      // A rim of reflected blue light from below.
      const int rim = Clamp(ny - 120, 0, 136) * Clamp(256 - nzq, 0, 256) / 136;
      col = Add(col, Scale({40, 60, 140}, rim));
      canvas.Blend(x, y, col, cover);
    }
  }
}

}  // namespace

IndexedPicture MakeDotLogo(const FontSet& fonts) {
  Canvas c;
  static constexpr Rgb kSky[] = {{8, 6, 30}, {20, 14, 64}, {46, 20, 90}, {14, 8, 40}};
  VerticalGradient(c, 0, kHeight - 1, kSky);
  // A faint flat grid of light behind everything.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x % 16 == 0 || y % 16 == 0) c.AddLight(x, y, {90, 60, 200}, 28);
    }
  }
  StarField(c, 8, 120, 0, kHeight - 1);
  // The LED panel with the word, each font pixel one lamp.
  const GlyphFont& font = fonts[3];
  // This font's footed "l" sits at the right of its cell, so the word's last letter is set two
  // lamps closer to the "i" than the cell grid puts it: otherwise the gap reads as a space
  // before a capital L.
  const std::string_view whole = kWord;
  const TextBitmap head(font, whole.substr(0, whole.size() - 1));
  const TextBitmap tail(font, whole.substr(whole.size() - 1));
  constexpr int kTailPull = 2;
  const int tailX = head.Width() - kTailPull;
  auto lit = [&](int u, int v) { return head.Pixel(u, v) || tail.Pixel(u - tailX, v); };
  InkBounds ink = head.Ink();
  const InkBounds tailInk = tail.Ink();
  ink.top = std::min(ink.top, tailInk.top);
  ink.bottom = std::max(ink.bottom, tailInk.bottom);
  ink.right = std::max(ink.right, tailX + tailInk.right);
  const int pitch = 3;
  const int cols = ink.right - ink.left + 4;
  const int rows = ink.bottom - ink.top + 4;
  const int panelW = cols * pitch;
  const int panelH = rows * pitch;
  const int px0 = (kWidth - panelW) / 2;
  const int py0 = 10;
  for (int y = py0 - 5; y < py0 + panelH + 5; ++y) {
    for (int x = px0 - 5; x < px0 + panelW + 5; ++x) {
      const bool frame =
          y < py0 - 2 || y >= py0 + panelH + 2 || x < px0 - 2 || x >= px0 + panelW + 2;
      if (frame) {
        const int shade = y < py0 ? 200 : (y >= py0 + panelH ? 70 : 130);
        c.Set(x, y, Scale({150, 150, 170}, shade));
      } else {
        c.Set(x, y, {10, 6, 4});
      }
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int q = 0; q < cols; ++q) {
      const int u = ink.left - 2 + q;
      const int v = ink.top - 2 + r;
      const int cx = px0 + q * pitch + 1;
      const int cy = py0 + r * pitch + 1;
      if (lit(u, v)) {
        c.Set(cx, cy, {255, 230, 120});
        c.Blend(cx + 1, cy, {255, 150, 20}, 200);
        c.Blend(cx, cy + 1, {255, 150, 20}, 200);
        c.Blend(cx + 1, cy + 1, {200, 90, 0}, 200);
      } else {
        c.Set(cx, cy, {50, 26, 10});
      }
    }
  }
  // Glow of the lit lamps.
  Canvas glow;
  for (int r = 0; r < rows; ++r) {
    for (int q = 0; q < cols; ++q) {
      if (!lit(ink.left - 2 + q, ink.top - 2 + r)) continue;
      const int cx = px0 + q * pitch + 1;
      const int cy = py0 + r * pitch + 1;
      for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
          const int w = 9 - dx * dx - dy * dy;
          if (w > 0) glow.AddLight(cx + dx, cy + dy, {255, 120, 10}, w * 2);
        }
      }
    }
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) c.AddLight(x, y, glow.Get(x, y), 110);
  }
  // The number in big shaded balls with their shadows, laid along the strokes of "XI." so that
  // the X's diagonals are unbroken chains and the full stop sits close after the I. Distances
  // are measured on the 4:3 monitor, where a row is 6/5 as tall as a column is wide.
  const int ballR = 6 * 256 + 64;
  const int spacing = 11 * 256;
  std::vector<Point> balls;
  auto stroke = [&](Point a, Point b, bool skipMiddle) {
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = (b.y - a.y) * 6 / 5;
    const int length = static_cast<int>(ISqrt(static_cast<std::uint64_t>(dx * dx + dy * dy)));
    const int n = std::max(1, (length + spacing / 2) / spacing);
    for (int k = 0; k <= n; ++k) {
      if (skipMiddle && k * 2 == n) continue;
      balls.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
  };
  // Every stroke is two chains side by side, as bold as the panel's letters.
  const int top = 84 * 256;
  const int bottom = 180 * 256;
  const int xLeft = 64 * 256;
  const int xRight = 164 * 256;
  const int pair = 10 * 256;
  const int iX = 200 * 256;
  const int stopX = 240 * 256;
  for (int k = 0; k < 2; ++k) {
    stroke({xLeft + k * pair, top}, {xRight + k * pair, bottom}, false);
    stroke({xRight + k * pair, top}, {xLeft + k * pair, bottom}, true);
    stroke({iX + k * pair, top}, {iX + k * pair, bottom}, false);
  }
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? iX - 11 * 256 : iX + pair + 11 * 256;
    balls.push_back({x, top});
    balls.push_back({x, bottom});
  }
  for (int k = 0; k < 4; ++k) {  // the full stop
    balls.push_back({stopX + (k % 2) * pair, bottom - (k / 2) * 9 * 256});
  }
  // Higher balls first, so that each ball lies over the one above it.
  std::stable_sort(balls.begin(), balls.end(),
                   [](const Point& a, const Point& b) { return a.y < b.y; });
  for (const Point& b : balls) {
    FillDisc(c, {b.x + 5 * 256, b.y + 5 * 256}, ballR + 64, {0, 0, 10}, 110);
  }
  for (const Point& b : balls) {
    const int hue = 1536 - (b.x - xLeft) * 900 / (stopX + pair - xLeft) + (b.y - top) / 256 * 2;
    DrawBall(c, b, ballR, Mix(Hue(hue), {255, 255, 255}, 40));
  }
  return Quantize(c, 4);
}

}  // namespace picgen
