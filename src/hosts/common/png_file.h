// Writing a rendered frame as a PNG file, and reading one back (for comparisons).
#pragma once

#include <optional>
#include <string>

#include "hosts/common/display.h"

namespace render {

// False when the file cannot be written (or PNG support was not built).
bool WritePng(const Frame& frame, const std::string& path);

// A PNG file as an 8-bit RGB frame; none when the file is missing or unreadable, or PNG support
// was not built.
std::optional<Frame> ReadPng(const std::string& path);

}  // namespace render
