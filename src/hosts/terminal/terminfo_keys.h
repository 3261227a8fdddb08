// The key capabilities of a terminal description, and which PC key each one names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"

namespace terminal {

struct KeyCapability {
  std::string name;  // the terminfo capability: "kcuu1", "kf13", "kUP5"
  platform::NamedKey key;
  platform::Modifiers mods;
};

// Every key capability the reader's keys can arrive as. Function keys past F12 are numbered
// two ways: xterm-style descriptions (their kf13 carries a modifier parameter) count twelve
// keys per modifier (kf13 Shift+F1, kf25 Ctrl+F1, kf37 Ctrl+Shift+F1, kf49 Alt+F1), while
// rxvt and the Linux console give Shift+F1..F10 as kf11..kf20 (their F11 and F12 keys send the
// same, and the reader takes them as Shift+F1 and Shift+F2).
std::vector<KeyCapability> KeyCapabilities(std::string_view kf13);

}  // namespace terminal
