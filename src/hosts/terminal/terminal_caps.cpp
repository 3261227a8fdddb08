// Reading terminfo through ncurses' low-level interface.
#include "hosts/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

#include "hosts/terminal/terminfo_keys.h"

namespace terminal {

namespace {

// Absent capabilities and ones of another type both come back as an empty string, so callers need
// only test for empty. The result is a copy and outlives the loaded description.
std::string StringCap(const char* name) {
  const char* value = tigetstr(name);
  // terminfo marks a capability of another type with (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Leaves `described` false and `keys` empty, so the caller can still tell these strings from a
// real description.
void UseXtermStrings(TerminalCaps& caps) {
  caps.enterScreen = "\x1b[?1049h";
  caps.leaveScreen = "\x1b[?1049l";
  caps.hideCursor = "\x1b[?25l";
  caps.showCursor = "\x1b[?25h";
  caps.keypadOn = "\x1b[?1h\x1b=";
  caps.keypadOff = "\x1b[?1l\x1b>";
  caps.wrapOff = "\x1b[?7l";
  caps.wrapOn = "\x1b[?7h";
  caps.scrollUp.assign(1, '\n');  // one byte: GCC 12 at -O3 misjudges a 1-byte literal here
  caps.scrollDown = "\x1bM";
  caps.scrollRegion = true;
  caps.colourCount = 256;
}

}  // namespace

std::optional<TerminalCaps> LoadTerminalCaps(int fd, std::string& error) {
  TerminalCaps caps;
  const char* term = std::getenv("TERM");
  caps.name = term ? term : "";
  int status = 0;
  // Passing `&status` makes setupterm return on failure; with a null pointer it would print a
  // message and exit the program. A status of 1 means the entry was found.
  if (caps.name.empty() || setupterm(caps.name.c_str(), fd, &status) != OK || status != 1) {
    UseXtermStrings(caps);
    return caps;
  }
  caps.described = true;
  // Everything needed is copied out, so the loaded description is freed again on every way out.
  struct FreeDescription {
    ~FreeDescription() {
      if (cur_term != nullptr) del_curterm(cur_term);
    }
  } freeDescription;
  if (StringCap("cup").empty()) {
    error = "the terminal '" + caps.name + "' cannot place its cursor";
    return std::nullopt;
  }
  caps.enterScreen = StringCap("smcup");
  caps.leaveScreen = StringCap("rmcup");
  caps.hideCursor = StringCap("civis");
  caps.showCursor = StringCap("cnorm");
  caps.keypadOn = StringCap("smkx");
  caps.keypadOff = StringCap("rmkx");
  caps.wrapOff = StringCap("rmam");
  caps.wrapOn = StringCap("smam");
  caps.scrollUp = StringCap("ind");
  caps.scrollDown = StringCap("ri");
  // Only the presence of csr is kept, as ScreenWriter spells out the region sequence itself.
  caps.scrollRegion = !StringCap("csr").empty();
  caps.colourCount = tigetnum("colors");
  // tigetnum gives a negative number for a missing or non-numeric capability, so such a terminal
  // counts as having 0 colours, not the default 8.
  if (caps.colourCount < 0) caps.colourCount = 0;
  // tigetflag returns -1 when the name is not a boolean, which a plain truth test would take for
  // yes.
  caps.rgb = tigetflag("RGB") > 0;

  for (const KeyCapability& cap : KeyCapabilities(StringCap("kf13"))) {
    std::string sequence = StringCap(cap.name.c_str());
    // Keys the description lacks are left out, so no binding has an empty sequence.
    if (!sequence.empty()) {
      caps.keys.push_back({std::move(sequence), platform::PcKey(cap.key, cap.mods)});
    }
  }
  return caps;
}

}  // namespace terminal
