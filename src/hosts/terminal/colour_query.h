// Asking the terminal how many colours it shows, where its description undersells it (Debian's
// xterm says TERM=xterm, eight colours): its name and version (XTVERSION) and its own
// capabilities RGB and colors (XTGETTCAP); and the --colours choice that overrides them.
#pragma once

#include <optional>
#include <string_view>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/input_event.h"

namespace terminal {

// XTVERSION, then XTGETTCAP for "RGB" and for "colors", in hex. A terminal that knows neither
// ignores them; the device attributes question after them ends the wait.
inline constexpr std::string_view kColourQuestions =
    "\x1b[>0q\x1bP+q524742\x1b\\\x1bP+q636f6c6f7273\x1b\\";

// "8", "256" or "direct"; none for anything else.
std::optional<ColourDepth> ParseColourChoice(std::string_view text);

// What an answer adds to `depth`: direct colour for the RGB capability, a colour count of 2^24
// or a terminal known to show it (or, as tmux, to turn it into what the terminal outside shows);
// 256 colours for a count of 256 or xterm itself. Never less than `depth`.
ColourDepth DepthFromAnswer(ColourDepth depth, const TerminalReport& report);

}  // namespace terminal
