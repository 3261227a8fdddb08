// What the terminal's input decodes into: PC keys, mouse reports at terminal cells, and the
// terminal's answers to the host's questions.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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

// An answer the terminal sends when asked: its primary device attributes (CSI ? Ps ; ... c,
// the answer to CSI c), its cell size in pixels (CSI 6 ; height ; width t, to CSI 16 t), one of
// its capabilities (DCS 1 + r NAME = VALUE ST, both in hex, to XTGETTCAP) or its name and
// version (DCS > | TEXT ST, to XTVERSION).
struct TerminalReport {
  enum class Kind : std::uint8_t { DeviceAttributes, CellSize, Capability, Version };
  Kind kind = Kind::DeviceAttributes;
  std::vector<int> values;  // the parameters in order (for the cell size: height, width)
  std::string name{};       // a capability's name
  std::string text{};       // a capability's value, or the name and version
  bool operator==(const TerminalReport&) const = default;
};

using InputEvent = std::variant<platform::Key, MouseEvent, TerminalReport>;

}  // namespace terminal
