// What the terminal's description (terminfo) says about it: mode strings, colours, keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/input_decoder.h"

namespace terminal {

struct TerminalCaps {
  std::string name;           // $TERM
  bool described = false;     // terminfo knows the terminal; otherwise xterm's strings are used
  std::string enterScreen;    // smcup: the alternate screen
  std::string leaveScreen;    // rmcup
  std::string hideCursor;     // civis
  std::string showCursor;     // cnorm
  std::string keypadOn;       // smkx: the keys send what the description names
  std::string keypadOff;      // rmkx
  std::string wrapOff;        // rmam: writing the last column does not wrap
  std::string wrapOn;         // smam
  std::string scrollUp;       // ind at the bottom of the scroll region
  std::string scrollDown;     // ri at its top
  bool scrollRegion = false;  // csr
  int colourCount = 8;
  bool rgb = false;  // the extended RGB flag of direct-colour descriptions
  std::vector<KeyBinding> keys;
};

// Reads the description of $TERM. An unknown terminal gets xterm's strings; one that cannot
// place its cursor (a hard-copy or "dumb" terminal) is refused with a message in `error`.
std::optional<TerminalCaps> LoadTerminalCaps(int fd, std::string& error);

}  // namespace terminal
