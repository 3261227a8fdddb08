// Turning a true-colour picture into 256 palette colours: exact when it can be, else the VGA
// quantiser's fitted palette.
#include "imaging/quantise.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "picture.h"

namespace vx11pack {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Packs a colour into one number, different for each colour: {255, 128, 0} gives FF8000h. It
// serves as the map key and as the tie-break when sorting.
std::uint32_t Key(const Rgb& c) { return (c[0] << 16) | (c[1] << 8) | c[2]; }

}  // namespace

Quantised Quantise(const RgbImage& image) {
  Quantised result;
  const std::size_t count = image.rgb.size() / 3;
  std::unordered_map<std::uint32_t, std::size_t> indexOf;
  std::vector<Rgb> colours;  // in the order they first appear
  for (std::size_t p = 0; p < count; ++p) {
    const Rgb c{image.rgb[3 * p], image.rgb[3 * p + 1], image.rgb[3 * p + 2]};
    if (indexOf.emplace(Key(c), colours.size()).second) colours.push_back(c);
  }
  result.colours = colours.size();
  if (colours.size() > 256) {
    // Too many to keep: the VGA quantiser fits 256 of the DAC's colours to the picture.
    result.exact = false;
    imaging::Quantised fitted = imaging::QuantiseForVga(image.rgb, image.width, 0);
    std::copy_n(fitted.pixels.begin(), std::min(fitted.pixels.size(), result.image.pixels.size()),
                result.image.pixels.begin());
    result.image.palette = fitted.palette;
    return result;
  }
  for (std::size_t i = 0; i < colours.size(); ++i) {
    std::copy(colours[i].begin(), colours[i].end(), result.image.palette.begin() + 3 * i);
  }
  for (std::size_t p = 0; p < count && p < result.image.pixels.size(); ++p) {
    const Rgb c{image.rgb[3 * p], image.rgb[3 * p + 1], image.rgb[3 * p + 2]};
    result.image.pixels[p] = static_cast<std::uint8_t>(indexOf[Key(c)]);
  }
  return result;
}

}  // namespace vx11pack
