// Writing a rendered frame as a PNG file.
#pragma once

#include <string>

#include "hosts/render/display.h"

namespace render {

// False when the file cannot be written (or PNG support was not built).
bool WritePng(const Frame& frame, const std::string& path);

}  // namespace render
