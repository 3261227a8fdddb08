// The colour editor's window: its layout, the labels, the character grid, the palette and cursors.
#pragma once

#include <cstdint>

struct Program;

namespace settings::editor {

inline constexpr int kTargetCount = 12;
inline constexpr int kComponentCount = 3;
inline constexpr int kTargetMenu = 10;    // "Menü": the highlight colour
inline constexpr int kTargetReturn = 12;  // "Vissza": leaves the editor

// The bars of both lists span these columns; target t is on row t + 9, component k on row k + 5.
inline constexpr int kBarFrom = 49;
inline constexpr int kBarTo = 66;
constexpr int TargetRow(int targetIndex) { return targetIndex + 9; }
constexpr int ComponentRow(int componentIndex) { return componentIndex + 5; }

// The grid shows code (row - 1) x 32 + column - 1 in cell (column + 14, row + 4).
inline constexpr int kGridColumns = 32;
inline constexpr int kGridRows = 8;
inline constexpr int kGridLeft = 15;
inline constexpr int kGridTop = 5;

// Swatch (column p, row q) covers screen columns 10p + 6 to 10p + 15 on row q + 13.
inline constexpr int kPaletteColumns = 2;
inline constexpr int kPaletteRows = 8;
inline constexpr int kPaletteLeft = 16;
inline constexpr int kPaletteRight = 35;
inline constexpr int kPaletteTop = 14;
constexpr std::uint8_t SwatchColour(int paletteColumn, int paletteRow) {
  return static_cast<std::uint8_t>((paletteColumn - 1) * 8 + paletteRow - 1);
}

// Frame, cleared interior, grid, palette and the labels of both lists.
void DrawWindow(Program& program);
// All 256 codes in their present attributes.
void DrawGrid(Program& program);
// The character cursor is the blink bit of the picked grid cell; a second call removes it.
void ToggleCharacterCursor(Program& program, int gridColumn, int gridRow);
// The colour cursor makes the swatch blink; `shown` false draws it plain again.
void DrawColourCursor(Program& program, int paletteColumn, int paletteRow, bool shown);
void ToggleTargetBar(Program& program, int targetIndex);
void ToggleComponentBar(Program& program, int componentIndex);

}  // namespace settings::editor
