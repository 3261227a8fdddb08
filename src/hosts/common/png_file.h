// Writing a rendered frame as a PNG file, and reading one back (for comparisons).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/display.h"

namespace render {

// The frame as the bytes of a PNG file; none when PNG support was not built.
std::optional<std::vector<std::uint8_t>> EncodePng(const Frame& frame);

// Writes the PNG file whole, replacing what is at `path` (never writing through it). False when
// the file cannot be written (or PNG support was not built).
bool WritePng(const Frame& frame, const std::string& path);

// A PNG file as an 8-bit RGB frame; none when the file is missing or unreadable, or PNG support
// was not built.
std::optional<Frame> ReadPng(const std::string& path);

}  // namespace render
