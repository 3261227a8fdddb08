// Writing an 8-bit RGB picture as a PNG file (libpng).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace imaging {

// `rgb` holds width x height pixels, 3 bytes each, row after row. False when the file cannot be
// written, or when the program was built without libpng.
bool WriteRgbPng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace imaging
