// The settings file VX11.CFG: reading it into the settings, and writing them to it.
#pragma once

#include <cstddef>

#include "platform/file_names.h"

struct Program;

namespace settings {

inline constexpr const char* kSettingsFileName = platform::kSettingsFileName;
inline constexpr std::size_t kSettingsFileSize = platform::kSettingsFileBytes;

// True when the whole file was read. Sets LoadFailed when its colour part was not read whole, a
// missing file among them.
bool LoadSettings(Program& program);
bool SaveSettings(Program& program);

}  // namespace settings
