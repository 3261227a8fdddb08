// The renderer's rules: cell geometry, the ninth column, colours, blink, cursor, pointer, mode 13h.
#include "hosts/common/display.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/vga_palette.h"
#include "render/golden_png.h"

namespace {

using platform::Rgb;
using rendertest::StillHost;

// Pixels lie row by row, three bytes each, so (9, 35) in a 720-wide frame starts at byte (35 * 720
// + 9) * 3 = 75627. Nothing checks the range: x and y must lie inside the frame.
Rgb PixelAt(const render::Frame& frame, int x, int y) {
  const std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * frame.width + x) * 3];
  return {p[0], p[1], p[2]};
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

Rgb TextColour(int c) { return platform::kTextColours[c]; }

// Puts a character and attribute in the text cell at column c, row r (1-based).
void PutCell(platform::Pc& pc, int c, int r, std::uint8_t ch, std::uint8_t attr) {
  // Each cell takes two bytes, character first and attribute after it: column 2, row 3 is at (2 *
  // 80 + 1) * 2 = 322. The segment follows the current mode, so a test must set its mode before it
  // puts cells.
  const auto offset = static_cast<std::uint16_t>(((r - 1) * 80 + (c - 1)) * 2);
  const std::uint16_t segment =
      pc.VideoMode() == 7 ? platform::kMonoTextSegment : platform::kColourTextSegment;
  pc.Poke(segment, offset, ch);
  pc.Poke(segment, static_cast<std::uint16_t>(offset + 1), attr);
}

// A font whose every glyph row is `row`.
void LoadSolidRows(platform::Pc& pc, std::uint8_t row) {
  // 256 glyphs of 16 rows each; the row for line n of character ch is at ch * 16 + n, with the
  // leftmost dot in the top bit.
  std::array<std::uint8_t, 4096> font{};
  font.fill(row);
  pc.LoadUserFont(font);
}

// Bit 5 of the start byte turns the cursor off, whatever the line numbers say.
void HideCursor(platform::Pc& pc) { pc.SetCursorShape(0x2000); }

// A machine with its cursor hidden, so that cursor dots and the usesCursor flag turn up only in
// tests that set a shape themselves. The host is declared before the machine because members are
// built in that order and the machine's constructor takes the host.
struct Fixture {
  StillHost host;
  platform::Pc pc;
  explicit Fixture(platform::PcConfig config = {}) : pc(host, std::move(config)) { HideCursor(pc); }
};

// 80 columns of 9 dots and 25 rows of 16 lines give 720 by 400. Only two dots of the glyph are
// set, so the pixels beside and above them must show the cell's blue, and the neighbouring cells
// their black.
TEST(RenderText, CellsAreNineDotsWideAndSixteenLinesHighFromTheLoadedFont) {
  Fixture f;
  std::array<std::uint8_t, 4096> font{};
  font['A' * 16 + 3] = 0x81;  // leftmost and eighth dot on line 3
  f.pc.LoadUserFont(font);
  PutCell(f.pc, 2, 3, 'A', 0x1E);  // yellow on blue, at x 9..17, y 32..47
  const render::Frame frame = render::RenderDisplay(f.pc, render::kStillFrame);
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 400);
  ASSERT_EQ(frame.rgb.size(), 720u * 400u * 3u);
  EXPECT_TRUE(Same(PixelAt(frame, 9, 35), TextColour(14)));
  EXPECT_TRUE(Same(PixelAt(frame, 16, 35), TextColour(14)));
  EXPECT_TRUE(Same(PixelAt(frame, 10, 35), TextColour(1)));
  EXPECT_TRUE(Same(PixelAt(frame, 17, 35), TextColour(1)));  // 'A' is no line character
  EXPECT_TRUE(Same(PixelAt(frame, 9, 34), TextColour(1)));
  EXPECT_TRUE(Same(PixelAt(frame, 8, 35), TextColour(0)));   // the blank cell to the left
  EXPECT_TRUE(Same(PixelAt(frame, 18, 35), TextColour(0)));  // and to the right
}

TEST(RenderText, TheNinthColumnRepeatsTheEighthOnlyForC0ToDF) {
  struct Case {
    std::uint8_t ch;
    std::uint8_t row;
    bool ninthLit;
  };
  // BFh and E0h lie just outside the range, C0h and DFh are its ends. C4h with row 01h has only
  // the eighth dot lit, which is enough to light the ninth; DBh with FEh lacks that dot, so its
  // ninth stays dark although the character is in the range.
  const Case cases[] = {
      {0xBF, 0xFF, false}, {0xC0, 0xFF, true},  {0xC4, 0x01, true},  {0xDF, 0xFF, true},
      {0xE0, 0xFF, false}, {0xDB, 0xFE, false}, {0x41, 0xFF, false}, {0xCD, 0x00, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    LoadSolidRows(f.pc, c.row);
    PutCell(f.pc, 1, 1, c.ch, 0x07);
    const render::Frame frame = render::RenderDisplay(f.pc, render::kStillFrame);
    for (int y = 0; y < 16; ++y) {
      EXPECT_TRUE(Same(PixelAt(frame, 8, y), TextColour(c.ninthLit ? 7 : 0)))
          << std::hex << int(c.ch) << " line " << y;
    }
  }
}

TEST(RenderText, TheSixteenColoursComeThroughTheDac) {
  Fixture f;
  LoadSolidRows(f.pc, 0xFF);
  // The colour number is the whole attribute, so each cell has foreground c on black, and its
  // solid glyph starts at x = c * 9.
  for (int c = 0; c < 16; ++c) PutCell(f.pc, c + 1, 1, 'X', static_cast<std::uint8_t>(c));
  render::Frame frame = render::RenderDisplay(f.pc, render::kStillFrame);
  for (int c = 0; c < 16; ++c) {
    EXPECT_TRUE(Same(PixelAt(frame, c * 9, 0), TextColour(c))) << c;
  }
  // Brown is DAC entry 6; changing it recolours brown text, as on the adapter.
  f.pc.OutPort(0x3C8, 6);
  // The data port takes red, green and blue in turn, 6 bits each. They widen as v * 4 + v / 16: 63
  // gives 255 and 21 gives 84 + 1 = 85.
  for (const std::uint8_t v : {std::uint8_t{63}, std::uint8_t{0}, std::uint8_t{21}}) {
    f.pc.OutPort(0x3C9, v);
  }
  frame = render::RenderDisplay(f.pc, render::kStillFrame);
  EXPECT_TRUE(Same(PixelAt(frame, 6 * 9, 0), Rgb{255, 0, 85}));
  EXPECT_TRUE(Same(PixelAt(frame, 7 * 9, 0), TextColour(7)));
}

TEST(RenderText, BlinkingCellsLoseTheirForegroundInTheHiddenPhase) {
  Fixture f;
  LoadSolidRows(f.pc, 0xFF);
  // 9Eh is 1Eh with bit 7 set. The bit means blink and not a bright background, so the hidden
  // phase must show colour 1 and not colour 9.
  PutCell(f.pc, 1, 1, 'X', 0x9E);  // blinking yellow on blue
  PutCell(f.pc, 2, 1, 'X', 0x1E);  // the same, steady
  const render::Frame on = render::RenderDisplay(f.pc, {.blinkOn = true});
  const render::Frame off = render::RenderDisplay(f.pc, {.blinkOn = false});
  EXPECT_TRUE(Same(PixelAt(on, 0, 0), TextColour(14)));
  EXPECT_TRUE(Same(PixelAt(off, 0, 0), TextColour(1)));
  EXPECT_TRUE(Same(PixelAt(off, 9, 0), TextColour(14)));
  // The flag reports that a blinking cell is on the screen, not which phase was drawn: it is set
  // in the visible phase here, and clear in the hidden phase once the cell is steady.
  EXPECT_TRUE(on.usesBlink);
  EXPECT_FALSE(on.usesCursor);
  PutCell(f.pc, 1, 1, 'X', 0x1E);
  EXPECT_FALSE(render::RenderDisplay(f.pc, {.blinkOn = false}).usesBlink);
}

TEST(RenderText, DrawingOnlyThePhaseCellsGivesTheFrameOfTheOtherPhases) {
  Fixture f;
  PutCell(f.pc, 1, 1, 'A', 0x9E);    // blinking
  PutCell(f.pc, 2, 1, 'B', 0x1E);    // steady
  PutCell(f.pc, 80, 25, 'C', 0xF0);  // blinking, in the last cell
  f.pc.SetCursorShape(0x0607);
  f.pc.GotoXY(40, 12);
  const render::RenderOptions all[] = {
      {.blinkOn = true, .cursorOn = true},
      {.blinkOn = true, .cursorOn = false},
      {.blinkOn = false, .cursorOn = true},
      {.blinkOn = false, .cursorOn = false},
  };
  render::Frame frame = render::RenderDisplay(f.pc, all[0]);
  // Cells are numbered from 0 along the rows: the blinking ones are 0 and 24 * 80 + 79 = 1999, and
  // the cursor at column 40, row 12 is 919. The steady cell, number 1, must not be listed.
  EXPECT_EQ(frame.phaseCells, (std::vector<int>{0, 11 * 80 + 39, 1999}));
  // One frame is carried through all the phases and updated in place, so a cell left over from the
  // phase before would make it differ from the whole redraw.
  for (const auto& options : all) {
    render::RenderPhaseCells(f.pc, options, frame);
    const render::Frame whole = render::RenderDisplay(f.pc, options);
    EXPECT_EQ(frame.rgb, whole.rgb) << options.blinkOn << options.cursorOn;
  }
  // The frame now has both phases off. Were it equal to the first one, the comparisons above would
  // prove nothing.
  EXPECT_NE(frame.rgb, render::RenderDisplay(f.pc, all[0]).rgb) << "the phases show";
}

TEST(RenderText, BlinkAndCursorPhasesFollowTheFrameCounter) {
  struct Case {
    std::int64_t tick;
    bool blink, cursor;
  };
  // The values fit a blink of 16 ticks on and 16 off, and a cursor of 8 on and 8 off. At tick 48
  // the blink is 16 ticks into its cycle of 32 and hidden, while the cursor has just begun a new
  // cycle and shows.
  const Case cases[] = {{0, true, true},   {7, true, true},    {8, true, false}, {15, true, false},
                        {16, false, true}, {31, false, false}, {32, true, true}, {48, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(render::BlinkVisibleAt(c.tick), c.blink) << c.tick;
    EXPECT_EQ(render::CursorVisibleAt(c.tick), c.cursor) << c.tick;
    EXPECT_EQ(render::LiveFrame(c.tick).blinkOn, c.blink) << c.tick;
    EXPECT_TRUE(render::LiveFrame(c.tick).drawPointer);
  }
  EXPECT_FALSE(render::kStillFrame.drawPointer);
  EXPECT_TRUE(render::kStillFrame.blinkOn);
}

TEST(RenderText, CursorShapesMapToLinesOfTheSixteenLineCell) {
  struct Case {
    std::uint16_t shape;
    bool shows;
    int first, last;
  };
  // The high byte is the start line and the low byte the end. Small numbers are scaled from an
  // 8-line cell, so 6 to 7 becomes 13 to 14, while 0B0Ch stays 11 to 12.
  const Case cases[] = {
      {0x0607, true, 13, 14},  // the mode set's underline
      {0x0007, true, 0, 14},   // a full block in 8-line terms
      {0x0707, true, 15, 15},
      {0x0B0C, true, 11, 12},  // the monochrome underline, already in 16-line terms
      {0x000F, true, 0, 15},
      {0x0E1F, true, 14, 15},  // an end beyond the cell stops at its last line
      {0x0706, false, 0, 0},   // a start after the end shows nothing
      {0x1012, false, 0, 0},   // below the cell
  };
  for (const Case& c : cases) {
    const auto lines = render::CursorLinesFor(c.shape);
    ASSERT_EQ(lines.has_value(), c.shows) << std::hex << c.shape;
    if (lines) {
      EXPECT_EQ(lines->first, c.first) << std::hex << c.shape;
      EXPECT_EQ(lines->last, c.last) << std::hex << c.shape;
    }
  }
}

TEST(RenderText, TheCursorIsDrawnInTheForegroundWhenShownAndInItsPhase) {
  Fixture f;
  // With an empty font every dot of the cell is background, so any dot in colour 12 must come from
  // the cursor, and it must fill all nine columns.
  LoadSolidRows(f.pc, 0x00);
  PutCell(f.pc, 5, 2, ' ', 0x1C);
  f.pc.GotoXY(5, 2);
  f.pc.SetCursorShape(0x0607);
  const int x = 4 * 9, y = 16;
  render::Frame frame = render::RenderDisplay(f.pc, {.cursorOn = true});
  EXPECT_TRUE(frame.usesCursor);
  EXPECT_FALSE(frame.usesBlink);
  for (int line = 0; line < 16; ++line) {
    const bool lit = line == 13 || line == 14;
    for (int dot = 0; dot < 9; ++dot) {
      EXPECT_TRUE(Same(PixelAt(frame, x + dot, y + line), TextColour(lit ? 12 : 1)))
          << line << "," << dot;
    }
  }
  frame = render::RenderDisplay(f.pc, {.cursorOn = false});
  EXPECT_TRUE(Same(PixelAt(frame, x, y + 13), TextColour(1)));
  f.pc.SetCursorShape(0x2607);  // the hide bit
  frame = render::RenderDisplay(f.pc, {.cursorOn = true});
  EXPECT_TRUE(Same(PixelAt(frame, x, y + 13), TextColour(1)));
  EXPECT_FALSE(frame.usesCursor);
}

// AX picks the mouse function: 0 resets the driver, 1 shows the pointer. Positions count 8 units
// to a cell in both directions, so (85, 31) falls in column 85 / 8 + 1 = 11, row 31 / 8 + 1 = 4.
TEST(RenderText, ThePointerInvertsTheColoursOfItsCellWhileTheDriverShowsIt) {
  Fixture f;
  LoadSolidRows(f.pc, 0xF0);  // the left half of each cell in the foreground
  for (int c = 1; c <= 80; ++c) PutCell(f.pc, c, 4, 'X', 0x1E);
  PutCell(f.pc, 11, 4, 'X', 0x9E);
  platform::Registers regs;
  regs.ax = 0;
  f.pc.MouseInterrupt(regs);
  f.pc.MoveMouse(10 * 8 + 5, 3 * 8 + 7);  // column 11, row 4
  const auto at = [](const render::Frame& frame, int column, int dot) {
    return PixelAt(frame, (column - 1) * 9 + dot, 3 * 16 + 2);
  };
  // Hidden after the reset: nothing is drawn.
  EXPECT_TRUE(Same(at(render::RenderDisplay(f.pc, render::LiveFrame(0)), 11, 0), TextColour(14)));
  regs.ax = 1;
  f.pc.MouseInterrupt(regs);
  ASSERT_TRUE(f.pc.MousePointerVisible());
  render::Frame frame = render::RenderDisplay(f.pc, render::LiveFrame(0));
  // 9Eh XOR 77h = E9h: blinking light blue on brown.
  EXPECT_EQ(render::PointerAttribute(0x9E), 0xE9);
  EXPECT_TRUE(Same(at(frame, 11, 0), TextColour(9)));
  EXPECT_TRUE(Same(at(frame, 11, 6), TextColour(6)));
  EXPECT_TRUE(Same(at(frame, 10, 0), TextColour(14)));
  EXPECT_TRUE(Same(at(frame, 12, 6), TextColour(1)));
  // Screenshots and dumps never show it.
  frame = render::RenderDisplay(f.pc, render::kStillFrame);
  EXPECT_TRUE(Same(at(frame, 11, 0), TextColour(14)));
  // Without a driver there is no pointer.
  platform::PcConfig noDriver;
  noDriver.mousePresent = false;
  Fixture none(noDriver);
  LoadSolidRows(none.pc, 0xF0);
  PutCell(none.pc, 41, 13, 'X', 0x1E);
  EXPECT_TRUE(Same(PixelAt(render::RenderDisplay(none.pc, render::LiveFrame(0)), 40 * 9, 12 * 16),
                   TextColour(14)));
}

TEST(RenderText, AMonochromeDisplayShowsNormalBrightReverseUnderlineAndNothing) {
  struct Case {
    std::uint8_t attr;
    Rgb fore, back;
    bool underline;
  };
  const Rgb black = TextColour(0), normal = TextColour(7), bright = TextColour(15);
  // Only 70h and 78h reverse; the blue background bits of 1Fh are ignored. A low digit of 1 or 9
  // on black underlines, and 87h looks like 07h because the still frame draws the visible blink
  // phase.
  const Case cases[] = {
      {0x07, normal, black, false}, {0x0F, bright, black, false}, {0x70, black, normal, false},
      {0x01, normal, black, true},  {0x09, bright, black, true},  {0x00, black, black, false},
      {0x1F, bright, black, false}, {0x87, normal, black, false}, {0x78, black, normal, false},
  };
  platform::PcConfig mono;
  mono.adapter = platform::Adapter::Mono;
  for (const Case& c : cases) {
    Fixture f(mono);
    ASSERT_EQ(f.pc.VideoMode(), 7);
    // The monochrome adapter keeps its own font: the full block and the space are the probes.
    if (f.pc.Font()[0xDB * 16 + 5] != 0xFF || f.pc.Font()[0x20 * 16 + 13] != 0) {
      GTEST_SKIP() << "the adapter font has no glyphs in this build";
    }
    PutCell(f.pc, 1, 1, 0xDB, c.attr);
    PutCell(f.pc, 2, 1, 0x20, c.attr);
    const render::Frame frame = render::RenderDisplay(f.pc, render::kStillFrame);
    EXPECT_TRUE(Same(PixelAt(frame, 0, 5), c.fore)) << std::hex << int(c.attr);
    EXPECT_TRUE(Same(PixelAt(frame, 9 + 4, 5), c.back)) << std::hex << int(c.attr);
    // The underline runs through all nine dots of the cell.
    for (const int x : {9, 13, 17}) {
      EXPECT_TRUE(Same(PixelAt(frame, x, 13), c.underline ? c.fore : c.back))
          << std::hex << int(c.attr) << " dot " << x;
    }
  }
}

TEST(RenderGraphics, Mode13hShowsEveryPixelThroughTheDacAt320x200) {
  Fixture f;
  // The mode comes before the palette writes, since a VGA mode set loads the default colours and
  // would undo them.
  f.pc.SetVideoMode(0x13);
  f.pc.OutPort(0x3C8, 200);
  for (const std::uint8_t v : {std::uint8_t{63}, std::uint8_t{32}, std::uint8_t{1}}) {
    f.pc.OutPort(0x3C9, v);
  }
  f.pc.Poke(platform::kGraphicsSegment, 0, 200);
  // One byte per pixel, 320 to a line: this is offset 63999, the last pixel of the screen, and
  // offset 321 below is x 1, y 1.
  f.pc.Poke(platform::kGraphicsSegment, 319 + 199 * 320, 200);
  f.pc.Poke(platform::kGraphicsSegment, 321, 4);  // the default palette's red
  const render::Frame frame = render::RenderDisplay(f.pc, render::LiveFrame(0));
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  EXPECT_TRUE(Same(PixelAt(frame, 0, 0), Rgb{255, 130, 4}));  // 6-bit v as v*4 + v/16
  EXPECT_TRUE(Same(PixelAt(frame, 319, 199), Rgb{255, 130, 4}));
  EXPECT_TRUE(Same(PixelAt(frame, 1, 1), TextColour(4)));
  EXPECT_TRUE(Same(PixelAt(frame, 2, 1), Rgb{0, 0, 0}));
  EXPECT_FALSE(frame.usesBlink || frame.usesCursor);
}

}  // namespace
