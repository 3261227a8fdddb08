// The series "a nagy ADD-kiállítás" (ADD1..ADD5): five halls of an exhibition of old computers,
// each a room seen in depth with its exhibit, its visitors and a caption in the reader's font.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "canvas.h"
#include "fixed_math.h"
#include "lettering.h"
#include "picture_set.h"
#include "scene_kit.h"
#include "visitor.h"

namespace picgen {
namespace {

// World units: the camera stands at the origin looking along +z, its eye kEye above the floor.
// The back wall is at z = kBack, the side walls at x = -kSide and +kSide, the ceiling at kCeiling.
constexpr int kEye = 50;
// A world unit at depth z covers kFocal / z pixels. With kBack also 160, one unit on the back wall
// is exactly one pixel.
constexpr int kFocal = 160;
constexpr int kBack = 160;
constexpr int kSide = 100;
constexpr int kCeiling = 100;
constexpr int kCentreX = 160;
constexpr int kCentreY = 80;

// Perspective projection to Q8 pixels; z must be above zero. World y grows upwards and screen y
// downwards, hence kEye - y. For example (-55, 28, 100) lands at x = 160 - 55 * 160 / 100 = 72 and
// y = 80 + 22 * 160 / 100 = 115.2.
Point Project(int x, int y, int z) {
  const std::int64_t sx = kCentreX * 256 + static_cast<std::int64_t>(x) * kFocal * 256 / z;
  const std::int64_t sy = kCentreY * 256 + static_cast<std::int64_t>(kEye - y) * kFocal * 256 / z;
  return {static_cast<int>(sx), static_cast<int>(sy)};
}

// The colours of one hall. The halls fill it by position in a braced list, so the order of the
// fields matters.
struct HallLook {
  Rgb back;
  Rgb side;
  Rgb floorA;
  Rgb floorB;
  Rgb ceiling;
  Rgb lamp;
  int brightness;  // 0..256, how much light the spots throw
};

// Walls, ceiling with lamps, tiled floor, and pools of light under the spots.
void DrawRoom(Canvas& c, const HallLook& h, std::span<const int> spotsX) {
  // Two opposite corners fix the back wall, which faces the camera squarely: columns 60 to 259 and
  // rows 30 to 129.
  const Point backTopLeft = Project(-kSide, kCeiling, kBack);
  const Point backBottomRight = Project(kSide, 0, kBack);
  const int bx0 = backTopLeft.x >> 8;
  const int by0 = backTopLeft.y >> 8;
  const int bx1 = backBottomRight.x >> 8;
  const int by1 = backBottomRight.y >> 8;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb col;
      // The tests run in order: back wall, then floor, then ceiling, and what is left over is side
      // wall. The slanted limits of floor and ceiling start at the back wall's corners.
      if (x >= bx0 && x < bx1 && y >= by0 && y < by1) {
        // The back wall, lit more in its lower middle, with a skirting board.
        const int dx = std::abs(x - 160);
        // Ranges from about 210 at the top corners to 293 at the bottom middle; above 256 the wall
        // colour is brightened.
        col = Scale(h.back, 200 + Clamp(60 - dx / 2, 0, 60) + (y - by0) / 3);
        if (y >= by1 - 3) col = Scale(h.back, 110);
      } else if (y >= by1 && (y - by1) * 100 >= std::abs(x - 160) * 70 - (bx1 - 160) * 70) {
        // The floor: tiles found by casting the pixel back onto the floor plane.
        int tiles = 0;
        // Four samples per pixel, a quarter and three quarters along each axis, soften the tile
        // edges. The count 0..4 times 64 becomes a mix of 0..256.
        for (int s = 0; s < 4; ++s) {
          // Floor pixels lie below the horizon row kCentreY, so dy is positive and the division
          // for z is sound.
          const std::int64_t dy = (y - kCentreY) * 256 + 64 + (s / 2) * 128;
          const std::int64_t dx = (x - kCentreX) * 256 + 64 + (s % 2) * 128;
          // Inverts Project for a floor point: on row 130 the first sample has dy = 12864, so z =
          // 2048000 / 12864 = 159, just in front of the back wall.
          const std::int64_t z = static_cast<std::int64_t>(kEye) * kFocal * 256 / dy;  // Q0
          // The added 1000 keeps wx positive. Without it, division rounding towards zero would
          // make a double-width tile around x = 0.
          const std::int64_t wx = dx * z / (kFocal * 256) + 1000;
          // Tiles are 20 units square; an even sum of the column and row numbers picks floorA.
          tiles += ((wx / 20) + (z / 20)) % 2 == 0 ? 1 : 0;
        }
        col = Mix(h.floorB, h.floorA, tiles * 64);
        // 0 at the back wall, nearly 256 at the bottom of the picture, so the floor gets brighter
        // towards the viewer.
        const int near = Clamp((y - by1) * 256 / (kHeight - by1), 0, 256);
        col = Scale(col, 150 + near / 3);
      } else if (y < by0 && (by0 - y) * 100 >= std::abs(x - 160) * 50 - (bx1 - 160) * 50) {
        col = Scale(h.ceiling, 150 + y);
      } else {
        // Side walls, darker towards the camera.
        const int edge =
            x < 160 ? x * 256 / std::max(1, bx0) : (kWidth - x) * 256 / std::max(1, kWidth - bx1);
        // The edge value is 0 at the picture's border and 256 where the wall meets the back wall.
        // Halfway, 128 gives 120 + 42 = 162.
        col = Scale(h.side, 120 + Clamp(edge, 0, 256) / 3);
      }
      c.Set(x, y, col);
    }
  }
  // Lamps in the ceiling and their light on the floor and the back wall.
  for (int sx : spotsX) {
    const Point lamp = Project(sx, kCeiling, kBack - 30);
    FillEllipse(c, lamp, 6 * 256, 2 * 256, Add(h.lamp, {40, 40, 40}));
    AddGlow(c, lamp, 8 * 256, h.lamp, 160);
    // The pool lies a little nearer the camera than the lamp, at z = 120 against 130.
    const Point pool = Project(sx, 0, kBack - 40);
    for (int y = pool.y / 256 - 20; y < pool.y / 256 + 30; ++y) {
      for (int x = pool.x / 256 - 60; x < pool.x / 256 + 60; ++x) {
        const int dx = x * 256 - pool.x;
        // Height counts three times, which makes the pool a flat ellipse, as a circle on the floor
        // would look.
        const int dy = (y * 256 - pool.y) * 3;
        // Scaled so that q / 256 reaches 256 at 40 pixels sideways or about 13 up and down. The
        // light is zero there, well inside the box being scanned.
        const std::int64_t q =
            (static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy) / (40 * 40);
        const int a = Clamp(256 - static_cast<int>(q / 256), 0, 256);
        // Dividing by 512 means that even brightness 256 adds at most half of the lamp colour at
        // the centre.
        c.AddLight(x, y, h.lamp, a * h.brightness / 512);
      }
    }
    // A soft cone of light.
    const Point top = lamp;
    // 8 pixels wide at the lamp and 68 at the pool.
    const std::array<Point, 4> cone = {Point{top.x - 4 * 256, top.y}, Point{top.x + 4 * 256, top.y},
                                       Point{pool.x + 34 * 256, pool.y},
                                       Point{pool.x - 34 * 256, pool.y}};
    RasterPolygon(cone, [&](int x, int y, int cover) {
      // Fades with the distance below the lamp, down to a floor of 40 that is reached after about
      // 84 pixels, so the cone stays visible down to the pool.
      const int fade = Clamp(256 - (y * 256 - top.y) / 100, 40, 256);
      // Divided by 7 to stay faint: at brightness 200 the strongest value is 200 / 7 = 28 of 256.
      c.AddLight(x, y, h.lamp, cover * fade / 256 * h.brightness / 256 / 7);
    });
  }
}

// A box standing in the room, seen from the camera: its front, its top when below the eye,
// and the side that faces the middle.
struct BoxFaces {
  // Q8 screen corners of the front face, from which callers place details as fractions of its
  // width and height.
  Point frontTopLeft;
  Point frontBottomRight;
};

// There is no depth buffer, so what is drawn later covers what is there: call for farther boxes
// first. Expects x0 < x1, y0 < y1 and z0 < z1, with z0 the nearer face.
BoxFaces DrawBox(Canvas& c, int x0, int x1, int y0, int y1, int z0, int z1, Rgb colour) {
  const Point a = Project(x0, y1, z0);
  const Point b = Project(x1, y1, z0);
  const Point d = Project(x1, y0, z0);
  const Point e = Project(x0, y0, z0);
  // The top shows when it lies below eye height 50 and the bottom when it lies above. A box that
  // spans eye height, such as one from 36 to 68, shows neither.
  if (y1 < kEye) {
    const std::array<Point, 4> top = {a, b, Project(x1, y1, z1), Project(x0, y1, z1)};
    FillPolygon(c, top, Scale(colour, 300));
  } else if (y0 > kEye) {
    const std::array<Point, 4> bottom = {e, d, Project(x1, y0, z1), Project(x0, y0, z1)};
    FillPolygon(c, bottom, Scale(colour, 120));
  }
  // A box left of the middle shows its right side, one right of it its left side. One that
  // straddles x = 0 shows just its front.
  if (x1 < 0) {
    const std::array<Point, 4> side = {b, Project(x1, y1, z1), Project(x1, y0, z1), d};
    FillPolygon(c, side, Scale(colour, 170));
  } else if (x0 > 0) {
    const std::array<Point, 4> side = {a, Project(x0, y1, z1), Project(x0, y0, z1), e};
    FillPolygon(c, side, Scale(colour, 170));
  }
  // Painted last so that it covers the edges it shares with the other faces.
  const std::array<Point, 4> front = {a, b, d, e};
  FillPolygon(c, front, colour);
  return {a, d};
}

// A shadow on the floor under something standing at (x0..x1, z0..z1).
void FloorShadow(Canvas& c, int x0, int x1, int z0, int z1) {
  // Reaches 3 units past the sides and 2 past the front and back. The halls draw it before the
  // box, which then hides the part underneath and leaves a dark rim.
  const std::array<Point, 4> s = {Project(x0 - 3, 0, z0 - 2), Project(x1 + 3, 0, z0 - 2),
                                  Project(x1 + 3, 0, z1 + 2), Project(x0 - 3, 0, z1 + 2)};
  FillPolygon(c, s, {0, 0, 0}, 120);
}

// A visitor seen from behind, standing at (x, z); height in world units.
void DrawVisitor(Canvas& c, int x, int z, int height, const VisitorLook& look) {
  // The figure's height follows from projecting feet and head at the same depth: 46 units at z =
  // 84 become about 87 pixels.
  const Point foot = Project(x, 0, z);
  const Point head = Project(x, height, z);
  DrawVisitorFigure(c, foot, foot.y - head.y, look);
}

// Text in the reader's font inside a screen rectangle (x, y top-left in pixels), scaled by s Q8.
void ScreenText(Canvas& c, const GlyphFont& font, const std::string& text, Point origin, int s,
                Rgb ink) {
  // The origin is a Q8 Point like the others, so callers add 3 * 256 to move three pixels. A scale
  // of 256 is full size; 128 makes an 8 x 16 glyph 4 x 8. Nothing clips the text to the screen it
  // is written on, so the caller must pick a scale that fits.
  const TextBitmap bitmap(font, text);
  const Mask m = TextMask(bitmap, origin, s, s, false);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if (m.v[i] > 0) c.Blend(i % kWidth, i / kWidth, ink, m.v[i]);
  }
}

// Scan lines and a curved glass sheen on a screen rectangle.
void ScreenGlass(Canvas& c, int x0, int y0, int x1, int y1) {
  // Takes whole pixels with the far edges excluded. Call it after the screen's contents, because
  // it darkens and lightens what is already there.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if ((y - y0) % 2 == 1) c.Blend(x, y, {0, 0, 0}, 50);
      // Offsets are in 1/256 of the screen's size, measured from a highlight in its upper left
      // part, so the sheen looks alike on screens of different sizes.
      const int dx = (x - x0) * 256 / std::max(1, x1 - x0) - 80;
      const int dy = (y - y0) * 256 / std::max(1, y1 - y0) - 60;
      // 60 at the highlight, falling to zero once dx * dx + 2 * dy * dy reaches 30000, which is
      // about 173 straight sideways.
      const int sheen = Clamp(60 - (dx * dx + dy * dy * 2) / 500, 0, 60);
      c.AddLight(x, y, {255, 255, 255}, sheen);
    }
  }
}

// The exhibition's banner hangs on the back wall, behind the exhibits.
void Banner(Canvas& c, const FontSet& fonts) {
  DrawCaptionPlate(c, fonts[1], ToCodePage("a nagy ADD-kiállítás"), 160, 34, {255, 240, 200},
                   {60, 20, 20}, 220);
}

// The hall's name on a plate in front of everything.
void Caption(Canvas& c, const FontSet& fonts, const std::string& hall) {
  // The halls call this last; anything painted afterwards could cover the plate.
  DrawCaptionPlate(c, fonts[1], ToCodePage(hall), 160, 180, {255, 255, 255}, {10, 10, 30}, 200);
}

// Hall 1: home computers, a keyboard computer with its television and tape recorder.
void HomeComputers(Canvas& c, const FontSet& fonts) {
  // World x positions of the spots. DrawRoom makes a lamp, a cone and a pool of light for each.
  static constexpr int kSpots[] = {-45, 45};
  DrawRoom(c,
           {{150, 60, 60},
            {110, 50, 60},
            {200, 190, 170},
            {90, 60, 50},
            {70, 50, 50},
            {255, 230, 180},
            200},
           kSpots);
  Banner(c, fonts);
  FloorShadow(c, -55, 55, 100, 130);
  DrawBox(c, -55, 55, 0, 28, 100, 130, {210, 205, 195});
  // The television behind.
  DrawBox(c, -34, 2, 28, 60, 112, 128, {60, 50, 45});
  // Two corners of the glass, 3 units inside the front of the television box and at the same
  // depth, 112.
  const Point s0 = Project(-31, 57, 112);
  const Point s1 = Project(-1, 33, 112);
  // The front is parallel to the picture, so two projected corners give an upright rectangle. The
  // other screens are built the same way.
  FillPolygon(c, std::array<Point, 4>{s0, Point{s1.x, s0.y}, s1, Point{s0.x, s1.y}}, {60, 60, 200});
  ScreenText(c, fonts[4], "READY.", {s0.x + 3 * 256, s0.y + 4 * 256}, 160, {160, 160, 255});
  // The cursor block: 5 pixels wide, one character cell at scale 160 (8 * 160 / 256), placed just
  // below the text, which ends at row 14.
  FillPolygon(c,
              std::array<Point, 4>{
                  Point{s0.x + 3 * 256, s0.y + 16 * 256}, Point{s0.x + 8 * 256, s0.y + 16 * 256},
                  Point{s0.x + 8 * 256, s0.y + 22 * 256}, Point{s0.x + 3 * 256, s0.y + 22 * 256}},
              {160, 160, 255});
  ScreenGlass(c, s0.x >> 8, s0.y >> 8, s1.x >> 8, s1.y >> 8);
  // The computer: a dark wedge with rows of keys.
  DrawBox(c, -40, 10, 28, 34, 100, 110, {50, 40, 40});
  // The top of the case rises from 34 at the front to 38 at the back.
  const std::array<Point, 4> slope = {Project(-40, 34, 100), Project(10, 34, 100),
                                      Project(10, 38, 110), Project(-40, 38, 110)};
  FillPolygon(c, slope, {80, 64, 60});
  for (int row = 0; row < 4; ++row) {
    for (int key = 0; key < 12; ++key) {
      // Odd rows are shifted by one unit so that the keys are staggered.
      const int kx = -38 + key * 4 + (row % 2);
      const int kz = 101 + row * 2;
      // Follows the slope of 4 units in 10, rounded down: the rows sit at 34, 35, 36 and 36. The
      // caps are drawn one unit higher to lie on top of the case.
      const int ky = 34 + (kz - 100) * 4 / 10;
      const std::array<Point, 4> cap = {Project(kx, ky + 1, kz), Project(kx + 3, ky + 1, kz),
                                        Project(kx + 3, ky + 1, kz + 2),
                                        Project(kx, ky + 1, kz + 2)};
      FillPolygon(c, cap, row == 3 && key > 3 && key < 9 ? Rgb{200, 190, 170} : Rgb{150, 130, 110});
    }
  }
  // Rainbow stripe on the case and a tape recorder beside it.
  for (int k = 0; k < 4; ++k) {
    const Rgb stripe =
        k == 0 ? Rgb{230, 50, 40}
               : (k == 1 ? Rgb{240, 160, 30} : (k == 2 ? Rgb{60, 170, 60} : Rgb{50, 100, 220}));
    // Stripes one unit wide with one unit between them, on the front of the computer at z = 100.
    FillPolygon(c,
                std::array<Point, 4>{Project(2 + k * 2, 33, 100), Project(3 + k * 2, 33, 100),
                                     Project(3 + k * 2, 29, 100), Project(2 + k * 2, 29, 100)},
                stripe);
  }
  DrawBox(c, 18, 44, 28, 36, 102, 116, {40, 40, 44});
  const Point t0 = Project(22, 35, 102);
  const Point t1 = Project(40, 30, 102);
  FillPolygon(c, std::array<Point, 4>{t0, Point{t1.x, t0.y}, t1, Point{t0.x, t1.y}}, {90, 90, 100});
  // The two reels stand at one third and two thirds of the window, each 1.5 pixels in radius.
  FillDisc(c, {t0.x + (t1.x - t0.x) / 3, (t0.y + t1.y) / 2}, 256 + 128, {20, 20, 20});
  FillDisc(c, {t0.x + (t1.x - t0.x) * 2 / 3, (t0.y + t1.y) / 2}, 256 + 128, {20, 20, 20});
  // The visitors stand nearer than the plinth's front at z = 100, so they are painted after it.
  DrawVisitor(c, -70, 84, 46,
              {{40, 60, 110}, {60, 40, 20}, {50, 46, 40}, HairStyle::Short, Pose::Pointing});
  DrawVisitor(c, 72, 76, 42, {{120, 50, 40}, {200, 170, 90}, {30, 30, 50}, HairStyle::Long});
  Caption(c, fonts, "I. terem · Otthoni számítógépek");
}

// Hall 2: mainframes, cabinets with tape reels and lamp panels along the back.
void Mainframes(Canvas& c, const FontSet& fonts) {
  static constexpr int kSpots[] = {-60, 0, 60};
  DrawRoom(c,
           {{120, 130, 150},
            {90, 100, 120},
            {170, 175, 180},
            {120, 125, 135},
            {200, 205, 210},
            {230, 245, 255},
            170},
           kSpots);
  Banner(c, fonts);
  // A fixed seed gives the same lamps on each run. Every lamp takes one number, so adding a draw
  // or changing the grid changes the lamps that follow.
  Rng rng(2);
  for (int k = 0; k < 5; ++k) {
    // Cabinets 32 units wide with gaps of 4, from -88 to 88, inside the walls at 100.
    const int x0 = -88 + k * 36;
    const int x1 = x0 + 32;
    FloorShadow(c, x0, x1, 140, 156);
    const BoxFaces f = DrawBox(c, x0, x1, 0, 76, 140, 156, {190, 195, 200});
    // Width and height of the front in Q8 pixels, about 36 and 86 pixels. The fittings are
    // fractions of these and move along if the cabinet is resized.
    const int w = f.frontBottomRight.x - f.frontTopLeft.x;
    const int h = f.frontBottomRight.y - f.frontTopLeft.y;
    if (k % 2 == 0) {
      // Tape unit: two reels behind a window.
      const Point wa{f.frontTopLeft.x + w / 10, f.frontTopLeft.y + h / 12};
      const Point wb{f.frontBottomRight.x - w / 10, f.frontTopLeft.y + h / 2};
      FillPolygon(c, std::array<Point, 4>{wa, Point{wb.x, wa.y}, wb, Point{wa.x, wb.y}},
                  {40, 44, 54});
      for (int r = 0; r < 2; ++r) {
        // The centres lie at one quarter and three quarters of the window's height.
        const Point centre{wa.x + (wb.x - wa.x) / 2, wa.y + (wb.y - wa.y) * (1 + 2 * r) / 4};
        const int radius = (wb.x - wa.x) * 4 / 10;
        FillDisc(c, centre, radius, {70, 60, 50});
        FillDisc(c, centre, radius * 6 / 10, {150, 150, 160});
        for (int spoke = 0; spoke < 3; ++spoke) {
          // Three spokes a third of a turn apart. The k and r terms turn each reel differently so
          // that they don't look copied.
          const int a = spoke * kFullTurn / 3 + k * 300 + r * 500;
          DrawLine(
              c, centre,
              {centre.x + Cos(a) * radius / 2 / kOne14, centre.y + Sin(a) * radius / 2 / kOne14},
              200, 200, {60, 60, 70});
        }
        FillDisc(c, centre, radius / 6, {40, 40, 40});
      }
      ScreenGlass(c, wa.x >> 8, wa.y >> 8, wb.x >> 8, wb.y >> 8);
    } else {
      // Lamp panel.
      const int rows = 8;
      const int cols = 5;
      for (int r = 0; r < rows; ++r) {
        for (int q = 0; q < cols; ++q) {
          // Dividing by cols + 1 leaves equal margins: lamps at 1/6 to 5/6 of the width. The rows
          // run from 10% to 45% of the height, above the switches.
          const Point p{f.frontTopLeft.x + w * (q + 1) / (cols + 1),
                        f.frontTopLeft.y + h / 10 + h * r / 20};
          const int on = rng.Range(0, 2);
          const Rgb lampColour =
              r < 3 ? Rgb{255, 80, 60} : (r < 6 ? Rgb{255, 210, 80} : Rgb{90, 255, 120});
          // A lamp that is off is still drawn, at 70/256 of its colour, so the grid stays
          // complete.
          FillDisc(c, p, 200, on ? lampColour : Scale(lampColour, 70));
          if (on) c.AddLight(p.x >> 8, p.y >> 8, lampColour, 120);
        }
      }
    }
    // Switches low on every cabinet.
    for (int q = 0; q < 6; ++q) {
      // Six switches at sevenths of the width, each one pixel wide and two tall.
      const Point p{f.frontTopLeft.x + w * (q + 1) / 7, f.frontTopLeft.y + h * 78 / 100};
      FillPolygon(c,
                  std::array<Point, 4>{Point{p.x - 128, p.y}, Point{p.x + 128, p.y},
                                       Point{p.x + 128, p.y + 512}, Point{p.x - 128, p.y + 512}},
                  {40, 40, 50});
    }
  }
  // The operator's console in front.
  FloorShadow(c, -30, 30, 104, 118);
  // Nearer than the cabinets (z 104 against 140), so painted after them. The terminal's base at 26
  // rests on the desk's top.
  DrawBox(c, -30, 30, 0, 26, 104, 118, {170, 120, 60});
  DrawBox(c, -20, 20, 26, 46, 110, 118, {200, 200, 190});
  const Point s0 = Project(-16, 43, 110);
  const Point s1 = Project(16, 29, 110);
  FillPolygon(c, std::array<Point, 4>{s0, Point{s1.x, s0.y}, s1, Point{s0.x, s1.y}}, {10, 30, 10});
  // At scale 128 a line is 8 pixels high, so the second one starts 8 pixels lower, at 10. Both fit
  // the screen's 20 pixels.
  ScreenText(c, fonts[4], "RUN JOB", {s0.x + 2 * 256, s0.y + 2 * 256}, 128, {80, 255, 100});
  ScreenText(c, fonts[4], "READY", {s0.x + 2 * 256, s0.y + 10 * 256}, 128, {80, 255, 100});
  ScreenGlass(c, s0.x >> 8, s0.y >> 8, s1.x >> 8, s1.y >> 8);
  DrawVisitor(c, -58, 82, 47,
              {{70, 70, 70}, {140, 130, 120}, {36, 36, 40}, HairStyle::Bald, Pose::HandsInPockets});
  DrawVisitor(c, 50, 90, 44, {{150, 120, 60}, {90, 60, 30}, {60, 40, 30}, HairStyle::Long});
  DrawVisitor(
      c, 62, 96, 30,
      {{200, 60, 60}, {240, 200, 120}, {40, 50, 90}, HairStyle::Short, Pose::Pointing, true, -1});
  Caption(c, fonts, "II. terem · Nagyszámítógépek");
}

// Hall 3: the PC, a desktop box with its monitor, keyboard and a fan of floppy disks.
void PersonalComputers(Canvas& c, const FontSet& fonts) {
  // A single spot over the middle; its brightness of 256 is the top of the range.
  static constexpr int kSpots[] = {0};
  DrawRoom(c,
           {{70, 110, 90},
            {50, 85, 70},
            {170, 160, 140},
            {110, 100, 90},
            {60, 70, 60},
            {255, 240, 200},
            256},
           kSpots);
  Banner(c, fonts);
  FloorShadow(c, -46, 46, 96, 126);
  // The parts are stacked by height: plinth to 24, system unit to 36, monitor to 68. Changing one
  // height means moving everything above it.
  DrawBox(c, -46, 46, 0, 24, 96, 126, {40, 40, 46});
  // The system unit and the monitor standing on it.
  DrawBox(c, -30, 30, 24, 36, 104, 124, {215, 205, 180});
  const Point drive0 = Project(6, 33, 104);
  const Point drive1 = Project(24, 31, 104);
  FillPolygon(
      c, std::array<Point, 4>{drive0, Point{drive1.x, drive0.y}, drive1, Point{drive0.x, drive1.y}},
      {60, 60, 60});
  FillDisc(c, Project(-24, 30, 104), 160, {90, 255, 90});
  DrawBox(c, -22, 22, 36, 68, 108, 124, {220, 212, 190});
  const Point s0 = Project(-18, 65, 108);
  const Point s1 = Project(18, 40, 108);
  FillPolygon(c, std::array<Point, 4>{s0, Point{s1.x, s0.y}, s1, Point{s0.x, s1.y}}, {6, 6, 10});
  // The magazine's folder listed, then its reader about to start.
  static constexpr const char* kPrompt[] = {"C:\\>dir", "VX11  EXE", "VX11  DAT", "C:\\>vx11_"};
  // Eight pixels, the height of a 16-row glyph at scale 128. Four lines from row 2 end at 34,
  // inside a screen about 37 pixels high.
  const int lineStep = 8 * 256;
  for (int line = 0; line < 4; ++line) {
    ScreenText(c, fonts[1], kPrompt[line], {s0.x + 2 * 256, s0.y + 2 * 256 + line * lineStep}, 128,
               {200, 200, 200});
  }
  AddGlow(c, {(s0.x + s1.x) / 2, (s0.y + s1.y) / 2}, 20 * 256, {60, 80, 120}, 60);
  ScreenGlass(c, s0.x >> 8, s0.y >> 8, s1.x >> 8, s1.y >> 8);
  // Keyboard.
  const std::array<Point, 4> kb = {Project(-28, 25, 97), Project(28, 25, 97), Project(28, 27, 103),
                                   Project(-28, 27, 103)};
  // A sloping slab just above the plinth's top at 24, in front of the system unit at z = 104.
  FillPolygon(c, kb, {200, 190, 170});
  for (int row = 0; row < 3; ++row) {
    for (int key = 0; key < 16; ++key) {
      // A pitch of 3.4 units, rounded down: 0, 3, 6, 10, 13, 17. With caps 3 units wide a gap
      // opens now and then, and the last key ends at 27, inside the slab's edge at 28.
      const int kx = -27 + key * 34 / 10;
      const int kz = 98 + row * 2;
      const std::array<Point, 4> cap = {Project(kx, 27, kz), Project(kx + 3, 27, kz),
                                        Project(kx + 3, 27, kz + 1), Project(kx, 27, kz + 1)};
      FillPolygon(c, cap, {140, 135, 120});
    }
  }
  // Floppy disks fanned out on the plinth's front.
  for (int k = 0; k < 5; ++k) {
    // Only the corner is projected. The disk itself is a fixed 12 pixels square, drawn flat
    // against the plinth's front, and the corners are about 28 pixels apart.
    const Point corner = Project(-40 + k * 17, 20, 96);
    const int size = 12 * 256;
    const Rgb disk = k % 2 == 0 ? Rgb{30, 30, 36} : Rgb{40, 60, 140};
    FillPolygon(c,
                std::array<Point, 4>{corner, Point{corner.x + size, corner.y},
                                     Point{corner.x + size, corner.y + size},
                                     Point{corner.x, corner.y + size}},
                disk);
    // The metal slide: the middle half of the width and the top third of the height.
    FillPolygon(c,
                std::array<Point, 4>{Point{corner.x + size / 4, corner.y},
                                     Point{corner.x + size * 3 / 4, corner.y},
                                     Point{corner.x + size * 3 / 4, corner.y + size / 3},
                                     Point{corner.x + size / 4, corner.y + size / 3}},
                {190, 190, 200});
    // The label: the lower half, with a sixth left free on either side.
    FillPolygon(c,
                std::array<Point, 4>{Point{corner.x + size / 6, corner.y + size / 2},
                                     Point{corner.x + size * 5 / 6, corner.y + size / 2},
                                     Point{corner.x + size * 5 / 6, corner.y + size},
                                     Point{corner.x + size / 6, corner.y + size}},
                {235, 230, 215});
  }
  DrawVisitor(c, -62, 80, 45, {{90, 40, 90}, {20, 20, 20}, {30, 30, 36}, HairStyle::Long});
  DrawVisitor(c, 64, 86, 48,
              {{50, 56, 50}, {120, 80, 40}, {40, 36, 30}, HairStyle::Cap, Pose::HandsInPockets});
  Caption(c, fonts, "III. terem · A PC és a DOS");
}

// Hall 4: game machines, three arcade cabinets glowing in a dark hall.
void Arcades(Canvas& c, const FontSet& fonts) {
  static constexpr int kSpots[] = {-50, 50};
  DrawRoom(
      c,
      {{40, 20, 60}, {30, 16, 50}, {60, 20, 80}, {20, 10, 40}, {20, 12, 30}, {255, 80, 200}, 130},
      kSpots);
  Banner(c, fonts);
  static constexpr Rgb kMarquee[] = {{255, 60, 60}, {60, 200, 255}, {255, 220, 40}};
  static constexpr const char* kNames[] = {"ŰRHAJÓ", "LABIRINTUS", "FOCI"};
  for (int k = 0; k < 3; ++k) {
    // Cabinets 36 units wide, 10 apart. The middle one spans x = 0, so DrawBox gives it no side
    // face.
    const int x0 = -66 + k * 46;
    const int x1 = x0 + 36;
    FloorShadow(c, x0, x1, 120, 140);
    // The body is a dark shade of the sign's colour, so each machine keeps to one hue.
    const Rgb body = Scale(kMarquee[k], 90);
    const BoxFaces f = DrawBox(c, x0, x1, 0, 62, 120, 140, body);
    const int w = f.frontBottomRight.x - f.frontTopLeft.x;
    const int h = f.frontBottomRight.y - f.frontTopLeft.y;
    // Marquee.
    const Point m0{f.frontTopLeft.x + w / 12, f.frontTopLeft.y + h / 20};
    const Point m1{f.frontBottomRight.x - w / 12, f.frontTopLeft.y + h * 16 / 100};
    FillPolygon(c, std::array<Point, 4>{m0, Point{m1.x, m0.y}, m1, Point{m0.x, m1.y}},
                Mix(kMarquee[k], {255, 255, 255}, 120));
    // Converted before it is measured: the size is used as the number of letters, and accented
    // letters take two bytes in UTF-8.
    const std::string name = ToCodePage(kNames[k]);
    // A long name is lettered smaller so that it stays on its sign.
    const int letters = static_cast<int>(name.size());
    // The sign is about 40 pixels wide, less 2 for margins. Ten letters give 9729 / 80 = 121,
    // while four or six letters would allow more and are held at 160.
    const int scale = std::min(160, (m1.x - m0.x - 2 * 256) / (letters * 8));
    // Already in Q8, because 8 glyph columns are multiplied by a Q8 scale; half of it is taken off
    // the sign's middle to centre the name.
    const int textW = letters * 8 * scale;
    ScreenText(c, fonts[2], name, {(m0.x + m1.x) / 2 - textW / 2, m0.y + 1 * 256}, scale,
               {30, 10, 40});
    AddGlow(c, {(m0.x + m1.x) / 2, (m0.y + m1.y) / 2}, 14 * 256, kMarquee[k], 90);
    // Screen with a little game on it.
    const Point s0{f.frontTopLeft.x + w / 8, f.frontTopLeft.y + h * 22 / 100};
    const Point s1{f.frontBottomRight.x - w / 8, f.frontTopLeft.y + h * 52 / 100};
    FillPolygon(c, std::array<Point, 4>{s0, Point{s1.x, s0.y}, s1, Point{s0.x, s1.y}}, {4, 4, 16});
    // Each cabinet has its own fixed seed, so the screens differ from one another but not between
    // runs.
    Rng rng(40 + k);
    // Whole pixels from here on, because Canvas::Set takes pixel positions.
    const int sw = (s1.x - s0.x) >> 8;
    const int sh = (s1.y - s0.y) >> 8;
    for (int i = 0; i < 14; ++i) {
      // Stops short of the right edge since each sprite also sets the pixel to its right.
      const int gx = (s0.x >> 8) + rng.Range(1, sw - 2);
      const int gy = (s0.y >> 8) + rng.Range(1, sh - 2);
      const Rgb sprite = i % 3 == 0 ? Rgb{255, 255, 255} : kMarquee[(k + i) % 3];
      c.Set(gx, gy, sprite);
      c.Set(gx + 1, gy, sprite);
    }
    // The first cabinet alone gets a grid of 3 by 5 small figures, four pixels each, spread over
    // the screen's width less a margin.
    if (k == 0) {
      for (int r = 0; r < 3; ++r) {
        for (int q = 0; q < 5; ++q) {
          const int gx = (s0.x >> 8) + 2 + q * (sw - 4) / 5;
          const int gy = (s0.y >> 8) + 3 + r * 4;
          c.Set(gx, gy, {120, 255, 120});
          c.Set(gx + 1, gy, {120, 255, 120});
          c.Set(gx, gy + 1, {120, 255, 120});
          c.Set(gx + 2, gy + 1, {120, 255, 120});
        }
      }
    }
    // Comes after the sprites so that the scan lines and sheen lie over the game as well.
    ScreenGlass(c, s0.x >> 8, s0.y >> 8, s1.x >> 8, s1.y >> 8);
    AddGlow(c, {(s0.x + s1.x) / 2, (s0.y + s1.y) / 2}, 12 * 256, {90, 90, 200}, 60);
    // Control panel with a joystick and buttons.
    const Point p0{f.frontTopLeft.x, f.frontTopLeft.y + h * 58 / 100};
    const Point p1{f.frontBottomRight.x, f.frontTopLeft.y + h * 66 / 100};
    FillPolygon(c, std::array<Point, 4>{p0, Point{p1.x, p0.y}, p1, Point{p0.x, p1.y}},
                Scale(kMarquee[k], 50));
    const Point stick{p0.x + w / 3, p0.y + 256};
    DrawLine(c, stick, {stick.x, stick.y - 3 * 256}, 160, 160, {40, 40, 40});
    // The knob is centred on the top end of the stick, 3 pixels above its foot, and is drawn after
    // it to cover that end.
    FillDisc(c, {stick.x, stick.y - 3 * 256}, 256, {230, 30, 30});
    FillDisc(c, {p0.x + w * 2 / 3, p0.y + 384}, 200, {255, 230, 60});
    FillDisc(c, {p0.x + w * 8 / 10, p0.y + 384}, 200, {60, 200, 255});
  }
  DrawVisitor(c, -20, 96, 42,
              {{30, 30, 60}, {180, 100, 40}, {50, 60, 90}, HairStyle::Short, Pose::ArmsDown, true});
  DrawVisitor(
      c, 58, 88, 47,
      {{60, 30, 30}, {20, 20, 20}, {30, 30, 30}, HairStyle::Short, Pose::Pointing, false, -1});
  Caption(c, fonts, "IV. terem · Játékgépek");
}

// Hall 5: the demo scene, a wall of monitors each running its own effect in a dark room.
void DemoWall(Canvas& c, const FontSet& fonts) {
  static constexpr int kSpots[] = {0};
  DrawRoom(
      c,
      {{26, 26, 34}, {18, 18, 26}, {40, 40, 52}, {24, 24, 32}, {14, 14, 20}, {140, 160, 255}, 90},
      kSpots);
  Banner(c, fonts);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Twelve monitors 33 by 21 units, placed every 37 across and every 23 up; row 0 is the
      // lowest.
      const int x0 = -72 + col * 37;
      const int y0 = 4 + row * 23;
      const BoxFaces f = DrawBox(c, x0, x0 + 33, y0, y0 + 21, 146, 158, {50, 50, 56});
      // Leaves a frame of two pixels around the screen, about 32 by 19 pixels inside.
      const int sx0 = (f.frontTopLeft.x >> 8) + 2;
      const int sy0 = (f.frontTopLeft.y >> 8) + 2;
      const int sx1 = (f.frontBottomRight.x >> 8) - 2;
      const int sy1 = (f.frontBottomRight.y >> 8) - 2;
      // Twelve monitors over six effects: each appears twice, and a row of four never repeats one.
      const int effect = (row * 4 + col) % 6;
      for (int y = sy0; y < sy1; ++y) {
        for (int x = sx0; x < sx1; ++x) {
          // Counted from the monitor's own corner, so an effect does not depend on where the
          // monitor hangs.
          const int u = x - sx0;
          const int v = y - sy0;
          Rgb px;
          switch (effect) {
            case 0: {  // plasma
              const int p = Sin(u * 90) + Sin(v * 120 + u * 30) + Sin((u + v) * 60);
              px = Hue(p / 32 + 768);
              px = Scale(px, 200);
              break;
            }
            case 1: {  // copper bars
              const int bar = Sin(v * 260 + col * 400);
              // A full sine of 16384 / 64 gives 256. The negative half of the wave is clamped to
              // black, which separates the bars.
              px = Scale(Hue(v * 50 + row * 300), Clamp(bar / 64, 0, 256));
              break;
            }
            case 2: {  // starfield
              // About one pixel in 23 becomes a star. The column is part of the hash, so the two
              // starfields, in columns 2 and 0, differ.
              px = (Hash(u, v, 5 + col) % 23 == 0) ? Rgb{255, 255, 255} : Rgb{0, 0, 20};
              break;
            }
            case 3: {  // tunnel rings
              const int d = static_cast<int>(
                  ISqrt(static_cast<std::uint64_t>((u - 14) * (u - 14) + (v - 9) * (v - 9) * 2)));
              // Rings two pixels wide around (14, 9), near the middle of the screen.
              px = (d / 2) % 2 == 0 ? Rgb{255, 60, 160} : Rgb{30, 0, 60};
              break;
            }
            case 4: {  // checkerboard zoom
              // The squares widen downwards: one pixel at v = 0 (u * 3 / 3), six at v = 15 (u * 3
              // / 18). The added 3 and 2 also keep the top row from dividing by zero.
              px = (((u * 3 / (v + 3)) + (40 / (v + 2))) % 2) == 0 ? Rgb{240, 240, 80}
                                                                   : Rgb{40, 80, 200};
              break;
            }
            default: {  // scroller on black
              // Just the background here. The text is a whole bitmap, so it is drawn once after
              // the pixel loop, which would otherwise paint over it.
              px = {0, 0, 0};
              break;
            }
          }
          c.Set(x, y, px);
        }
      }
      if (effect == 5) {
        ScreenText(c, fonts[3], "HELLO", {sx0 * 256 + 256, sy0 * 256 + 3 * 256}, 128,
                   {255, 200, 60});
      }
      ScreenGlass(c, sx0, sy0, sx1, sy1);
      // Half the sum of the edges times 256, the screen's middle in Q8.
      AddGlow(c, {(sx0 + sx1) * 128, (sy0 + sy1) * 128}, 14 * 256, {80, 90, 160}, 40);
    }
  }
  DrawVisitor(
      c, -40, 70, 47,
      {{24, 24, 34}, {14, 12, 12}, {16, 16, 20}, HairStyle::Long, Pose::ArmsDown, false, 1, 110});
  DrawVisitor(c, -22, 76, 44,
              {{30, 22, 34},
               {14, 12, 12},
               {18, 16, 20},
               HairStyle::Short,
               Pose::HandsInPockets,
               false,
               1,
               110});
  DrawVisitor(
      c, 30, 72, 48,
      {{20, 20, 28}, {14, 12, 12}, {16, 16, 20}, HairStyle::Cap, Pose::Pointing, false, -1, 110});
  DrawVisitor(
      c, 56, 80, 36,
      {{36, 24, 24}, {14, 12, 12}, {20, 18, 22}, HairStyle::Short, Pose::ArmsDown, true, 1, 110});
  Caption(c, fonts, "V. terem · A demószcéna");
}

}  // namespace

// Paints one hall on a fresh canvas. Halls 1 to 4 have their own case; any other number gives the
// demo wall.
IndexedPicture MakeExhibitionHall(const FontSet& fonts, int hall) {
  Canvas c;
  switch (hall) {
    case 1:
      HomeComputers(c, fonts);
      break;
    case 2:
      Mainframes(c, fonts);
      break;
    case 3:
      PersonalComputers(c, fonts);
      break;
    case 4:
      Arcades(c, fonts);
      break;
    default:
      DemoWall(c, fonts);
      break;
  }
  // Done once at the very end, because the blending and added light above need full colour values,
  // not palette indices.
  return Quantize(c, 4);
}

}  // namespace picgen
