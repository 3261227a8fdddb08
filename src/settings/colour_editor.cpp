// The colour editor's four levels: targets, character grid, components and palette.
#include "settings/colour_editor.h"

#include "platform/key_codes.h"
#include "program.h"
#include "screen/help.h"
#include "screen/mouse.h"
#include "settings/editor_change.h"
#include "settings/editor_window.h"

namespace settings {

namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kNoKey;
using platform::kScanDown;
using platform::kScanEnd;
using platform::kScanHome;
using platform::kScanLeft;
using platform::kScanRight;
using platform::kScanUp;

using namespace editor;

struct Editor {
  Program& program;
  std::int16_t TargetIndex = 1;
  std::int16_t ComponentIndex = 1;
  std::int16_t GridColumn = 1;
  std::int16_t GridRow = 1;
  std::int16_t PaletteColumn = 1;
  std::int16_t PaletteRow = 1;

  std::uint8_t& LastKey() { return program.shell.LastKey; }
  std::uint8_t PickedCode() const {
    return static_cast<std::uint8_t>((GridRow - 1) * kGridColumns + GridColumn - 1);
  }
  // The mouse is asked only on colour video memory, and only when there is a driver; and not in
  // a pass whose key already ended the level, so that a click made for the next level is left
  // for it.
  bool UsesMouse() const {
    const std::uint8_t key = program.shell.LastKey;
    return program.screen.VideoKind == 1 && program.screen.MousePresent && key != kKeyEnter &&
           key != kKeyEsc;
  }
};

// One read of input into LastKey. On colour video memory it is a poll (254 when no key is
// waiting); on monochrome memory it waits for a key. Returns the scan code of an extended key,
// 0 otherwise; an extended key leaves LastKey at 254, so it is never taken for Enter or Esc.
std::uint8_t ReadInput(Editor& ed) {
  platform::Pc& pc = ed.program.pc;
  if (ed.program.screen.VideoKind == 1 && !pc.KeyPressed()) {
    ed.LastKey() = kNoKey;
    return 0;
  }
  ed.LastKey() = pc.ReadKey();
  if (ed.LastKey() != 0) return 0;
  ed.LastKey() = kNoKey;
  const std::uint8_t scan = pc.ReadKey();
  // F1 shows the editor's keys over it; the screen comes back as it was.
  if (scan == platform::kScanF1) {
    screen::ShowHelp(ed.program, screen::HelpScreen::ColourEditor);
    return 0;
  }
  return scan;
}

// Home, Up, End and Down in a list of `count` rows, wrapping at both ends.
std::int16_t MoveInList(std::int16_t index, std::uint8_t scan, std::int16_t count) {
  if (scan == kScanHome) index = 1;
  if (scan == kScanUp) --index;
  if (scan == kScanEnd) index = count;
  if (scan == kScanDown) ++index;
  if (index < 1) index = count;
  if (index > count) index = 1;
  return index;
}

// Up, Down, Left and Right on a grid, wrapping in both directions.
void MoveOnGrid(std::int16_t& column, std::int16_t& row, std::uint8_t scan, std::int16_t columns,
                std::int16_t rows) {
  if (scan == kScanUp) --row;
  if (scan == kScanLeft) --column;
  if (scan == kScanRight) ++column;
  if (scan == kScanDown) ++row;
  if (column < 1) column = columns;
  if (column > columns) column = 1;
  if (row < 1) row = rows;
  if (row > rows) row = 1;
}

// What the mouse layer answers in one pass: the left button with the pointer's cell, then the
// right button.
struct MouseState {
  bool left = false;
  bool right = false;
  int column = 0;
  int row = 0;

  bool LeftIn(int fromColumn, int toColumn, int fromRow, int toRow) const {
    return left && column >= fromColumn && column <= toColumn && row >= fromRow && row <= toRow;
  }
};

MouseState ReadMouse(Editor& ed) {
  MouseState mouse;
  mouse.left = screen::LeftButtonDown(ed.program);
  if (mouse.left) {
    mouse.column = screen::MouseColumn(ed.program);
    mouse.row = screen::MouseRow(ed.program);
  }
  mouse.right = screen::RightButtonDown(ed.program);
  return mouse;
}

// The right button counts as Esc once it is let go.
void CheckRightButton(Editor& ed, const MouseState& mouse) {
  if (!mouse.right) return;
  while (screen::RightButtonDown(ed.program)) {
  }
  ed.LastKey() = kKeyEsc;
}

bool Ended(Editor& ed) { return ed.LastKey() == kKeyEnter || ed.LastKey() == kKeyEsc; }

// Picking one character for target "Egy karakter". False when Esc left the grid.
bool RunCharacterLevel(Editor& ed) {
  ed.GridColumn = 1;
  ed.GridRow = 1;
  ToggleCharacterCursor(ed.program, ed.GridColumn, ed.GridRow);
  do {
    if (const std::uint8_t scan = ReadInput(ed)) {
      ToggleCharacterCursor(ed.program, ed.GridColumn, ed.GridRow);
      MoveOnGrid(ed.GridColumn, ed.GridRow, scan, kGridColumns, kGridRows);
      ToggleCharacterCursor(ed.program, ed.GridColumn, ed.GridRow);
    }
    if (ed.UsesMouse()) {
      const MouseState mouse = ReadMouse(ed);
      if (mouse.LeftIn(kGridLeft, kGridLeft + kGridColumns - 1, kGridTop,
                       kGridTop + kGridRows - 1)) {
        ToggleCharacterCursor(ed.program, ed.GridColumn, ed.GridRow);
        ed.GridColumn = static_cast<std::int16_t>(mouse.column - kGridLeft + 1);
        ed.GridRow = static_cast<std::int16_t>(mouse.row - kGridTop + 1);
        ToggleCharacterCursor(ed.program, ed.GridColumn, ed.GridRow);
        ed.LastKey() = kKeyEnter;
      }
      CheckRightButton(ed, mouse);
    }
  } while (!Ended(ed));
  ToggleCharacterCursor(ed.program, ed.GridColumn, ed.GridRow);
  return ed.LastKey() != kKeyEsc;
}

// Choosing a swatch. While a background is chosen (always for "Menü") only the left column,
// colours 0..7, can be taken. True on Enter.
bool RunColourLevel(Editor& ed) {
  const bool backgroundOnly = ed.ComponentIndex == 1;
  ed.PaletteColumn = 1;
  ed.PaletteRow = 1;
  DrawColourCursor(ed.program, ed.PaletteColumn, ed.PaletteRow, true);
  do {
    if (const std::uint8_t scan = ReadInput(ed)) {
      DrawColourCursor(ed.program, ed.PaletteColumn, ed.PaletteRow, false);
      MoveOnGrid(ed.PaletteColumn, ed.PaletteRow, scan, kPaletteColumns, kPaletteRows);
      if (backgroundOnly) ed.PaletteColumn = 1;
      DrawColourCursor(ed.program, ed.PaletteColumn, ed.PaletteRow, true);
    }
    if (ed.UsesMouse()) {
      const MouseState mouse = ReadMouse(ed);
      if (mouse.LeftIn(kPaletteLeft, kPaletteRight, kPaletteTop, kPaletteTop + kPaletteRows - 1)) {
        DrawColourCursor(ed.program, ed.PaletteColumn, ed.PaletteRow, false);
        ed.PaletteColumn = static_cast<std::int16_t>((mouse.column - 6) / 10);
        if (ed.PaletteColumn == 2 && backgroundOnly) {
          // A click on the foreground colours moves the cursor to the left column of its row.
          ed.PaletteColumn = 1;
        } else {
          ed.PaletteRow = static_cast<std::int16_t>(mouse.row - kPaletteTop + 1);
          ed.LastKey() = kKeyEnter;
        }
        DrawColourCursor(ed.program, ed.PaletteColumn, ed.PaletteRow, true);
      }
      CheckRightButton(ed, mouse);
    }
  } while (!Ended(ed));
  DrawColourCursor(ed.program, ed.PaletteColumn, ed.PaletteRow, false);
  return ed.LastKey() == kKeyEnter;
}

// The end of every pass that reached a change: the grid shows the scheme as it now is.
void EndPass(Editor& ed, int target) {
  DrawGrid(ed.program);
  if (target != kTargetMenu) ToggleComponentBar(ed.program, ed.ComponentIndex);
  ed.LastKey() = kNoKey;
}

void RunColourChoice(Editor& ed, int target) {
  if (!RunColourLevel(ed)) return;
  if (target == kTargetMenu) {
    // The bar is an XOR of the highlight colour: it goes with the old colour, comes with the new.
    ToggleTargetBar(ed.program, target);
    ed.program.settings.HighlightColour = static_cast<std::uint8_t>(ed.PaletteRow - 1);
    ToggleTargetBar(ed.program, target);
    return;
  }
  const auto component = static_cast<Component>(ed.ComponentIndex);
  const std::uint8_t colour = component == Component::Background
                                  ? static_cast<std::uint8_t>(ed.PaletteRow - 1)
                                  : SwatchColour(ed.PaletteColumn, ed.PaletteRow);
  ApplyChange(ed.program, target, ed.PickedCode(), component, colour);
}

// Background, foreground or blink for the chosen target; "Menü" goes straight to the palette.
void RunComponentLevel(Editor& ed, int target) {
  ed.ComponentIndex = 1;
  if (target == kTargetMenu) {
    RunColourChoice(ed, target);
    EndPass(ed, target);
    return;
  }
  ToggleComponentBar(ed.program, ed.ComponentIndex);
  do {
    if (const std::uint8_t scan = ReadInput(ed)) {
      ToggleComponentBar(ed.program, ed.ComponentIndex);
      ed.ComponentIndex = MoveInList(ed.ComponentIndex, scan, kComponentCount);
      ToggleComponentBar(ed.program, ed.ComponentIndex);
    }
    if (ed.UsesMouse()) {
      const MouseState mouse = ReadMouse(ed);
      if (mouse.LeftIn(kBarFrom, kBarTo, ComponentRow(1), ComponentRow(kComponentCount))) {
        ToggleComponentBar(ed.program, ed.ComponentIndex);
        ed.ComponentIndex = static_cast<std::int16_t>(mouse.row - ComponentRow(1) + 1);
        ToggleComponentBar(ed.program, ed.ComponentIndex);
        ed.LastKey() = kKeyEnter;
      }
      CheckRightButton(ed, mouse);
    }
  } while (!Ended(ed));
  if (ed.LastKey() == kKeyEsc) {
    // Back to the targets; nothing was changed, so the grid stays as it is.
    ToggleComponentBar(ed.program, ed.ComponentIndex);
    ed.LastKey() = kNoKey;
    return;
  }
  if (static_cast<Component>(ed.ComponentIndex) == Component::Blink) {
    ApplyChange(ed.program, target, ed.PickedCode(), Component::Blink, 0);
  } else {
    RunColourChoice(ed, target);
  }
  EndPass(ed, target);
}

}  // namespace

void EditColours(Program& program) {
  Editor ed{program};
  DrawWindow(program);
  ed.TargetIndex = 1;
  ToggleTargetBar(program, ed.TargetIndex);
  ed.LastKey() = kNoKey;
  for (;;) {
    if (const std::uint8_t scan = ReadInput(ed)) {
      ToggleTargetBar(program, ed.TargetIndex);
      ed.TargetIndex = MoveInList(ed.TargetIndex, scan, kTargetCount);
      ToggleTargetBar(program, ed.TargetIndex);
    }
    if (ed.UsesMouse()) {
      const MouseState mouse = ReadMouse(ed);
      if (mouse.LeftIn(kBarFrom, kBarTo, TargetRow(1), TargetRow(kTargetCount))) {
        ToggleTargetBar(program, ed.TargetIndex);
        ed.TargetIndex = static_cast<std::int16_t>(mouse.row - TargetRow(1) + 1);
        ToggleTargetBar(program, ed.TargetIndex);
        ed.LastKey() = kKeyEnter;
      }
      CheckRightButton(ed, mouse);
    }
    const int chosen = ed.LastKey() == kKeyEnter ? ed.TargetIndex : 0;
    if (chosen >= 1 && chosen < kTargetReturn) {
      if (chosen != 1 || RunCharacterLevel(ed)) RunComponentLevel(ed, chosen);
    }
    if (ed.LastKey() == kKeyEsc || chosen == kTargetReturn) return;
  }
}

}  // namespace settings
