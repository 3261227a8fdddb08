// The canvas handed to the shared VGA quantiser, and its answer in the generator's arrays.
#include "quantize.h"

#include <algorithm>
#include <vector>

namespace picgen {

IndexedPicture Quantize(const Canvas& canvas, int dither) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The canvas keeps every component within 0..255.
      const Rgb p = canvas.Get(x, y);
      rgb.push_back(static_cast<std::uint8_t>(p.r));
      rgb.push_back(static_cast<std::uint8_t>(p.g));
      rgb.push_back(static_cast<std::uint8_t>(p.b));
    }
  }
  const imaging::Quantised quantised = imaging::QuantiseForVga(rgb, kWidth, dither);
  IndexedPicture out;
  std::copy(quantised.pixels.begin(), quantised.pixels.end(), out.pixels.begin());
  out.palette = quantised.palette;
  return out;
}

}  // namespace picgen
