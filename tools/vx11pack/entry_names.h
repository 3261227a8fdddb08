// Entry names: from manifest text to code-page bytes, and whether a name is safe as a file name.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "pack_format.h"

namespace vx11pack {

// Why an entry name cannot be written as a file inside the output folder, if it cannot:
// empty, '/', '\\', "..", a leading '.', or a control byte.
std::optional<std::string> UnsafeNameReason(std::span<const std::uint8_t> name);

// The file name an entry name is written under (its characters as UTF-8).
std::string FileNameOf(std::span<const std::uint8_t> name);

}  // namespace vx11pack
