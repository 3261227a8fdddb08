// The exhibition's visitors: a person from behind built from a head, neck, shoulders, a coat,
// arms, hands, legs and shoes, in the proportions of a grown-up or a child.
#include "visitor.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "fixed_math.h"

namespace picgen {
namespace {

const Rgb kSkinLit{206, 160, 128};
const Rgb kShoe{22, 18, 16};

// Places the figure's points: X and Y in thousandths of its height from the top of the head, X
// widened by 6/5 because a row of the picture is taller than a column is wide.
struct Body {
  Point foot;
  int heightQ8;
  Point At(int x, int y) const {
    return {foot.x + x * heightQ8 * 6 / 5 / 1000, foot.y - heightQ8 + y * heightQ8 / 1000};
  }
  int Across(int px) const { return (px * 256 - foot.x) * 1000 * 5 / 6 / heightQ8; }
  int Down(int py) const { return (py * 256 - foot.y + heightQ8) * 1000 / heightQ8; }
};

// Cloth lit from the lamps above: lighter at the shoulders, darker low down and at the sides.
Rgb Shaded(const Body& b, Rgb cloth, int px, int py) {
  const int across = std::abs(b.Across(px));
  const int down = b.Down(py);
  return Scale(cloth, Clamp(300 - down / 4 - across * across / 180, 90, 320));
}

void Part(Canvas& c, const Body& b, std::initializer_list<Point> thousandths, Rgb cloth) {
  std::vector<Point> points;
  for (const Point& p : thousandths) points.push_back(b.At(p.x, p.y));
  FillPolygon(c, points, [&](int x, int y) { return Shaded(b, cloth, x, y); });
}

void Ellipse(Canvas& c, const Body& b, int x, int y, int rx, int ry, Rgb colour) {
  FillEllipse(c, b.At(x, y), rx * b.heightQ8 * 6 / 5 / 1000, ry * b.heightQ8 / 1000, colour);
}

}  // namespace

void DrawVisitorFigure(Canvas& c, Point foot, int heightQ8, const VisitorLook& look) {
  const Body b{foot, heightQ8};
  const Rgb kSkin = Scale(kSkinLit, look.skinLight);
  // The shadow on the floor.
  FillEllipse(c, foot, heightQ8 * 22 / 100, heightQ8 * 4 / 100, {0, 0, 0}, 110);
  // Legs with a gap between them, and shoes.
  Part(c, b, {{-95, 570}, {-8, 570}, {-18, 955}, {-78, 955}}, look.trousers);
  Part(c, b, {{8, 570}, {95, 570}, {78, 955}, {18, 955}}, look.trousers);
  Ellipse(c, b, -50, 968, 44, 28, kShoe);
  Ellipse(c, b, 50, 968, 44, 28, kShoe);
  // Arms first where they go behind the coat's edge, hands at the ends.
  const bool pockets = look.pose == Pose::HandsInPockets;
  for (int side = -1; side <= 1; side += 2) {
    const bool pointing = look.pose == Pose::Pointing && side == look.pointTowards;
    if (pointing) {
      // Raised forward and to the side, towards the exhibit.
      Part(c, b,
           {{side * 110, 170},
            {side * 160, 175},
            {side * 300, 250},
            {side * 290, 290},
            {side * 150, 240}},
           Scale(look.coat, 220));
      Ellipse(c, b, side * 305, 268, 22, 22, kSkin);
    } else if (pockets) {
      Part(c, b,
           {{side * 115, 170},
            {side * 165, 180},
            {side * 170, 380},
            {side * 125, 440},
            {side * 100, 430}},
           Scale(look.coat, 220));
    } else {
      Part(c, b, {{side * 112, 170}, {side * 162, 180}, {side * 172, 500}, {side * 128, 505}},
           Scale(look.coat, 220));
      Ellipse(c, b, side * 150, 525, 22, 26, kSkin);
    }
  }
  // The coat: rounded shoulders, narrowing to the waist, a little wider at the hem.
  Part(c, b,
       {{-40, 138},
        {40, 138},
        {110, 160},
        {140, 190},
        {128, 330},
        {118, 430},
        {130, 600},
        {-130, 600},
        {-118, 430},
        {-128, 330},
        {-140, 190},
        {-110, 160}},
       look.coat);
  // The back seam and the vent.
  const Point seamTop = b.At(0, 170);
  const Point seamBottom = b.At(0, 600);
  DrawLine(c, seamTop, seamBottom, 90, 110, Scale(look.coat, 150));
  if (look.backpack) {
    Part(c, b, {{-85, 200}, {85, 200}, {95, 260}, {90, 430}, {-90, 430}, {-95, 260}},
         Scale(look.coat, 120));
    Part(c, b, {{-70, 230}, {70, 230}, {70, 250}, {-70, 250}}, Scale(look.coat, 90));
  }
  // Neck, then the head from behind: hair over it, or skin with a cap or a shine.
  Part(c, b, {{-30, 100}, {30, 100}, {34, 150}, {-34, 150}}, kSkin);
  Ellipse(c, b, -58, 72, 12, 20, Scale(kSkin, 200));  // ears
  Ellipse(c, b, 58, 72, 12, 20, Scale(kSkin, 200));
  switch (look.hairStyle) {
    case HairStyle::Bald:
      Ellipse(c, b, 0, 62, 55, 62, kSkin);
      Ellipse(c, b, -14, 34, 18, 14, Add(kSkin, {40, 36, 30}));
      Part(c, b, {{-56, 70}, {-50, 110}, {50, 110}, {56, 70}, {40, 100}, {-40, 100}}, look.hair);
      break;
    case HairStyle::Long:
      Ellipse(c, b, 0, 62, 58, 64, look.hair);
      Part(c, b, {{-58, 70}, {58, 70}, {66, 230}, {0, 250}, {-66, 230}}, look.hair);
      break;
    case HairStyle::Cap:
      Ellipse(c, b, 0, 66, 55, 60, look.hair);
      Part(c, b, {{-60, 60}, {60, 60}, {56, 20}, {0, 0}, {-56, 20}}, Scale(look.coat, 140));
      break;
    case HairStyle::Short:
      Ellipse(c, b, 0, 64, 56, 62, look.hair);
      Part(c, b, {{-52, 80}, {52, 80}, {40, 112}, {-40, 112}}, look.hair);
      break;
  }
  // A touch of light from the lamps on the top of the head.
  FillEllipse(c, b.At(-10, 22), heightQ8 * 24 / 1000, heightQ8 * 12 / 1000, {255, 255, 255}, 40);
}

}  // namespace picgen
