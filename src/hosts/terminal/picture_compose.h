// Mode 13h on the terminal: the 320 x 200 picture through the DAC, scaled to 4:3 and drawn as
// half blocks (upper pixel in the foreground, lower in the background).
#pragma once

#include <cstdint>
#include <span>

#include "hosts/terminal/grid.h"

namespace terminal {

struct PictureArea {
  int left = 0;  // in cells, 0-based
  int top = 0;
  int width = 1;  // cells; one sample each
  int rows = 1;   // cells; two samples each
  bool operator==(const PictureArea&) const = default;
};

// The largest 4:3 area that fits; `cellAspect` is a cell's height over its width (about 2).
PictureArea FitPicture(int terminalWidth, int terminalHeight, double cellAspect);

// Fills `grid`: the picture in its area, black around it. Each sample is the average of the
// pixels it covers.
void ComposePicture(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> dac,
                    double cellAspect, Grid& grid);

}  // namespace terminal
