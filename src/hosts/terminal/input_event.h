// What the terminal's input decodes into: PC keys, and mouse reports at terminal cells.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/pc.h"

namespace terminal {

enum class MouseAction : std::uint8_t { Press, Release, Move, WheelUp, WheelDown };

struct MouseEvent {
  MouseAction action = MouseAction::Move;
  int button = 0;  // 0 left, 1 middle, 2 right; for a release of an unknown button, -1
  int column = 1;  // the terminal cell, 1-based
  int row = 1;
  bool operator==(const MouseEvent&) const = default;
};

using InputEvent = std::variant<platform::Key, MouseEvent>;

}  // namespace terminal
