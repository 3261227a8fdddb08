// Applying one change of the colour editor to the entries of the chosen target.
#pragma once

#include <cstdint>

struct Program;

namespace settings::editor {

enum class Component : std::uint8_t { Background = 1, Foreground = 2, Blink = 3 };

// Targets 1..11 (8 the title bar, 9 the pattern; 10, the highlight colour, is set by the editor
// itself). `pickedCode` is the grid's code for target 1; `colour` is 0..7 for a background and
// 0..15 for a foreground, unused for blink. Index 0 and the caption attributes are never touched.
void ApplyChange(Program& program, int targetIndex, std::uint8_t pickedCode, Component component,
                 std::uint8_t colour);

}  // namespace settings::editor
