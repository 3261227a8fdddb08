// Running the reader in the terminal it was started from (ncursesw's terminfo).
#pragma once

#include <string>

#include "platform/pc.h"

namespace terminal {

struct TerminalOptions {
  // How pictures are drawn: "auto" (kitty graphics where the environment names kitty, sixels
  // where the terminal announces them, half blocks otherwise), "halfblock", "sixel" or "kitty".
  // Sixels and kitty graphics need a build with libchafa; without it pictures are half blocks.
  std::string graphics = "auto";
  // The terminal's colours: "8", "256" or "direct"; empty for what COLORTERM, the terminal's
  // description and the terminal's own answers say.
  std::string colours;
  // --mouse: mouse reports also under GNU screen, which holds a lone ESC back while they are on
  // (there the mouse is otherwise left off).
  bool mouseAsked = false;
};

// Takes the terminal, runs the reader, gives the terminal back, then writes the run-time error
// report if there is one. Returns the process exit status.
//
// Environment: COLORTERM=truecolor|24bit for exact colours, ESCDELAY (ms, default 25) for how
// long a lone ESC waits for the rest of a sequence, VX11_TERMINAL_TRACE=FILE for a log of each
// frame's size and its delay after the input it answers. For auto graphics also TERM,
// TERM_PROGRAM and KITTY_WINDOW_ID (kitty), and TMUX or STY (inside a multiplexer only TERM and
// the terminal's own answer count).
int RunTerminal(platform::PcConfig config, const TerminalOptions& options = {});

}  // namespace terminal
