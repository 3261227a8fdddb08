// The picture's place in the window and window pixels in the mouse driver's 640 x 200 space.
#ifdef VX11_HAVE_SDL
#include "hosts/sdl/picture_layout.h"

#include <gtest/gtest.h>

namespace {

using sdl::Rect;
using sdl::ScaleMode;

TEST(SdlLayout, ThePictureIsCentredAtWholeMultiplesOrFitted) {
  struct Case {
    bool graphics;
    int w, h;
    ScaleMode mode;
    Rect expected;
  };
  const Case cases[] = {
      {false, 720, 400, ScaleMode::Integer, {0, 0, 720, 400}},
      {false, 1440, 800, ScaleMode::Integer, {0, 0, 1440, 800}},
      {false, 1600, 900, ScaleMode::Integer, {80, 50, 1440, 800}},
      {false, 1439, 900, ScaleMode::Integer, {359, 250, 720, 400}},
      {false, 1920, 1080, ScaleMode::Integer, {240, 140, 1440, 800}},
      {false, 600, 300, ScaleMode::Integer, {30, 0, 540, 300}},  // too small: fitted
      // Fit: text mode too at the monitor's 4:3, as large as fits.
      {false, 1920, 1080, ScaleMode::Fit, {240, 0, 1440, 1080}},
      {false, 1280, 1024, ScaleMode::Fit, {0, 32, 1280, 960}},
      {false, 1280, 900, ScaleMode::Fit, {40, 0, 1200, 900}},
      {false, 720, 400, ScaleMode::Fit, {93, 0, 533, 400}},
      // Mode 13h fills the 400 lines text mode has, at 4:3.
      {true, 720, 400, ScaleMode::Integer, {93, 0, 533, 400}},
      {true, 1440, 800, ScaleMode::Integer, {186, 0, 1067, 800}},
      {true, 1920, 1080, ScaleMode::Integer, {426, 140, 1067, 800}},
      {true, 2560, 1440, ScaleMode::Integer, {480, 120, 1600, 1200}},
      {true, 500, 400, ScaleMode::Integer, {0, 12, 500, 375}},  // narrower than 533: fitted
      {true, 1920, 1080, ScaleMode::Fit, {240, 0, 1440, 1080}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::PictureRect(c.graphics, c.w, c.h, c.mode), c.expected)
        << (c.graphics ? "13h " : "text ") << c.w << "x" << c.h;
  }
}

TEST(SdlLayout, WindowPixelsMapToTheDriversSpaceClampedAtTheEdges) {
  const Rect text{80, 50, 1440, 800};
  struct Case {
    int x, y;
    platform::MousePoint expected;
    bool on;
  };
  const Case cases[] = {
      {80, 50, {0, 0}, true},
      {80 + 17, 50 + 31, {7, 7}, true},  // still the first cell: 18 x 32 pixels at 2x
      {80 + 18, 50 + 32, {8, 8}, true},  // the second column and row
      {1519, 849, {639, 199}, true},     // the last pixel
      {0, 0, {0, 0}, false},             // left of and above the picture
      {1600, 900, {639, 199}, false},    // right of and below it
      {80 + 720, 50 + 400, {320, 100}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::DriverPosition(text, c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(sdl::OnPicture(text, c.x, c.y), c.on) << c.x << "," << c.y;
  }
  // Mode 13h at 4:3 covers the same 640 x 200 space.
  const Rect graphics{93, 0, 533, 400};
  EXPECT_EQ(sdl::DriverPosition(graphics, 93 + 532, 399), (platform::MousePoint{639, 199}));
  EXPECT_EQ(sdl::DriverPosition(graphics, 93 + 266, 200), (platform::MousePoint{320, 100}));
}

}  // namespace
#endif  // VX11_HAVE_SDL
