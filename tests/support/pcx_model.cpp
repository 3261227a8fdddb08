// The PCX entry as the reader shows it, decoded byte by byte as the rule says.
#include "support/pcx_model.h"

#include <algorithm>

namespace testsupport {

ShownPicture ShownPictureOf(std::span<const std::uint8_t> entry) {
  ShownPicture shown;
  const std::size_t size = entry.size();
  const unsigned width = size >= 68 ? entry[66] | (entry[67] << 8) : 0;
  std::array<std::uint8_t, 320> line{};
  unsigned place = 0;
  int row = 0;
  int run = 0;
  std::size_t at = std::min<std::size_t>(128, size);
  // The row ends once the place reaches L: after a pixel, and after a count byte (L = 0).
  const auto endRowIfFull = [&] {
    if (place >= width) {
      std::copy(line.begin(), line.end(), shown.pixels.begin() + row * 320);
      ++row;
      place = 0;
      line.fill(0);
    }
  };
  const auto store = [&](std::uint8_t pixel) {
    if (place < 320) line[place] = pixel;
    ++place;
    endRowIfFull();
  };
  while (at < size && row < 200) {
    const std::uint8_t b = entry[at++];
    if (run > 0) {
      for (; run > 0 && row < 200; --run) store(b);
      run = 0;
    } else if (b > 0xC0) {
      run = b - 0xC0;
      endRowIfFull();
    } else {
      store(b);
    }
  }
  if (at < size) {
    const std::size_t paletteBytes = std::min<std::size_t>(768, size);
    for (std::size_t i = 0; i < paletteBytes; ++i) {
      shown.dac[i] = entry[size - paletteBytes + i] / 4;
    }
  }
  return shown;
}

}  // namespace testsupport
