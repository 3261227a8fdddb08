// Finds and loads the window module the program was installed with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/common/window_module.h"

namespace start {

// The module's entry from the first of `candidates` that exists, or null with the reason in
// `problem` (no module, one that cannot be loaded, or one of another build, which is refused
// from its version datum before any of its code runs).
const hosts::WindowEntry* LoadWindowModule(const std::vector<std::filesystem::path>& candidates,
                                           std::string& problem);

}  // namespace start
