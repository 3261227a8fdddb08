// Drawing the colour editor's window and its cursors and bars on the live text page.
#include "settings/editor_window.h"

#include <span>

#include "program.h"
#include "screen/highlight.h"
#include "screen/text_page.h"
#include "text/literal.h"

namespace settings::editor {

using namespace text::literals;

namespace {

// Paints the colour editor's window as text cells and shows its cursors and bars by changing
// attributes of cells already drawn. DrawWindow lays down frame, blanks, grid, palette and labels;
// the blanking has to come before the last three, as it overwrites the whole interior. No position
// is remembered here: the caller passes the old position again to take a cursor or bar away before
// it moves.
constexpr int kFrameLeft = 13;
constexpr int kFrameRight = 68;
constexpr int kFrameTop = 4;
constexpr int kFrameBottom = 23;
constexpr int kLabelColumn = 50;
constexpr int kLabelWidth = 16;
constexpr std::uint8_t kSwatchChar = 219;  // full block
constexpr int kSwatchWidth = 10;

constexpr auto kLabelOneCharacter = "Egy karakter"_cp;
constexpr auto kLabelSmall = "Kisbetűk"_cp;
constexpr auto kLabelCapital = "Nagybetűk"_cp;
constexpr auto kLabelPunctuation = "Irásjelek"_cp;
constexpr auto kLabelDigits = "Számok"_cp;
constexpr auto kLabelGreek = "Görög betűk"_cp;
constexpr auto kLabelFrames = "Keretek"_cp;
constexpr auto kLabelBar = "Fejléc"_cp;
constexpr auto kLabelPattern = "Háttérminta"_cp;
constexpr auto kLabelMenu = "Menü"_cp;
constexpr auto kLabelOther = "Egyéb"_cp;
constexpr auto kLabelReturn = "Vissza"_cp;
constexpr auto kLabelBackground = "Háttérszín"_cp;
constexpr auto kLabelForeground = "Előtérszín"_cp;
constexpr auto kLabelBlink = "Villogás"_cp;

// Entry t - 1 belongs to target t, so the order has to follow the numbers that ApplyChange tests:
// the eighth label goes with target 8, BarColour, and the tenth with kTargetMenu.
constexpr std::span<const std::uint8_t> kTargetLabels[kTargetCount] = {
    kLabelOneCharacter.View(), kLabelSmall.View(), kLabelCapital.View(), kLabelPunctuation.View(),
    kLabelDigits.View(),       kLabelGreek.View(), kLabelFrames.View(),  kLabelBar.View(),
    kLabelPattern.View(),      kLabelMenu.View(),  kLabelOther.View(),   kLabelReturn.View(),
};
// In the order of the Component values 1 to 3, because the row picked in this list is cast
// straight to Component.
constexpr std::span<const std::uint8_t> kComponentLabels[kComponentCount] = {
    kLabelBackground.View(), kLabelForeground.View(), kLabelBlink.View()};

std::uint8_t ColourOf(const Program& program, std::uint8_t ch) {
  return program.settings.Scheme.CharColours[ch];
}

// A character drawn in its own colour, as the frame and the labels are.
void PutOwnColour(Program& program, int column, int row, std::uint8_t ch) {
  screen::PutCell(program, column, row, ch, ColourOf(program, ch));
}

// The corners are put one by one and the loops run strictly between them, over columns 14 to 67
// and rows 5 to 22, so they leave the corners alone.
void DrawFrame(Program& program) {
  PutOwnColour(program, kFrameLeft, kFrameTop, 218);
  PutOwnColour(program, kFrameRight, kFrameTop, 183);
  PutOwnColour(program, kFrameLeft, kFrameBottom, 212);
  PutOwnColour(program, kFrameRight, kFrameBottom, 188);
  for (int c = kFrameLeft + 1; c < kFrameRight; ++c) {
    PutOwnColour(program, c, kFrameTop, 196);
    PutOwnColour(program, c, kFrameBottom, 205);
  }
  for (int r = kFrameTop + 1; r < kFrameBottom; ++r) {
    PutOwnColour(program, kFrameLeft, r, 179);
    PutOwnColour(program, kFrameRight, r, 186);
  }
}

// Attribute 0 gives the blanks background 0, so a bar XORed over them shows the highlight colour
// itself.
void ClearInterior(Program& program) {
  for (int r = kFrameTop + 1; r < kFrameBottom; ++r) {
    for (int c = kFrameLeft + 1; c < kFrameRight; ++c) screen::PutCell(program, c, r, ' ', 0);
  }
}

// Swatch (2, 3) covers columns 26 to 35 on row 16 and gets colour 10. The block fills its cell
// with the foreground, so the low four bits of the attribute are what is seen. DrawColourCursor
// and the editor's mouse test rely on the same layout and have to change with it.
void DrawSwatch(Program& program, int paletteColumn, int paletteRow, std::uint8_t attr) {
  const int first = 10 * paletteColumn + 6;
  for (int c = first; c < first + kSwatchWidth; ++c) {
    screen::PutCell(program, c, paletteRow + 13, kSwatchChar, attr);
  }
}

void DrawPalette(Program& program) {
  for (int p = 1; p <= kPaletteColumns; ++p) {
    for (int q = 1; q <= kPaletteRows; ++q) DrawSwatch(program, p, q, SwatchColour(p, q));
  }
}

// Centred in the 16 columns from column 50, or starting there when the labels are left-aligned.
void DrawLabel(Program& program, int row, std::span<const std::uint8_t> label) {
  const int length = static_cast<int>(label.size());
  // The division rounds down, so an odd blank falls on the right: a label of 11 bytes starts at
  // column 52, with two blanks before it and three after. Every alignment value other than
  // kAlignCentred starts at column 50.
  const int first = program.settings.Alignment == kAlignCentred
                        ? kLabelColumn + (kLabelWidth - length) / 2
                        : kLabelColumn;
  for (int i = 0; i < length; ++i) PutOwnColour(program, first + i, row, label[i]);
}

// Components take rows 6 to 8 and targets rows 10 to 21, which leaves row 9 empty between the
// lists.
void DrawLabels(Program& program) {
  for (int k = 1; k <= kComponentCount; ++k) {
    DrawLabel(program, ComponentRow(k), kComponentLabels[k - 1]);
  }
  for (int t = 1; t <= kTargetCount; ++t) DrawLabel(program, TargetRow(t), kTargetLabels[t - 1]);
}

}  // namespace

void DrawWindow(Program& program) {
  // This guard is still alive when DrawGrid takes its own, so the two nest.
  screen::ScreenWrite guard(program);
  DrawFrame(program);
  ClearInterior(program);
  DrawGrid(program);
  DrawPalette(program);
  DrawLabels(program);
}

void DrawGrid(Program& program) {
  screen::ScreenWrite guard(program);
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<std::uint8_t>(code);
    // Code 33 lands in column 16 on row 6, the second cell of the second row. The editor's
    // PickedCode turns that cell back into 33, so both formulas have to stay inverse to each
    // other.
    PutOwnColour(program, kGridLeft + code % kGridColumns, kGridTop + code / kGridColumns, ch);
  }
}

// The bit is flipped on what the screen holds, not on the scheme, so a character that already
// blinks stands still under the cursor: 0x8E becomes 0x0E. Take the cursor away before DrawGrid
// runs; the redraw restores the scheme's attribute, and a second call after it would switch the
// cursor on.
void ToggleCharacterCursor(Program& program, int gridColumn, int gridRow) {
  screen::ScreenWrite guard(program);
  const int column = kGridLeft + gridColumn - 1;
  const int row = kGridTop + gridRow - 1;
  const std::uint8_t attr = screen::AttrAt(program, column, row);
  screen::PutAttr(program, column, row, static_cast<std::uint8_t>(attr ^ 0x80));
}

// Unlike the character cursor this writes fixed values, so repeating a call does no harm: colour
// 10 is put as 138 when shown and as 10 when not.
void DrawColourCursor(Program& program, int paletteColumn, int paletteRow, bool shown) {
  screen::ScreenWrite guard(program);
  const std::uint8_t colour = SwatchColour(paletteColumn, paletteRow);
  const int first = 10 * paletteColumn + 6;
  for (int c = first; c < first + kSwatchWidth; ++c) {
    screen::PutAttr(program, c, paletteRow + 13, shown ? colour + 128 : colour);
  }
}

// The bar reaches one column past the 16-column label field on either side, 49 to 66 around 50 to
// 65.
void ToggleTargetBar(Program& program, int targetIndex) {
  screen::ToggleHighlight(program, kBarFrom, static_cast<std::uint8_t>(TargetRow(targetIndex)),
                          kBarTo);
}

void ToggleComponentBar(Program& program, int componentIndex) {
  screen::ToggleHighlight(program, kBarFrom,
                          static_cast<std::uint8_t>(ComponentRow(componentIndex)), kBarTo);
}

}  // namespace settings::editor
