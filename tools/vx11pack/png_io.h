// PNG files in and out (libpng): a 320x200 PNG to an indexed picture, an indexed picture to PNG.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "picture.h"

namespace vx11pack {

bool LooksLikePng(std::span<const std::uint8_t> data);

struct PngPicture {
  IndexedImage image;
  bool exact = true;         // every colour kept
  bool fromPalette = false;  // a palette PNG: its indices and palette are kept as they are
  std::size_t colours = 0;   // distinct colours of a true-colour PNG
};

// A PNG of exactly 320x200 pixels. A palette PNG keeps its indices and palette (transparency
// ignored); any other is composited over black and quantised. The error text says why not.
std::variant<PngPicture, std::string> PictureFromPng(std::span<const std::uint8_t> png);

// An 8-bit palette PNG of the picture with all 256 palette colours.
std::variant<Bytes, std::string> PngFromPicture(const IndexedImage& image);

}  // namespace vx11pack
