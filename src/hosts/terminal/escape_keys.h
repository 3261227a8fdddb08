// The keys behind the escape sequences terminals send: xterm's CSI and SS3 forms with their
// modifier parameter, rxvt's and the Linux console's, and the CSI u form.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pc.h"
#include "platform/pc_keys.h"

namespace terminal {

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Meta counts as Alt.
platform::Modifiers ModifiersFromParameter(int parameter);

// The length of the CSI ("ESC [") or SS3 ("ESC O") sequence at the start of `bytes`, 0 while it
// is unfinished. A sequence broken off by a byte that cannot belong to it ends before that byte.
std::size_t EscapeSequenceLength(std::string_view bytes);

// The PC key a whole CSI or SS3 sequence (ESC included) stands for; none for sequences that are
// no key (mouse reports, focus reports) or that no terminal sends for a key the PC has.
std::optional<platform::Key> KeyFromEscapeSequence(std::string_view sequence);

// The same key with Alt held as well (a key sequence after an ESC, as rxvt sends Alt+F1); none
// for a key that has no Alt form of its own.
std::optional<platform::Key> WithAlt(platform::Key key);

// The key for a character code with modifiers, as the CSI u and modifyOtherKeys forms report it.
std::optional<platform::Key> KeyFromCharacterCode(int code, platform::Modifiers mods);

}  // namespace terminal
