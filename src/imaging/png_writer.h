// Writing an 8-bit RGB picture as a PNG file (libpng).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace imaging {

// The bytes of a PNG file of `rgb`: width x height pixels, 3 bytes each, row after row. None
// when the sizes do not fit, or when the program was built without libpng.
std::optional<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height,
                                                      std::span<const std::uint8_t> rgb);

// Writes that PNG file whole through the safe create, replacing what is at `path` (a link
// itself, never its target). False when the file cannot be written, or without libpng.
bool WriteRgbPng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace imaging
