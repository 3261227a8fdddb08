// Tracing a bitmap glyph: every lit pixel's edge against an unlit one, chained into contours.
#include "glyph_outline.h"

namespace webfont {

namespace {

struct Edge {
  GridPoint from;
  GridPoint to;
  bool used = false;
};

bool Lit(const std::array<std::uint8_t, kGlyphHeight>& rows, int x, int row) {
  if (x < 0 || x >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
  return (rows[static_cast<std::size_t>(row)] & (0x80 >> x)) != 0;
}

int Direction(GridPoint from, GridPoint to) {  // 0 right, 1 down, 2 left, 3 up
  if (to.x > from.x) return 0;
  if (to.y < from.y) return 1;
  if (to.x < from.x) return 2;
  return 3;
}

}  // namespace

std::vector<Contour> TraceGlyph(const std::array<std::uint8_t, kGlyphHeight>& rows) {
  // Each boundary edge runs with its lit pixel on the right (clockwise with y upwards).
  std::vector<Edge> edges;
  for (int row = 0; row < kGlyphHeight; ++row) {
    const int top = kGlyphHeight - row;
    const int bottom = top - 1;
    for (int x = 0; x < kGlyphWidth; ++x) {
      if (!Lit(rows, x, row)) continue;
      if (!Lit(rows, x, row - 1)) edges.push_back({{x, top}, {x + 1, top}});
      if (!Lit(rows, x + 1, row)) edges.push_back({{x + 1, top}, {x + 1, bottom}});
      if (!Lit(rows, x, row + 1)) edges.push_back({{x + 1, bottom}, {x, bottom}});
      if (!Lit(rows, x - 1, row)) edges.push_back({{x, bottom}, {x, top}});
    }
  }

  std::vector<Contour> contours;
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<GridPoint> corners;
    std::size_t current = start;
    while (true) {
      Edge& edge = edges[current];
      edge.used = true;
      corners.push_back(edge.from);
      if (edge.to == edges[start].from) break;
      // Where two edges leave one corner (pixels touching diagonally), turn right first, so
      // that each lit area keeps its own contour.
      const int heading = Direction(edge.from, edge.to);
      std::size_t next = edges.size();
      int bestTurn = 4;
      for (std::size_t i = 0; i < edges.size(); ++i) {
        if (edges[i].used || !(edges[i].from == edge.to)) continue;
        const int turn = (Direction(edges[i].from, edges[i].to) - heading + 7) % 4;  // 0 right
        if (turn < bestTurn) {
          bestTurn = turn;
          next = i;
        }
      }
      if (next == edges.size()) break;  // cannot happen for a closed boundary
      current = next;
    }
    // Keep the corners only: drop every point where the direction does not change.
    Contour contour;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
      const GridPoint before = corners[(i + n - 1) % n];
      const GridPoint here = corners[i];
      const GridPoint after = corners[(i + 1) % n];
      if (Direction(before, here) != Direction(here, after)) contour.push_back(here);
    }
    contours.push_back(std::move(contour));
  }
  return contours;
}

}  // namespace webfont
