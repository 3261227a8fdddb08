// Test fixtures: PCX headers, and 320 x 200 PCX pictures written from a pixel and a palette
// function.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// The 128-byte header of a 320 x 200, 256-colour PCX whose rows are `bytesPerLine` bytes long.
std::vector<std::uint8_t> PcxHeader(std::uint16_t bytesPerLine = 320);

using PixelAt = std::function<std::uint8_t(int x, int y)>;
using ColourOf = std::function<std::array<std::uint8_t, 3>(int index)>;

// A 256-colour PCX: the header, each row run-length encoded on its own, then (unless left
// out) the marker byte 12 and the 768-byte palette.
std::vector<std::uint8_t> MakePcx(const PixelAt& pixel, const ColourOf& colour,
                                  bool withPalette = true);

}  // namespace testsupport
