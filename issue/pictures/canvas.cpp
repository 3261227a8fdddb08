// The true-colour drawing surface the pictures are painted on, and the shared drawing operations.
#include "canvas.h"

#include <algorithm>
#include <array>

#include "fixed_math.h"

namespace picgen {

// Paints in fixed point: a weight or coverage of 256 is the whole, and a coordinate step of 256 is
// one pixel. RasterPolygon and FillEllipse turn shapes into coverage per pixel, which passes
// through Canvas::Blend to Canvas::Set, where channels are finally clamped, so colour arithmetic
// before it may overshoot. Polygons can also be gathered in a Mask, which PaintMask paints and the
// distance functions measure.
Rgb Mix(Rgb a, Rgb b, int t) {
  return {a.r + (((b.r - a.r) * t) >> 8), a.g + (((b.g - a.g) * t) >> 8),
          a.b + (((b.b - a.b) * t) >> 8)};
}

Rgb Scale(Rgb c, int q8) { return {(c.r * q8) >> 8, (c.g * q8) >> 8, (c.b * q8) >> 8}; }

Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Spaces the stops evenly over t = 0..4096 and needs at least one. With three stops, t = 3072
// gives pos 6144, index 1 and frac 128, halfway between the last two.
Rgb Gradient(std::span<const Rgb> stops, int t) {
  if (stops.size() == 1) return stops[0];
  t = Clamp(t, 0, 4096);
  const int segments = static_cast<int>(stops.size()) - 1;
  const int pos = t * segments;  // 4096 per segment
  // At t = 4096 the shift alone would give an index one past the last segment; held back, frac
  // becomes 256 and Mix returns exactly the last stop.
  const int index = std::min(pos >> 12, segments - 1);
  const int frac = (pos - (index << 12)) >> 4;
  return Mix(stops[index], stops[index + 1], frac);
}

// Needs at least one stop, in ascending order of position. Two stops at the same position make a
// hard edge: t equal to it still gets the earlier colour, the next t starts from the later one.
Rgb GradientAt(std::span<const ColourStop> stops, int t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const int span = stops[i].at - stops[i - 1].at;
      const int f = span == 0 ? 256 : (t - stops[i - 1].at) * 256 / span;
      return Mix(stops[i - 1].colour, stops[i].colour, f);
    }
  }
  return stops.back().colour;
}

Rgb Hue(int hue) {
  // The second modulo brings negative hues into 0..1535, so -256 becomes 1280, the start of the
  // last of six 256-step segments.
  hue = ((hue % 1536) + 1536) % 1536;
  const int f = hue % 256;
  switch (hue / 256) {
    case 0:
      return {255, f, 0};
    case 1:
      return {255 - f, 255, 0};
    case 2:
      return {0, 255, f};
    case 3:
      return {0, 255 - f, 255};
    case 4:
      return {f, 0, 255};
    default:
      return {255, 0, 255 - f};
  }
}

Canvas::Canvas() : pixels_(kWidth * kHeight) {}

// Reads beyond the border repeat the nearest edge pixel, whereas writes there are dropped.
Rgb Canvas::Get(int x, int y) const {
  x = Clamp(x, 0, kWidth - 1);
  y = Clamp(y, 0, kHeight - 1);
  return pixels_[y * kWidth + x];
}

void Canvas::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[y * kWidth + x] = {Clamp(c.r, 0, 255), Clamp(c.g, 0, 255), Clamp(c.b, 0, 255)};
}

void Canvas::Blend(int x, int y, Rgb c, int alpha) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || alpha <= 0) return;
  Set(x, y, Mix(pixels_[y * kWidth + x], c, std::min(alpha, 256)));
}

// The amount may exceed 256 for light stronger than the colour itself; sums saturate in Set, so
// 200 + 100 is stored as 255.
void Canvas::AddLight(int x, int y, Rgb c, int amount) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || amount <= 0) return;
  Set(x, y, Add(pixels_[y * kWidth + x], Scale(c, amount)));
}

// Each result is stored before the next call, so a shader that reads this canvas sees the new
// pixels above and to the left.
void Canvas::Fill(const std::function<Rgb(int, int)>& shader) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) Set(x, y, shader(x, y));
  }
}

// Samples each row at four heights and adds up exact horizontal spans, then calls visit with a
// coverage of 1..256. Spans pair up by the even-odd rule, so where a polygon overlaps itself twice
// there is a hole. Points are in 1/256 pixel and the outline closes itself.
void RasterPolygon(std::span<const Point> points, const std::function<void(int, int, int)>& visit) {
  if (points.size() < 3) return;
  int minY = points[0].y;
  int maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int firstRow = std::max(0, minY >> 8);
  const int lastRow = std::min(kHeight - 1, maxY >> 8);
  // The extra cell takes the write at ib = kWidth, which happens when a span is clamped to the
  // right border.
  std::array<int, kWidth + 1> acc{};
  std::vector<int> crossings;
  const std::size_t n = points.size();
  for (int row = firstRow; row <= lastRow; ++row) {
    acc.fill(0);
    int lo = kWidth;
    int hi = -1;
    for (int sub = 0; sub < 4; ++sub) {
      // The samples sit at 32, 96, 160 and 224 within the row, the middles of its four quarters.
      const std::int64_t ys = row * 256 + 32 + sub * 64;
      crossings.clear();
      for (std::size_t i = 0; i < n; ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % n];
        // One end of the edge counts and the other does not, so a vertex shared by two edges is
        // not counted twice and crossings stay paired. Horizontal edges never match, which also
        // keeps the division below from a zero divisor.
        if ((a.y <= ys && ys < b.y) || (b.y <= ys && ys < a.y)) {
          const std::int64_t x =
              a.x + (static_cast<std::int64_t>(b.x - a.x) * (ys - a.y)) / (b.y - a.y);
          crossings.push_back(static_cast<int>(x));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const int xa = Clamp(crossings[i], 0, kWidth * 256);
        const int xb = Clamp(crossings[i + 1], 0, kWidth * 256);
        if (xb <= xa) continue;
        const int ia = xa >> 8;
        const int ib = xb >> 8;
        if (ia == ib) {
          acc[ia] += xb - xa;
        } else {
          // For a span from 300 to 900, cell 1 gets 212, cell 2 gets 256 and cell 3 gets 132,
          // together the span's length of 600.
          acc[ia] += 256 - (xa & 255);
          for (int k = ia + 1; k < ib; ++k) acc[k] += 256;
          acc[ib] += xb & 255;
        }
        lo = std::min(lo, ia);
        hi = std::max(hi, std::min(ib, kWidth - 1));
      }
    }
    for (int x = lo; x <= hi; ++x) {
      // Four full samples add up to 1024, so this averages them to 256, with rounding.
      const int coverage = (acc[x] + 2) >> 2;
      if (coverage > 0) visit(x, row, std::min(coverage, 256));
    }
  }
}

void FillPolygon(Canvas& canvas, std::span<const Point> points, Rgb colour, int alpha) {
  RasterPolygon(points, [&](int x, int y, int c) { canvas.Blend(x, y, colour, (c * alpha) >> 8); });
}

void FillPolygon(Canvas& canvas, std::span<const Point> points,
                 const std::function<Rgb(int, int)>& shader, int alpha) {
  RasterPolygon(points,
                [&](int x, int y, int c) { canvas.Blend(x, y, shader(x, y), (c * alpha) >> 8); });
}

// Coverage adds up over calls and stops at 256, so two shapes sharing an edge, say 100 and 156 in
// one pixel, leave no seam. A later polygon adds to the mask and cannot cut a hole in it.
void FillPolygon(Mask& mask, std::span<const Point> points) {
  RasterPolygon(points, [&](int x, int y, int c) {
    int& m = mask.v[y * kWidth + x];
    m = std::min(256, m + c);
  });
}

void DrawLine(Canvas& canvas, Point a, Point b, int widthA, int widthB, Rgb colour, int alpha) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  const std::int64_t len = ISqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
  // Without a length there is no direction for the normal; such a line is at most the end disc
  // below.
  if (len > 0) {
    // Unit normal in Q8.
    const std::int64_t nx = -dy * 256 / len;
    const std::int64_t ny = dx * 256 / len;
    const int ha = widthA / 2;
    const int hb = widthB / 2;
    // The corners go round the outline; swapping the last two would cross the sides and leave a
    // bow tie.
    const std::array<Point, 4> quad = {
        Point{static_cast<int>(a.x + nx * ha / 256), static_cast<int>(a.y + ny * ha / 256)},
        Point{static_cast<int>(b.x + nx * hb / 256), static_cast<int>(b.y + ny * hb / 256)},
        Point{static_cast<int>(b.x - nx * hb / 256), static_cast<int>(b.y - ny * hb / 256)},
        Point{static_cast<int>(a.x - nx * ha / 256), static_cast<int>(a.y - ny * ha / 256)}};
    FillPolygon(canvas, quad, colour, alpha);
  }
  // Only the b end is rounded, and only from a width of 1.5 pixels; the a end stays cut straight.
  if (widthB >= 384) FillEllipse(canvas, b, widthB / 2, widthB / 2, colour, alpha);
}

void FillEllipse(Canvas& canvas, Point centre, int rxQ8, int ryQ8, Rgb colour, int alpha) {
  if (rxQ8 <= 0 || ryQ8 <= 0) return;
  const int x0 = (centre.x - rxQ8) >> 8;
  const int x1 = (centre.x + rxQ8) >> 8;
  const int y0 = (centre.y - ryQ8) >> 8;
  const int y1 = (centre.y + ryQ8) >> 8;
  for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y) {
    for (int x = std::max(0, x0); x <= std::min(kWidth - 1, x1); ++x) {
      // Distance in the ellipse's own scale, measured in units of rx (Q8).
      const std::int64_t dx = x * 256 + 128 - centre.x;
      const std::int64_t dy = (static_cast<std::int64_t>(y * 256 + 128 - centre.y) * rxQ8) / ryQ8;
      const int d = static_cast<int>(ISqrt(static_cast<std::uint64_t>(dx * dx + dy * dy)));
      // The edge is a ramp one pixel wide in rx units: with rx = 1024, a distance of 896 gives
      // 256, 1024 gives 128 and 1152 gives 0.
      const int coverage = Clamp(rxQ8 - d + 128, 0, 256);
      if (coverage > 0) canvas.Blend(x, y, colour, (coverage * alpha) >> 8);
    }
  }
}

// The height is 5/6 of the width in pixels, which looks round where pixels are 6/5 as tall as
// wide; AddGlow stretches dy by 6/5 to match.
void FillDisc(Canvas& canvas, Point centre, int radiusQ8, Rgb colour, int alpha) {
  FillEllipse(canvas, centre, radiusQ8, radiusQ8 * 5 / 6, colour, alpha);
}

void AddGlow(Canvas& canvas, Point centre, int radiusQ8, Rgb colour, int strength) {
  if (radiusQ8 <= 0) return;
  for (int y = 0; y < kHeight; ++y) {
    const std::int64_t dy = (y * 256 + 128 - centre.y) * 6 / 5;
    for (int x = 0; x < kWidth; ++x) {
      const std::int64_t dx = x * 256 + 128 - centre.x;
      // (d / r)^2 in Q8
      const std::int64_t q =
          (dx * dx + dy * dy) * 256 / (static_cast<std::int64_t>(radiusQ8) * radiusQ8);
      if (q > 256 * 400) continue;
      // The light is the full strength at the centre, half at one radius and a fifth at two; the
      // test above ends it at 20 radii.
      const int amount = static_cast<int>(static_cast<std::int64_t>(strength) * 256 / (256 + q));
      if (amount > 0) canvas.AddLight(x, y, colour, amount);
    }
  }
}

namespace {

// Sequential Euclidean distance transform: each pixel keeps the offset to its nearest seed.
std::vector<int> DistanceToSeeds(const std::vector<bool>& seed) {
  constexpr int kFar = 1 << 12;
  struct Offset {
    int dx;
    int dy;
  };
  std::vector<Offset> off(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) off[i] = seed[i] ? Offset{0, 0} : Offset{kFar, kFar};
  auto dist2 = [](Offset o) {
    return static_cast<std::int64_t>(o.dx) * o.dx + static_cast<std::int64_t>(o.dy) * o.dy;
  };
  auto relax = [&](int x, int y, int ox, int oy) {
    const int nx = x + ox;
    const int ny = y + oy;
    if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) return;
    Offset cand = off[ny * kWidth + nx];
    // A neighbour that has found no seed yet has nothing to pass on; stepping its placeholder
    // offset would make it look like a real one.
    if (cand.dx >= kFar) return;
    cand.dx += ox;
    cand.dy += oy;
    Offset& cur = off[y * kWidth + x];
    if (dist2(cand) < dist2(cur)) cur = cand;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      relax(x, y, -1, 0);
      relax(x, y, 0, -1);
      relax(x, y, -1, -1);
      relax(x, y, 1, -1);
    }
    // The sweep above carries offsets only rightwards within the row; this one brings those from
    // the right, and must finish before the next row reads this one.
    for (int x = kWidth - 1; x >= 0; --x) relax(x, y, 1, 0);
  }
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = kWidth - 1; x >= 0; --x) {
      relax(x, y, 1, 0);
      relax(x, y, 0, 1);
      relax(x, y, 1, 1);
      relax(x, y, -1, 1);
    }
    for (int x = 0; x < kWidth; ++x) relax(x, y, -1, 0);
  }
  std::vector<int> result(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // Shifting the square by 16 bits leaves 8 fraction bits in the root: offset (3, 4) gives 25 <<
    // 16, whose root is 1280, or 5 pixels. Without any seed, every pixel gets the far value
    // 1048576.
    result[i] = off[i].dx >= kFar
                    ? kFar * 256
                    : static_cast<int>(ISqrt(static_cast<std::uint64_t>(dist2(off[i]) << 16)));
  }
  return result;
}

// Gives 0 to pixels on the chosen side, split at half coverage, and to the others their distance
// to it in 1/256 pixel, never negative.
std::vector<int> SignedSide(const Mask& mask, bool inside) {
  std::vector<bool> seed(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) seed[i] = (mask.v[i] >= 128) == inside;
  std::vector<int> d = DistanceToSeeds(seed);
  // Refine by the coverage of the edge pixels themselves: a pixel half covered lies on the edge.
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const bool in = mask.v[i] >= 128;
    if (in == inside) {
      d[i] = 0;
    } else {
      const int c = inside ? mask.v[i] : 256 - mask.v[i];  // how much of the other side it holds
      // Distances run between pixel centres, so half a pixel is taken off to reach the edge: a
      // direct neighbour at 256 gives 128, or 28 if it is itself covered by 100.
      d[i] = std::max(0, d[i] - 128 - c);
    }
  }
  return d;
}

}  // namespace

std::vector<int> DistanceOutside(const Mask& mask) { return SignedSide(mask, true); }
std::vector<int> DistanceInside(const Mask& mask) { return SignedSide(mask, false); }

void PaintMask(Canvas& canvas, const Mask& mask, const std::function<Rgb(int, int)>& shader) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int c = mask.v[y * kWidth + x];
      if (c > 0) canvas.Blend(x, y, shader(x, y), c);
    }
  }
}

}  // namespace picgen
