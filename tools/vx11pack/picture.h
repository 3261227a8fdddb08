// Pictures: the 320x200 indexed image, PCX encoding, and a PCX decoded as the reader shows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack_format.h"

namespace vx11pack {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;

struct IndexedImage {
  std::vector<std::uint8_t> pixels =
      std::vector<std::uint8_t>(kPictureWidth * kPictureHeight);  // row after row
  std::array<std::uint8_t, 768> palette{};                        // 8-bit red, green, blue
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row after row
};

// A 320x200, 8 bits a pixel, one-plane PCX (version 5) with its 256-colour palette block.
Bytes EncodePcx(const IndexedImage& image);

// The screen the reader makes of a PCX entry: 200 rows of the header's bytes-per-line pixels
// (padded with colour 0, cut at 320), runs as the reader reads them, the last 768 bytes as the
// palette. Entries too short to hold that give black rows and a black palette.
IndexedImage DecodePcxAsShown(std::span<const std::uint8_t> pcx);

// What about a PCX the reader will not show as intended, if anything (for warnings).
std::optional<std::string> PcxShapeProblem(std::span<const std::uint8_t> pcx);

// Every colour of the image in the palette: exact with at most 256 colours (in the order they
// first appear), otherwise 256 colours in the DAC's 6-bit steps fitted to the picture (median
// cut, then k-means) and each pixel its nearest colour.
struct Quantised {
  IndexedImage image;
  bool exact = true;
  std::size_t colours = 0;  // distinct colours of the source
};
Quantised Quantise(const RgbImage& image);

}  // namespace vx11pack
