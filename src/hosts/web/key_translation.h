// Browser keyboard events (KeyboardEvent.code, .key and the modifiers) to PC keys.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace web {

// The modifier bits the page sends with a key: Alt is the Alt key alone (not AltGr, which the
// page reports as AltGraph, whatever the system says about Ctrl and Alt with it).
enum KeyModifier : int {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
  kModAltGraph = 8,
};

// What a key press gives the reader. The key's place (`code`) decides the named keys, the
// scan code and the Alt combinations, as a PC's scan codes do; the character comes from the
// layout (`key`) through the code page, so any layout types the right bytes. None for keys the
// reader has no use for, for characters the code page lacks, and for the browser's own keys
// (F5, F11 and F12 alone, Ctrl with a character key), which are left to the browser.
std::optional<platform::Key> TranslateKey(std::string_view code, std::string_view key,
                                          int modifiers);

}  // namespace web
