// Turning a true-colour picture into 256 colours for the VGA: a palette fitted to the picture
// (median cut, then a few rounds of k-means) in the DAC's 6-bit steps, and optional dithering.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace imaging {

struct Quantised {
  std::vector<std::uint8_t> pixels;         // one palette index a pixel, row after row
  std::array<std::uint8_t, 768> palette{};  // 8-bit red, green, blue; unused entries black
};

// `rgb` holds the picture's pixels, 3 bytes each, `width` to a row. `dither` is the ordered
// dither's amplitude in 8-bit colour units (0 = none, 4 = one 6-bit step). The most used
// colours get the lowest indices.
Quantised QuantiseForVga(std::span<const std::uint8_t> rgb, int width, int dither);

// The 8-bit palette value of a 6-bit DAC level, so that the level comes back as value div 4.
int Level6To8(int level);

}  // namespace imaging
