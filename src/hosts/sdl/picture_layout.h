// Where the picture goes in the window, and window positions in the mouse driver's space.
#pragma once

#include "hosts/sdl/sdl_options.h"
#include "platform/mouse_space.h"

namespace sdl {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The picture's place in an output of outW x outH pixels, centred with its aspect kept.
// Fit: as large as fits at 4:3, text mode and mode 13h alike, as the monitor showed them.
// Integer: text mode is 720 x 400 with square pixels, at whole multiples.
// Mode 13h fills the same 400 lines per multiple that text mode does, as the monitor shows
// both, at 4:3: 320 x 200 becomes 533 x 400 at the first multiple, 1067 x 800 at the second.
// An output too small for one multiple gets the largest fit.
Rect PictureRect(bool graphics, int outW, int outH, ScaleMode mode);

// An output pixel to the driver's virtual 640 x 200 screen, clamped to its edges.
platform::MousePoint DriverPosition(const Rect& picture, int x, int y);

// Whether an output pixel is on the picture.
bool OnPicture(const Rect& picture, int x, int y);

}  // namespace sdl
