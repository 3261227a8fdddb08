// Mouse reports: xterm's SGR form (ESC [ < b ; x ; y M or m) and the old form (ESC [ M b x y).
#pragma once

#include <optional>
#include <string_view>

#include "hosts/terminal/input_event.h"

namespace terminal {

// A whole SGR report; none when the sequence is not one or is malformed.
std::optional<MouseEvent> MouseFromSgr(std::string_view sequence);

// A whole old-style report: three bytes of value + 32 after ESC [ M.
std::optional<MouseEvent> MouseFromX10(std::string_view sequence);

}  // namespace terminal
