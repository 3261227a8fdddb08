// The mouse driver's virtual screen: 640 x 200 units over the 80 x 25 text page, 8 units a cell
// each way, whatever the video mode; and the one rule that puts a host's pointer into it.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/page_sizes.h"

namespace platform {

inline constexpr int kMouseSpaceWidth = 640;
inline constexpr int kMouseSpaceHeight = 200;
inline constexpr int kMouseUnitsPerCell = 8;
static_assert(kMouseSpaceWidth == kPageColumns * kMouseUnitsPerCell);
static_assert(kMouseSpaceHeight == kPageRows * kMouseUnitsPerCell);

struct MousePoint {
  int x = 0, y = 0;
  bool operator==(const MousePoint&) const = default;
};

// The driver's place at the top left of a text cell counted from 0, and the cell at a place.
constexpr MousePoint CellToMouse(int column, int row) {
  return {column * kMouseUnitsPerCell, row * kMouseUnitsPerCell};
}
constexpr int MouseColumn(int x) { return x / kMouseUnitsPerCell; }
constexpr int MouseRow(int y) { return y / kMouseUnitsPerCell; }
// The page cell (0..1999) under the driver's place.
constexpr int MouseCell(int x, int y) { return MouseRow(y) * kPageColumns + MouseColumn(x); }

constexpr MousePoint ClampToMouseSpace(int x, int y) {
  return {std::clamp(x, 0, kMouseSpaceWidth - 1), std::clamp(y, 0, kMouseSpaceHeight - 1)};
}

// A point (x, y) on a picture shown `width` x `height` (any unit: pixels, cells) to the driver's
// space, by the same fraction of the way across, clamped to its edges. A host that maps pixels
// by their centres passes x + 0.5.
inline MousePoint ScaleToMouseSpace(double x, double y, double width, double height) {
  const auto scale = [](double offset, double span, int units) {
    if (!(span > 0) || !(offset > 0)) return 0;
    // One multiplication and one division: a point at an exact fraction lands on it.
    const double at = std::floor(offset * units / span);
    return static_cast<int>(std::min(at, static_cast<double>(units - 1)));
  };
  return {scale(x, width, kMouseSpaceWidth), scale(y, height, kMouseSpaceHeight)};
}

}  // namespace platform
