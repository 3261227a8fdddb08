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

// The colours a terminal gives half blocks: any (true colour, 256, 16), or eight, where only
// the foreground can be bright (as bold) and the background is one of the eight dark ones.
enum class HalfBlockColours : std::uint8_t { Any, Eight };

// Fills `grid`: the picture in its area, black around it. Each sample is the average of the
// pixels it covers. In eight colours each cell takes the pair of DOS colours, and the glyph
// (upper or lower half, full block, blank), that show both its samples best, with the error
// carried on to the next samples (damped), so gradients dither instead of banding.
void ComposePicture(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> dac,
                    double cellAspect, Grid& grid,
                    HalfBlockColours colours = HalfBlockColours::Any);

}  // namespace terminal
