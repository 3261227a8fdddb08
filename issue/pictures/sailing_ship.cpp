// The picture of the ship story (HAJOS): the two-masted Szárnyas Bájt climbing a wave in a storm
// at dusk, one sail torn to ribbons, lightning behind and rain driven by the wind.
#include <algorithm>
#include <array>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "picture_set.h"

namespace picgen {
namespace {

constexpr int kHorizon = 92;
constexpr int kBoltX = 244;

// A point on the quadratic curve from a through control b to c, t in 0..256.
Point Bezier(Point a, Point b, Point c, int t) {
  const std::int64_t u = 256 - t;
  const std::int64_t v = t;
  return {static_cast<int>((a.x * u * u + 2 * b.x * u * v + c.x * v * v) >> 16),
          static_cast<int>((a.y * u * u + 2 * b.y * u * v + c.y * v * v) >> 16)};
}

// The ship's own frame: x towards the stern (right), y down, in whole pixels from the midship
// waterline; Place turns it by the heel and puts it on the wave.
struct ShipFrame {
  int pivotX;
  int pivotY;
  int angle;  // positive lifts the bow (left)
  Point Place(int x, int y) const {
    const int s = Sin(angle);
    const int c = Cos(angle);
    return {pivotX * 256 + (x * c - y * s) / 64, pivotY * 256 + (x * s + y * c) / 64};
  }
};

void PaintSky(Canvas& c) {
  // Heavy clouds over a band of strange purple where the sun went down.
  static constexpr ColourStop kSky[] = {
      {0, {14, 14, 26}}, {2400, {38, 34, 58}}, {3500, {96, 60, 112}}, {4096, {150, 90, 130}}};
  for (int y = 0; y <= kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, GradientAt(kSky, y * 4096 / kHorizon));
  }
  for (int y = 0; y <= kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Cloud masses stretched sideways by the wind; lit from the lightning's side below.
      const int n = Fbm(x * 256 * 2 / 3, y * 256 * 2, 60, 6, 7171);
      const int density = Clamp((n - 1700) * 256 / 900, 0, 256);
      if (density == 0) continue;
      const int below = Fbm(x * 256 * 2 / 3, (y + 3) * 256 * 2, 60, 6, 7171);
      const int towardsBolt = 256 - Clamp(std::abs(x - kBoltX) * 2, 0, 256);
      const int lit = Clamp((n - below) / 4 + towardsBolt / 2 - 30, 0, 256);
      const Rgb dark = Mix({10, 10, 18}, {44, 36, 60}, y * 256 / kHorizon);
      const Rgb cloud = Mix(dark, {170, 160, 210}, lit * lit / 256);
      c.Blend(x, y, cloud, density * 230 / 256);
    }
  }
}

// A forked bolt from the clouds to the sea, found by a seeded random walk.
void PaintLightning(Canvas& c) {
  Rng rng(0xB017);
  AddGlow(c, {kBoltX * 256, 30 * 256}, 70 * 256, {150, 140, 220}, 110);
  struct Branch {
    Point from;
    int rowsLeft;
    int width;
  };
  std::vector<Branch> branches{{Point{kBoltX * 256, 6 * 256}, kHorizon - 4, 420}};
  for (std::size_t b = 0; b < branches.size(); ++b) {
    Point p = branches[b].from;
    int width = branches[b].width;
    for (int rows = branches[b].rowsLeft; rows > 0;) {
      const int step = rng.Range(3, 8);
      const int dx = rng.Range(-5, 5);
      const Point q{p.x + dx * 256, p.y + step * 256};
      DrawLine(c, p, q, width * 3, width * 3, {120, 110, 200}, 90);
      DrawLine(c, p, q, width, width, {245, 245, 255});
      const int fork = rng.Range(0, 9);
      if (fork < 2 && branches.size() < 5 && width > 260) {
        branches.push_back({q, rows / 2, width * 2 / 3});
      }
      p = q;
      rows -= step;
      width = std::max(150, width - 8);
    }
  }
}

// The storm sea as rows of swells from the horizon to the front, each painted over the ones
// behind it: a crest line of sharpened sines, foam on the peaks, translucent water under the
// crest and dark troughs below.
struct Swell {
  int base;    // the row of its troughs
  int height;  // crest height in pixels
  int period;  // pixels per wave
  int phase;
};

constexpr Swell kSwells[] = {{94, 2, 22, 0},       {99, 3, 30, 900},    {104, 5, 40, 1900},
                             {111, 7, 52, 300},    {120, 10, 66, 2600}, {132, 16, 84, 1400},
                             {146, 22, 104, 3300}, {164, 28, 130, 700}, {186, 34, 160, 2000},
                             {212, 40, 200, 3000}};
constexpr int kSwellsBehindShip = 5;

// 0..256: how high the swell stands at column x. The wind leans the crests to the left, and the
// height wanders along the row so that no two waves are alike.
int SwellShape(const Swell& s, int x) {
  const int p = x * kFullTurn / s.period + s.phase;
  const int leaning = p - Cos(p) / 40;
  const int a = Sin(leaning);
  const int b = Sin(x * kFullTurn * 3 / (s.period * 5) + s.phase * 2) / 2;
  const int d = Sin(x * kFullTurn * 7 / (s.period * 3) + s.phase * 3) / 5;
  const int sum = Clamp((a + b + d) * 3 / 5, -kOne14, kOne14);
  // Sharpened: narrow peaks, wide troughs.
  const int up = (sum + kOne14) / 128;  // 0..256
  const int sharp = up * up / 256 * up / 256;
  const int wander = 150 + Fbm(x * 256, s.phase * 64, 48, 2, 818) / 20;  // about 150..355
  return Clamp(sharp * wander / 256, 0, 256);
}

int SwellTop(const Swell& s, int x) { return s.base - s.height * SwellShape(s, x) / 256; }

void PaintSwell(Canvas& c, const Swell& s, int index) {
  const int near = index * 256 / 9;
  for (int x = 0; x < kWidth; ++x) {
    const int shape = SwellShape(s, x);
    const int top = SwellTop(s, x);
    for (int y = std::max(top, 0); y < kHeight; ++y) {
      const int depth = y - top;
      const int under = Clamp(depth * 256 / (s.height * 2 + 3), 0, 256);
      const int n = Fbm(x * 256, y * 256 * 2, 8 + index, 3, 5150 + index);
      // Light comes through the thin water under a crest; lower down the wave is dark.
      Rgb col = Mix({46, 78, 84}, {8, 16, 24}, under);
      col = Mix(col, {84, 62, 104}, Clamp((256 - under) * (256 - near) / 640, 0, 256));
      col = Add(col, Scale({20, 26, 30}, (n - 2048) / 16 + 48));
      // White caps on the high peaks, and foam trailing down the face in marbled lines.
      const int cap = Clamp((shape - 140) * 3, 0, 256) *
                      Clamp(256 - depth * 256 / (2 + s.height / 4), 0, 256) / 256;
      const int marble = Fbm(x * 256 / 2, y * 256 * 3, 6 + index / 2, 3, 6262 + index);
      const int lace = Clamp((marble - 2650) / 3, 0, 256) * near / 256;
      col = Mix(col, {214, 222, 232}, std::max(cap * (near + 40) / 296, lace / 2));
      // The lightning's glitter on the crests near it.
      const int dx = std::abs(x - kBoltX);
      if (dx < 50 && depth < 4) col = Add(col, Scale({150, 150, 220}, (50 - dx) * 2));
      c.Set(x, y, col);
    }
  }
  // Spray torn off the biggest peaks by the wind, blown to the left.
  Rng spray(0x5B40 + index);
  for (int i = 0; i < 20 + index * 14; ++i) {
    const int x = spray.Range(0, kWidth - 1);
    const int rise = spray.Range(0, 3 + s.height / 2);
    const int drift = spray.Range(0, 4 + s.height / 2);
    const int radius = spray.Range(90, 160 + index * 30);
    const int alpha = spray.Range(40, 150);
    if (SwellShape(s, x) < 170) continue;
    FillDisc(c, {(x - drift) * 256, (SwellTop(s, x) - rise) * 256}, radius, {222, 228, 238}, alpha);
  }
}

// A sail from polygon points in the ship's frame, lit on the side facing the lightning (right).
void Sail(Canvas& c, const ShipFrame& f, std::span<const Point> local, int left, int right) {
  std::vector<Point> screen;
  screen.reserve(local.size());
  for (const Point& p : local) screen.push_back(f.Place(p.x, p.y));
  const int span = std::max(1, right - left);
  FillPolygon(c, screen, [&](int x, int y) {
    const int across = Clamp((x - f.pivotX - left) * 256 / span, 0, 256);
    const int wrinkle = Sin(x * 90 + y * 50) / 700;
    Rgb cloth = Scale({196, 186, 170}, 110 + across * 110 / 256 + wrinkle);
    if ((x + y / 3) % 6 == 0) cloth = Scale(cloth, 220);  // seams
    return cloth;
  });
}

void PaintShip(Canvas& c, const ShipFrame& f) {
  const Rgb wood{92, 58, 34};
  const Rgb darkWood{40, 26, 18};
  const Rgb rope{24, 20, 22};
  // Hull: a sheer line rising to the bow, a rounded stern and a curved keel.
  std::vector<Point> hull;
  const Point bowTip = f.Place(-78, -20);
  for (int t = 0; t <= 256; t += 16) {
    hull.push_back(Bezier(bowTip, f.Place(-10, -10), f.Place(56, -16), t));
  }
  hull.push_back(f.Place(62, -13));
  hull.push_back(f.Place(60, -4));
  for (int t = 0; t <= 256; t += 16) {
    hull.push_back(Bezier(f.Place(56, 8), f.Place(-10, 16), f.Place(-66, -2), t));
  }
  FillPolygon(c, hull, [&](int x, int y) {
    Rgb col = (y + x / 9) % 4 == 0 ? darkWood : wood;
    return Scale(col, 150 + Clamp((x - f.pivotX) * 2, -60, 90));
  });
  // The painted band along the hull and the cabin with its porthole, blue with the monitor.
  for (int t = 0; t <= 256; t += 4) {
    const Point p = Bezier(f.Place(-70, -14), f.Place(-10, -5), f.Place(58, -9), t);
    FillDisc(c, p, 200, {170, 150, 60});
  }
  std::array<Point, 4> cabin = {f.Place(18, -14), f.Place(46, -15), f.Place(46, -24),
                                f.Place(20, -23)};
  FillPolygon(c, cabin, {70, 46, 30});
  const Point port = f.Place(33, -19);
  FillDisc(c, port, 2 * 256, {150, 210, 255});
  AddGlow(c, port, 8 * 256, {90, 160, 255}, 90);
  // Masts and bowsprit.
  DrawLine(c, f.Place(-74, -19), f.Place(-112, -34), 500, 260, darkWood);
  const Point foreFoot = f.Place(-30, -12);
  const Point foreTop = f.Place(-30, -104);
  const Point mainFoot = f.Place(16, -12);
  const Point mainTop = f.Place(16, -116);
  DrawLine(c, foreFoot, foreTop, 700, 360, darkWood);
  DrawLine(c, mainFoot, mainTop, 760, 380, darkWood);
  // Stays and shrouds.
  DrawLine(c, f.Place(-112, -34), foreTop, 110, 110, rope);
  DrawLine(c, foreTop, mainTop, 110, 110, rope);
  DrawLine(c, mainTop, f.Place(60, -14), 110, 110, rope);
  for (int k = -1; k <= 1; ++k) {
    DrawLine(c, f.Place(-30, -96), f.Place(-30 + k * 9, -14), 90, 90, rope);
    DrawLine(c, f.Place(16, -108), f.Place(16 + k * 9, -14), 90, 90, rope);
  }
  // Foremast: a reefed topsail bellied forward; below it only the yard and the torn remains of
  // the course, ribbons streaming ahead of the wind.
  std::vector<Point> topsail;
  const Point yardL{-50, -96};
  const Point yardR{-10, -96};
  const Point footR{-8, -78};
  const Point footL{-54, -78};
  for (int t = 0; t <= 256; t += 32) topsail.push_back(Bezier(yardL, {-30, -98}, yardR, t));
  for (int t = 32; t <= 256; t += 32) topsail.push_back(Bezier(yardR, {-20, -88}, footR, t));
  for (int t = 32; t <= 256; t += 32) topsail.push_back(Bezier(footR, {-34, -74}, footL, t));
  for (int t = 32; t < 256; t += 32) topsail.push_back(Bezier(footL, {-64, -88}, yardL, t));
  Sail(c, f, topsail, -60, -8);
  DrawLine(c, f.Place(-54, -96), f.Place(-6, -96), 360, 360, darkWood);
  DrawLine(c, f.Place(-56, -68), f.Place(-4, -68), 380, 380, darkWood);
  Rng tatters(0x7A7);
  for (int k = 0; k < 5; ++k) {
    const int x = -44 + k * 9;
    const int length = tatters.Range(16, 30);
    const int lift = tatters.Range(0, 8);
    const int width = tatters.Range(6, 9);
    // Each ribbon hangs from the yard and is blown forward and down, its torn end ragged.
    const int reach = length * 3 / 4;
    const int drop = length * 2 / 3 + lift;
    const std::array<Point, 5> ribbon = {
        Point{x, -68}, Point{x + width, -68}, Point{x + width - reach, -68 + drop},
        Point{x + width / 2 - reach - 3, -68 + drop - 4}, Point{x - reach, -68 + drop - 1}};
    Sail(c, f, ribbon, -60, 0);
  }
  // Mainmast: a deeply reefed gaff sail and a storm jib on the forestay.
  static constexpr Point kMainsail[] = {{19, -100}, {52, -110}, {60, -60}, {19, -50}};
  Sail(c, f, kMainsail, 16, 60);
  DrawLine(c, f.Place(17, -100), f.Place(56, -112), 300, 260, darkWood);
  DrawLine(c, f.Place(17, -48), f.Place(62, -50), 300, 300, darkWood);
  static constexpr Point kJib[] = {{-36, -80}, {-104, -34}, {-76, -26}};
  Sail(c, f, kJib, -100, -34);
  // A pennant stiff in the wind at the main top, and a lantern at the stern.
  const std::array<Point, 3> pennant = {f.Place(16, -116), f.Place(16, -112), f.Place(-4, -117)};
  FillPolygon(c, pennant, {190, 30, 40});
  const Point lantern = f.Place(60, -18);
  FillDisc(c, lantern, 160, {255, 220, 140});
  AddGlow(c, lantern, 10 * 256, {255, 180, 90}, 110);
  // Spray where the bow slams into the water, thrown up and blown ahead.
  const Point bowFoot = f.Place(-68, -2);
  Rng foam(0xF0A);
  for (int i = 0; i < 60; ++i) {
    const int up = foam.Range(0, 18);
    const int ahead = foam.Range(-4, 14) + up / 2;
    const int radius = foam.Range(140, 420);
    const int alpha = foam.Range(60, 170);
    FillDisc(c, {bowFoot.x - ahead * 256, bowFoot.y - up * 256}, radius, {226, 232, 240},
             alpha * (24 - up) / 24);
  }
}

void PaintRain(Canvas& c) {
  Rng rain(0x4A2);
  for (int i = 0; i < 700; ++i) {
    const int x = rain.Range(-10, kWidth + 40);
    const int y = rain.Range(-10, kHeight - 1);
    const int len = rain.Range(6, 14);
    const int amount = rain.Range(16, 44);
    for (int k = 0; k < len; ++k) c.AddLight(x - k / 2, y + k, {150, 160, 200}, amount);
  }
}

}  // namespace

IndexedPicture MakeSailingShip(const FontSet& /*fonts*/) {
  Canvas c;
  PaintSky(c);
  PaintLightning(c);
  for (int y = kHorizon; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, {40, 40, 62});
  }
  for (int k = 0; k < kSwellsBehindShip; ++k) PaintSwell(c, kSwells[k], k);
  const ShipFrame ship{150, 126, 150};
  PaintShip(c, ship);
  for (int k = kSwellsBehindShip; k < static_cast<int>(std::size(kSwells)); ++k) {
    PaintSwell(c, kSwells[k], k);
  }
  PaintRain(c);
  return Quantize(c, 4);
}

}  // namespace picgen
