// The screenshot key: the display as the headless png dump draws it, into a numbered file.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/pc.h"

namespace sdl {

// The first of vx11-0001.png .. vx11-9999.png not yet in the folder; none when all are taken.
std::optional<std::filesystem::path> NextScreenshotPath(const std::filesystem::path& folder);

// Writes the Pc's display (unscaled, no pointer, blinking characters visible) to the next free
// name in the folder. Returns the file written, none on failure.
std::optional<std::filesystem::path> TakeScreenshot(const platform::Pc& pc,
                                                    const std::filesystem::path& folder);

}  // namespace sdl
