// Typed text (an input method, an on-screen keyboard, a paste) to PC keys.
#pragma once

#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace hosts {

// Each character through the code page as the key that types it; a line break is Enter;
// characters the code page lacks are dropped.
std::vector<platform::Key> TranslateText(std::string_view utf8);

}  // namespace hosts
