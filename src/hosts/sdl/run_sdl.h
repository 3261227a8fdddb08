// Running the reader in an SDL2 window.
#pragma once

#include <string>

#include "platform/pc.h"

namespace sdl {

// Opens the window, runs the reader in it and closes it again; then reports how the run ended
// and returns the process exit status. When no window can really be shown (SDL finds no display
// or only its offscreen or dummy driver, or the window cannot be made), returns
// hosts::kNoWindow with the reason in `whyNoWindow`, leaving `config` as it was.
int RunSdl(platform::PcConfig& config, std::string& whyNoWindow);

}  // namespace sdl
