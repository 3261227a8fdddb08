// Running the reader in an SDL2 window.
#pragma once

#include "platform/pc.h"

namespace sdl {

// Opens the window, runs the reader in it and closes it again; then reports how the run ended.
// Returns the process exit status (1 when no window can be opened).
int RunSdl(platform::PcConfig config);

}  // namespace sdl
