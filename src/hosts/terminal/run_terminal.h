// Running the reader in the terminal it was started from (ncursesw's terminfo).
#pragma once

#include "platform/pc.h"

namespace terminal {

// Takes the terminal, runs the reader, gives the terminal back, then writes the run-time error
// report if there is one. Returns the process exit status.
//
// Environment: COLORTERM=truecolor|24bit for exact colours, ESCDELAY (ms, default 25) for how
// long a lone ESC waits for the rest of a sequence, VX11_TERMINAL_TRACE=FILE for a log of each
// frame's size and its delay after the input it answers.
int RunTerminal(platform::PcConfig config);

}  // namespace terminal
