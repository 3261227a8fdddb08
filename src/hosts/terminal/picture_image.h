// Mode 13h as one terminal image, sixels or kitty graphics, through libchafa; the text cells
// under it stay black.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/graphics_mode.h"
#include "hosts/terminal/picture_compose.h"

namespace terminal {

// Whether libchafa is built in and can be loaded (on first use); without it pictures are drawn
// as half blocks only.
bool ImagesBuilt();

// A terminal cell's size in pixels.
struct CellPixels {
  int width = 0;
  int height = 0;
  bool operator==(const CellPixels&) const = default;
};

// The cells a picture takes in `mode`: the largest 4:3 area, as for half blocks, except that
// sixels keep the last row free, since a terminal may scroll when an image reaches it.
PictureArea ImageArea(GraphicsMode mode, int terminalWidth, int terminalHeight, double cellAspect);

// The 320 x 200 picture through the DAC, three bytes (red, green, blue) a pixel.
std::vector<std::uint8_t> PictureRgb(std::span<const std::uint8_t> pixels,
                                     std::span<const std::uint8_t> dac);

// The bytes that draw `rgb` (320 x 200, as PictureRgb gives it) at the cursor over `columns` x
// `rows` cells: a sixel string (DCS ... q ... ST) as large as those cells are in pixels, or
// kitty's transmissions (APC G ... ST) of the picture at twice its size, which kitty scales to
// the cells without moving the cursor or answering. Empty for half blocks or without libchafa.
std::string EncodeImage(GraphicsMode mode, std::span<const std::uint8_t> rgb, int columns, int rows,
                        CellPixels cell);

// kitty: every image deleted, with its data, without an answer.
inline constexpr std::string_view kKittyDeleteImages = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace terminal
