// Colour depth detection, the 256- and 16-colour mappings of the DOS colours, and SGR output.
#include "hosts/terminal/colours.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/terminal/colour_query.h"

namespace terminal {
namespace {

// Checks how the terminal host picks a colour depth, fits colours to it and writes them as SGR
// escape strings. A depth is first detected from a text setting, a colour count and an RGB flag,
// then can be raised by the terminal's own answers. For output, ResolvePen turns a cell and a
// depth into a pen, and AppendSgr writes the step from one pen to the next. The pens and the
// AppendSgr call must use the same depth, since the same cell gives different parameters at each
// one.
TEST(Colours, DepthDetection) {
  struct Case {
    const char* colorterm;
    int colours;
    bool rgb;
    ColourDepth depth;
  };
  // The text setting wins whatever the count, so 24bit with 8 colours is still direct colour, and
  // its case does not matter. An unrecognised value such as "yes" falls back to the count. A count
  // between two steps takes the lower one, as 88 gives 16 colours, and 0 or -1 gives none.
  const Case cases[] = {
      {"truecolor", 256, false, ColourDepth::TrueColour},
      {"24bit", 8, false, ColourDepth::TrueColour},
      {"TrueColor", 256, false, ColourDepth::TrueColour},
      {"", 256, true, ColourDepth::TrueColour},
      {"", 16777216, false, ColourDepth::TrueColour},
      {"", 256, false, ColourDepth::Xterm256},
      {"yes", 256, false, ColourDepth::Xterm256},
      {"", 88, false, ColourDepth::Ansi16},
      {"", 16, false, ColourDepth::Ansi16},
      {"", 8, false, ColourDepth::Ansi8},
      {"", 0, false, ColourDepth::Mono},
      {"", -1, false, ColourDepth::Mono},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectColourDepth(c.colorterm, c.colours, c.rgb), c.depth)
        << c.colorterm << " " << c.colours;
  }
}

TEST(Colours, TheTerminalsAnswersRaiseTheDepthNeverLowerIt) {
  using Kind = TerminalReport::Kind;
  struct Case {
    const char* what;
    ColourDepth before;
    TerminalReport answer;
    ColourDepth after;
  };
  // A capability answer carries its data in the name and text, so the list of numbers stays empty.
  const auto capability = [](const char* name, const char* value) {
    return TerminalReport{Kind::Capability, {}, name, value};
  };
  const auto version = [](const char* text) { return TerminalReport{Kind::Version, {}, "", text}; };
  const Case cases[] = {
      {"the RGB capability", ColourDepth::Ansi8, capability("RGB", ""), ColourDepth::TrueColour},
      {"256 colours", ColourDepth::Ansi8, capability("colors", "256"), ColourDepth::Xterm256},
      {"2^24 colours", ColourDepth::Ansi16, capability("colors", "16777216"),
       ColourDepth::TrueColour},
      {"8 colours say nothing new", ColourDepth::Ansi16, capability("colors", "8"),
       ColourDepth::Ansi16},
      {"xterm", ColourDepth::Ansi8, version("XTerm(390)"), ColourDepth::Xterm256},
      {"xterm never lowers", ColourDepth::TrueColour, version("XTerm(390)"),
       ColourDepth::TrueColour},
      {"tmux turns direct colour into the outer terminal's", ColourDepth::Ansi8,
       version("tmux 3.3a"), ColourDepth::TrueColour},
      {"kitty", ColourDepth::Xterm256, version("kitty(0.26.5)"), ColourDepth::TrueColour},
      {"an unknown terminal", ColourDepth::Ansi8, version("Other 1.0"), ColourDepth::Ansi8},
      {"device attributes", ColourDepth::Ansi8, TerminalReport{Kind::DeviceAttributes, {62, 4}},
       ColourDepth::Ansi8},
  };
  // Each answer is applied to a starting depth, so the same XTerm version lifts 8 colours to 256
  // but leaves direct colour alone.
  for (const Case& c : cases) EXPECT_EQ(DepthFromAnswer(c.before, c.answer), c.after) << c.what;
  EXPECT_EQ(ParseColourChoice("8"), ColourDepth::Ansi8);
  EXPECT_EQ(ParseColourChoice("256"), ColourDepth::Xterm256);
  EXPECT_EQ(ParseColourChoice("direct"), ColourDepth::TrueColour);
  // Ansi16 exists as a depth, but "16" is not an accepted choice and gives no value rather than a
  // nearby depth.
  EXPECT_EQ(ParseColourChoice("16"), std::nullopt);
}

TEST(Colours, DosColoursByNameInAnsiOrder) {
  // black, blue, green, cyan, red, magenta, brown, light grey
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // DOS keeps blue in bit 0 and red in bit 2, ANSI the reverse, so the mapping swaps those bits:
  // blue 1 becomes 4 and brown 6 becomes 3, while green 2 and magenta 5 stay.
  for (int dos = 0; dos < 8; ++dos) EXPECT_EQ(DosToAnsi(dos), ansi[dos]) << dos;
}

TEST(Colours, NearestOfThe256ForEachDosColour) {
  // The cube's levels are 0, 95, 135, 175, 215, 255; grey 232 + k is 8 + 10k.
  const int expected[16] = {
      16,   // black (0,0,0)
      19,   // blue (0,0,170) -> (0,0,175)
      34,   // green -> (0,175,0)
      37,   // cyan -> (0,175,175)
      124,  // red -> (175,0,0)
      127,  // magenta -> (175,0,175)
      130,  // brown (170,85,0) -> (175,95,0)
      248,  // light grey (170,170,170) -> grey 168
      240,  // dark grey (85,85,85) -> grey 88
      63,   // light blue (85,85,255) -> (95,95,255)
      83,   // light green -> (95,255,95)
      87,   // light cyan -> (95,255,255)
      203,  // light red -> (255,95,95)
      207,  // light magenta -> (255,95,255)
      227,  // yellow -> (255,255,95)
      231,  // white -> (255,255,255)
  };
  // A cube entry is 16 + 36r + 6g + b with levels counted from 0. Brown lands on levels 3, 1 and
  // 0, so 16 + 108 + 6 = 130.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Nearest256(platform::kTextColours[i]), expected[i]) << i;
}

TEST(Colours, NearestDosColour) {
  struct Case {
    platform::Rgb rgb;
    int dos;
  };
  const Case cases[] = {{{0, 0, 0}, 0},    {{10, 10, 10}, 0},    {{250, 250, 90}, 14},
                        {{0, 0, 160}, 1},  {{160, 80, 10}, 6},   {{255, 255, 255}, 15},
                        {{90, 90, 90}, 8}, {{170, 170, 170}, 7}, {{240, 90, 90}, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(NearestDos(c.rgb), c.dos)
        << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
  }
}

// With no previous pen the terminal's state is unknown, so the string starts with a reset (0) and
// then states all that the cell needs.
std::string SgrFromUnknown(const Cell& cell, ColourDepth depth) {
  std::string out;
  AppendSgr(out, nullptr, ResolvePen(cell, depth), depth);
  return out;
}

TEST(Colours, SgrForEachDepth) {
  const Cell yellowOnBlue{U'A', DosColour(14), DosColour(1), 0};
  const Cell blinkingGreyOnRed{U'A', DosColour(7), DosColour(4), kStyleBlink};
  const Cell picture{U'\u2580', RgbColour(12, 34, 56), RgbColour(250, 250, 90), 0};
  struct Case {
    Cell cell;
    ColourDepth depth;
    const char* sgr;
  };
  // DOS 14 is bright ANSI 3: 93 with 16 colours, but bold plus 33 with 8, and bold with reverse
  // video when there is no colour. The picture's colours are first matched to DOS ones, (12,34,56)
  // to black and (250,250,90) to yellow, giving 30 and 103. A default cell needs nothing after the
  // reset.
  const Case cases[] = {
      {yellowOnBlue, ColourDepth::TrueColour, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {yellowOnBlue, ColourDepth::Xterm256, "\x1b[0;38;5;227;48;5;19m"},
      {yellowOnBlue, ColourDepth::Ansi16, "\x1b[0;93;44m"},
      {yellowOnBlue, ColourDepth::Ansi8, "\x1b[0;1;33;44m"},
      {yellowOnBlue, ColourDepth::Mono, "\x1b[0;1;7m"},
      {blinkingGreyOnRed, ColourDepth::TrueColour, "\x1b[0;5;38;2;170;170;170;48;2;170;0;0m"},
      {blinkingGreyOnRed, ColourDepth::Ansi16, "\x1b[0;5;37;41m"},
      {picture, ColourDepth::TrueColour, "\x1b[0;38;2;12;34;56;48;2;250;250;90m"},
      {picture, ColourDepth::Ansi16, "\x1b[0;30;103m"},
      {Cell{}, ColourDepth::TrueColour, "\x1b[0m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrFromUnknown(c.cell, c.depth), c.sgr) << static_cast<int>(c.depth);
  }
}

TEST(Colours, SgrChangesOnlyWhatDiffers) {
  const ColourDepth depth = ColourDepth::TrueColour;
  const Pen a = ResolvePen(Cell{U'x', DosColour(14), DosColour(1), kStyleBlink}, depth);
  const Pen b = ResolvePen(Cell{U'x', DosColour(15), DosColour(1), 0}, depth);
  const Pen c = ResolvePen(Cell{U'x', kDefaultColour, kDefaultColour, 0}, depth);
  std::string out;
  // Equal pens must write nothing at all, because an SGR sequence with no parameters is itself a
  // reset.
  AppendSgr(out, &a, a, depth);
  EXPECT_EQ(out, "");
  // Blink ends with 25 and the foreground changes; the blue background is shared, so it is not
  // sent again.
  AppendSgr(out, &a, b, depth);
  EXPECT_EQ(out, "\x1b[25;38;2;255;255;255m");
  // AppendSgr adds to the string it is given, so it is emptied between steps.
  out.clear();
  AppendSgr(out, &b, c, depth);
  EXPECT_EQ(out, "\x1b[39;49m");
  out.clear();
  // With 8 colours DOS 9 and 1 share ANSI colour 4 and differ only in bold.
  const Pen boldOn = ResolvePen(Cell{U'x', DosColour(9), DosColour(0), 0}, ColourDepth::Ansi8);
  const Pen boldOff = ResolvePen(Cell{U'x', DosColour(1), DosColour(0), 0}, ColourDepth::Ansi8);
  AppendSgr(out, &boldOn, boldOff, ColourDepth::Ansi8);
  EXPECT_EQ(out, "\x1b[22m");  // light blue and blue differ in intensity only
}

}  // namespace
}  // namespace terminal
