// What decides the host when none is asked for: a terminal to run in, a desktop to show on.
#pragma once

namespace hosts {

// Standard input and standard output are both a terminal: the program was typed in one, and
// runs there.
bool StartedFromATerminal();

// DISPLAY or WAYLAND_DISPLAY is set (not empty): a desktop is announced.
bool DisplayAnnounced();

}  // namespace hosts
