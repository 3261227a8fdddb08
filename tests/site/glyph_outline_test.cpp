// The web font's outlines: lit pixels traced into clockwise contours, holes anticlockwise.
#include "glyph_outline.h"

#include <gtest/gtest.h>

namespace {

using webfont::Contour;
using webfont::GridPoint;

std::array<std::uint8_t, 16> Rows(std::initializer_list<std::pair<int, std::uint8_t>> lit) {
  std::array<std::uint8_t, 16> rows{};
  for (const auto& [row, bits] : lit) rows[static_cast<std::size_t>(row)] = bits;
  return rows;
}

// Twice the signed area: negative for a clockwise contour (y upwards).
long TwiceArea(const Contour& contour) {
  long sum = 0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const GridPoint a = contour[i];
    const GridPoint b = contour[(i + 1) % contour.size()];
    sum += static_cast<long>(a.x) * b.y - static_cast<long>(b.x) * a.y;
  }
  return sum;
}

// Whether the point (x + 0.5, y + 0.5) is filled by the contours under the non-zero rule.
bool Filled(const std::vector<Contour>& contours, int x, int y) {
  int winding = 0;
  for (const Contour& contour : contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const GridPoint a = contour[i];
      const GridPoint b = contour[(i + 1) % contour.size()];
      if (a.x != b.x || a.x <= x) continue;  // vertical edges right of the point only
      const int low = std::min(a.y, b.y), high = std::max(a.y, b.y);
      if (y >= low && y < high) winding += b.y > a.y ? 1 : -1;
    }
  }
  return winding != 0;
}

TEST(GlyphOutline, ContoursFillExactlyTheLitPixels) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 16> rows;
    std::size_t contours;
    std::vector<long> areas;  // twice the signed area of each contour, in order
  };
  const Case cases[] = {
      {"empty", Rows({}), 0, {}},
      {"one pixel at the top left", Rows({{0, 0x80}}), 1, {-2}},
      {"the full block",
       [] {
         std::array<std::uint8_t, 16> r;
         r.fill(0xFF);
         return r;
       }(),
       1,
       {-256}},
      {"a ring with a hole", Rows({{4, 0xE0}, {5, 0xA0}, {6, 0xE0}}), 2, {-18, 2}},
      {"two pixels touching at a corner", Rows({{0, 0x80}, {1, 0x40}}), 2, {-2, -2}},
      {"a bar across the cell", Rows({{15, 0xFF}}), 1, {-16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto contours = webfont::TraceGlyph(c.rows);
    ASSERT_EQ(contours.size(), c.contours);
    for (std::size_t i = 0; i < contours.size(); ++i) {
      EXPECT_EQ(TwiceArea(contours[i]), c.areas[i]) << "contour " << i;
      EXPECT_EQ(contours[i].size() % 2, 0u) << "only corners, alternating across and up";
    }
    for (int row = 0; row < 16; ++row) {
      for (int x = 0; x < 8; ++x) {
        const bool lit = (c.rows[static_cast<std::size_t>(row)] & (0x80 >> x)) != 0;
        EXPECT_EQ(Filled(contours, x, 15 - row), lit) << "pixel " << x << "," << row;
      }
    }
  }
}

TEST(GlyphOutline, KeepsOnlyTheCornersOfAStraightEdge) {
  const auto contours = webfont::TraceGlyph(Rows({{3, 0xFF}, {4, 0xFF}}));
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_EQ(contours[0].size(), 4u);
  EXPECT_EQ(contours[0][0], (GridPoint{0, 13}));  // the top left corner, then clockwise
  EXPECT_EQ(contours[0][1], (GridPoint{8, 13}));
  EXPECT_EQ(contours[0][2], (GridPoint{8, 11}));
  EXPECT_EQ(contours[0][3], (GridPoint{0, 11}));
}

}  // namespace
