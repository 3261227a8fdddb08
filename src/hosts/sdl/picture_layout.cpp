// The picture's rectangle in the window and the mapping of window pixels to the driver's space.
#include "hosts/sdl/picture_layout.h"

#include <algorithm>

namespace sdl {

namespace {

// The largest rectangle of aspect aw:ah inside outW x outH, centred.
Rect Fit(int outW, int outH, int aw, int ah) {
  int w = outW;
  int h = static_cast<int>(static_cast<long long>(outW) * ah / aw);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(static_cast<long long>(outH) * aw / ah);
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

Rect Centred(int outW, int outH, int w, int h) { return {(outW - w) / 2, (outH - h) / 2, w, h}; }

}  // namespace

Rect PictureRect(bool graphics, int outW, int outH, ScaleMode mode) {
  outW = std::max(outW, 1);
  outH = std::max(outH, 1);
  // Both modes filled the monitor's 4:3 picture.
  if (mode == ScaleMode::Fit) return Fit(outW, outH, 4, 3);
  if (graphics) {
    // Whole multiples of 400 lines (each picture row doubled, as the adapter does), 4:3 wide.
    const int byHeight = outH / 400;
    const int byWidth = static_cast<int>(static_cast<long long>(outW) * 3 / (4 * 400));
    const int k = std::min(byHeight, byWidth);
    if (k < 1) return Fit(outW, outH, 4, 3);
    const int h = 400 * k;
    return Centred(outW, outH, (h * 4 + 1) / 3, h);
  }
  const int k = std::min(outW / 720, outH / 400);
  if (k < 1) return Fit(outW, outH, 720, 400);
  return Centred(outW, outH, 720 * k, 400 * k);
}

platform::MousePoint DriverPosition(const Rect& picture, int x, int y) {
  // Each pixel maps by its centre, so the first and the last pixel reach both edges.
  return platform::ScaleToMouseSpace(x - picture.x + 0.5, y - picture.y + 0.5, picture.w,
                                     picture.h);
}

bool OnPicture(const Rect& picture, int x, int y) {
  return x >= picture.x && x < picture.x + picture.w && y >= picture.y && y < picture.y + picture.h;
}

}  // namespace sdl
