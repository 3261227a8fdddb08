// The true-colour drawing surface the pictures are painted on, and the shared drawing operations
// (anti-aliased polygons, discs, tapered lines, glows, coverage masks, distance fields).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace picgen {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// t = 0 gives a, t = 256 gives b.
Rgb Mix(Rgb a, Rgb b, int t);
// Multiplies by q8 / 256.
Rgb Scale(Rgb c, int q8);
Rgb Add(Rgb a, Rgb b);
// A gradient through evenly spaced stops, t in 0..4096.
Rgb Gradient(std::span<const Rgb> stops, int t);
struct ColourStop {
  int at;  // 0..4096
  Rgb colour;
};
// A gradient through stops at their own places (ascending), t in 0..4096.
Rgb GradientAt(std::span<const ColourStop> stops, int t);
// Hue 0..1535 around the colour wheel at full saturation and value.
Rgb Hue(int hue);

class Canvas {
 public:
  Canvas();
  Rgb Get(int x, int y) const;
  void Set(int x, int y, Rgb c);
  // Alpha 0..256 over what is there.
  void Blend(int x, int y, Rgb c, int alpha);
  // Adds light: c * amount / 256, saturating at 255.
  void AddLight(int x, int y, Rgb c, int amount);
  void Fill(const std::function<Rgb(int, int)>& shader);

 private:
  std::vector<Rgb> pixels_;
};

// Coverage 0..256 of every pixel.
struct Mask {
  std::vector<int> v = std::vector<int>(kWidth * kHeight, 0);
  int At(int x, int y) const {
    return x < 0 || y < 0 || x >= kWidth || y >= kHeight ? 0 : v[y * kWidth + x];
  }
};

// Points in Q8 pixel coordinates: (0, 0) is the top-left corner of the top-left pixel.
struct Point {
  int x = 0;
  int y = 0;
};

// Calls visit(x, y, coverage 1..256) for each pixel the polygon touches (even-odd rule, 4 sample
// rows per pixel with exact horizontal coverage).
void RasterPolygon(std::span<const Point> points, const std::function<void(int, int, int)>& visit);

void FillPolygon(Canvas& canvas, std::span<const Point> points, Rgb colour, int alpha = 256);
void FillPolygon(Canvas& canvas, std::span<const Point> points,
                 const std::function<Rgb(int, int)>& shader, int alpha = 256);
void FillPolygon(Mask& mask, std::span<const Point> points);

// A quad from a to b whose width goes from widthA to widthB (Q8), with round ends.
void DrawLine(Canvas& canvas, Point a, Point b, int widthA, int widthB, Rgb colour,
              int alpha = 256);

// Discs and glows are round on the 4:3 monitor, where a pixel is 6/5 as tall as it is wide: a
// disc of radius r spans r columns but r * 5/6 rows either side of its centre.
void FillDisc(Canvas& canvas, Point centre, int radiusQ8, Rgb colour, int alpha = 256);
void FillEllipse(Canvas& canvas, Point centre, int rxQ8, int ryQ8, Rgb colour, int alpha = 256);
// Adds a soft light falling off as 1 / (1 + (d / radius)^2), strength 0..256 at the centre.
void AddGlow(Canvas& canvas, Point centre, int radiusQ8, Rgb colour, int strength);

// Distance in Q8 pixels from each pixel to the nearest pixel whose coverage is on the other side
// of one half: outside pixels get their distance to the shape, inside pixels their distance to
// the outside (the other gets 0).
std::vector<int> DistanceOutside(const Mask& mask);
std::vector<int> DistanceInside(const Mask& mask);

// Paints the mask with a shader, alpha = coverage.
void PaintMask(Canvas& canvas, const Mask& mask, const std::function<Rgb(int, int)>& shader);

}  // namespace picgen
