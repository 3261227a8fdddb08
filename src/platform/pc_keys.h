// The (character, scan code) pair a PC keyboard gives for a key, with Shift, Ctrl and Alt.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pc.h"

namespace platform {

enum class NamedKey : std::uint8_t {
  Enter,
  Esc,
  Tab,
  Backspace,
  Space,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key's name as scripts write it ("PgDn", "F10", or a common other spelling such as
// "PageDown", "Escape", "Return"), in any letter case; none for an unknown name.
std::optional<NamedKey> NamedKeyFromName(std::string_view name);

Key PcKey(NamedKey key, Modifiers mods);

// A character key: its code-page byte with the scan code of the key that types it on a US
// layout (0 for characters no US key types). With Alt a letter or digit gives 0 and the key's
// Alt scan code; with Ctrl a letter gives its control code.
Key CharacterKey(std::uint8_t byte, Modifiers mods = {});

}  // namespace platform
