// What the reader shows of a PCX entry, worked out here on its own, apart from the reader's
// decoder, so that tests and fuzz targets can check the screen against it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

struct ShownPicture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64000, 0);  // mode 13h memory
  std::array<std::uint8_t, 768> dac{};                                     // 6-bit values
};

// L from bytes 66-67, rows from byte 128 (runs go on across rows), a row done when its L pixels
// are in (the first 320 kept), decoding stopped by row 200; the palette is the entry's last 768
// bytes when any byte was left undecoded, shown at v div 4, else all black.
ShownPicture ShownPictureOf(std::span<const std::uint8_t> entry);

}  // namespace testsupport
