// Tests of what the colour editor shows: its window, the cursors, the bars and the redrawn grid.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "screen/text_page.h"
#include "settings/editor_support.h"
#include "support/scenario.h"
#include "text/literal.h"

namespace settings {
namespace {

using namespace text::literals;
using settingstest::DumpAttr;
using settingstest::EditorOptions;
using settingstest::RunEditor;

struct Label {
  int row;
  std::span<const std::uint8_t> text;
  int centredColumn;
};

constexpr auto kEgy = "Egy karakter"_cp;
constexpr auto kKis = "Kisbetűk"_cp;
constexpr auto kNagy = "Nagybetűk"_cp;
constexpr auto kIras = "Irásjelek"_cp;
constexpr auto kSzam = "Számok"_cp;
constexpr auto kGorog = "Görög betűk"_cp;
constexpr auto kKeret = "Keretek"_cp;
constexpr auto kFejlec = "Fejléc"_cp;
constexpr auto kMinta = "Háttérminta"_cp;
constexpr auto kMenu = "Menü"_cp;
constexpr auto kEgyeb = "Egyéb"_cp;
constexpr auto kVissza = "Vissza"_cp;
constexpr auto kHatter = "Háttérszín"_cp;
constexpr auto kElo = "Előtérszín"_cp;
constexpr auto kVillog = "Villogás"_cp;

const Label kLabels[] = {
    {6, kHatter.View(), 53}, {7, kElo.View(), 53},     {8, kVillog.View(), 54},
    {10, kEgy.View(), 52},   {11, kKis.View(), 54},    {12, kNagy.View(), 53},
    {13, kIras.View(), 53},  {14, kSzam.View(), 55},   {15, kGorog.View(), 52},
    {16, kKeret.View(), 54}, {17, kFejlec.View(), 55}, {18, kMinta.View(), 52},
    {19, kMenu.View(), 56},  {20, kEgyeb.View(), 55},  {21, kVissza.View(), 55},
};

bool InLabelArea(int c, int r) {
  return c >= 49 && c <= 66 && ((r >= 6 && r <= 8) || (r >= 10 && r <= 21));
}
bool InGrid(int c, int r) { return c >= 15 && c <= 46 && r >= 5 && r <= 12; }
bool InPalette(int c, int r) { return c >= 16 && c <= 35 && r >= 14 && r <= 21; }

TEST(EditColoursScreen, DrawsTheWindowOverTheScreen) {
  for (const std::uint8_t alignment : {1, 2}) {
    SCOPED_TRACE(alignment == 1 ? "centred" : "left-aligned");
    EditorOptions options;
    options.setup = [alignment](Program& p) {
      p.settings.Alignment = alignment;
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) screen::PutCell(p, c, r, 'Z', 0x1F);
      }
    };
    auto run = RunEditor({"Esc"}, options);
    ASSERT_TRUE(run.returned);
    Program& p = run.program();
    const auto& colours = p.settings.Scheme.CharColours;
    auto expectCell = [&](int c, int r, std::uint8_t ch, std::uint8_t attr) {
      EXPECT_EQ(screen::CharAt(p, c, r), ch) << "cell " << c << "," << r;
      EXPECT_EQ(screen::AttrAt(p, c, r), attr) << "cell " << c << "," << r;
    };
    // Outside the frame nothing changed.
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        if (c < 13 || c > 68 || r < 4 || r > 23) expectCell(c, r, 'Z', 0x1F);
      }
    }
    // The frame, each character in its own colour.
    expectCell(13, 4, 218, colours[218]);
    expectCell(68, 4, 183, colours[183]);
    expectCell(13, 23, 212, colours[212]);
    expectCell(68, 23, 188, colours[188]);
    for (int c = 14; c <= 67; ++c) {
      expectCell(c, 4, 196, colours[196]);
      expectCell(c, 23, 205, colours[205]);
    }
    for (int r = 5; r <= 22; ++r) {
      expectCell(13, r, 179, colours[179]);
      expectCell(68, r, 186, colours[186]);
    }
    // The grid, the palette, and blank interior elsewhere.
    for (int code = 0; code < 256; ++code) {
      expectCell(15 + code % 32, 5 + code / 32, static_cast<std::uint8_t>(code), colours[code]);
    }
    for (int r = 14; r <= 21; ++r) {
      for (int c = 16; c <= 35; ++c) {
        expectCell(c, r, 219, static_cast<std::uint8_t>((c >= 26 ? 8 : 0) + r - 14));
      }
    }
    for (int r = 5; r <= 22; ++r) {
      for (int c = 14; c <= 67; ++c) {
        if (!InGrid(c, r) && !InPalette(c, r) && !InLabelArea(c, r)) expectCell(c, r, ' ', 0);
      }
    }
    // The labels; the target bar stays on the first target, the highlight colour XORed in.
    for (const Label& label : kLabels) {
      const int first = alignment == 1 ? label.centredColumn : 50;
      const std::uint8_t bar = label.row == 10 ? 0x50 : 0;
      for (int c = 49; c <= 66; ++c) {
        const int i = c - first;
        if (i >= 0 && i < static_cast<int>(label.text.size())) {
          expectCell(c, label.row, label.text[i], colours[label.text[i]] ^ bar);
        } else {
          expectCell(c, label.row, ' ', bar);
        }
      }
    }
  }
}

TEST(EditColoursScreen, ShowsTheCharacterAndColourCursors) {
  testsupport::TempFolder folder;
  const std::string grid = folder.File("grid.attr");
  const std::string palette = folder.File("palette.attr");
  const std::string after = folder.File("after.attr");
  // Each dump waits a moment first, so that the key before it has surely been handled.
  auto run = RunEditor({"Enter", "Right", "wait 50", "attr " + grid, "Enter", "Enter", "Down",
                        "wait 50", "attr " + palette, "Esc", "wait 50", "attr " + after, "Esc"});
  ASSERT_TRUE(run.returned);
  const auto& colours = run.program().settings.Scheme.CharColours;
  const std::string g = testsupport::ReadText(grid);
  const std::string q = testsupport::ReadText(palette);
  const std::string a = testsupport::ReadText(after);
  ASSERT_FALSE(g.empty());
  ASSERT_FALSE(q.empty());
  ASSERT_FALSE(a.empty());
  // The character cursor is the blink bit of the picked cell, code 1 after one step right.
  EXPECT_EQ(DumpAttr(g, 16, 5), colours[1] ^ 0x80);
  EXPECT_EQ(DumpAttr(g, 15, 5), colours[0]);
  EXPECT_EQ(DumpAttr(g, 17, 5), colours[2]);
  // The colour cursor makes the whole swatch blink; the others are plain.
  for (int c = 16; c <= 25; ++c) {
    EXPECT_EQ(DumpAttr(q, c, 15), 0x81) << c;
    EXPECT_EQ(DumpAttr(q, c, 14), 0x00) << c;
    EXPECT_EQ(DumpAttr(q, c + 10, 15), 0x09) << c;
  }
  EXPECT_EQ(DumpAttr(q, 16, 5), colours[1]) << "the character cursor was removed";
  // The component bar marks "Háttérszín" while the palette is open, and goes after Esc.
  EXPECT_EQ(DumpAttr(q, 49, 6), 0x50);
  EXPECT_EQ(DumpAttr(a, 49, 6), 0x00);
  EXPECT_EQ(DumpAttr(a, 20, 15), 0x01) << "the colour cursor was removed";
  EXPECT_EQ(DumpAttr(a, 49, 10), 0x50) << "the target bar stays on its target";
}

// While a background is chosen the colour cursor never leaves the left column; for a foreground
// Right moves it to the right one.
TEST(EditColoursScreen, ColourCursorColumnFollowsTheComponent) {
  testsupport::TempFolder folder;
  const std::string right = folder.File("right.attr");
  const std::string left = folder.File("left.attr");
  const std::string clicked = folder.File("clicked.attr");
  const std::string foreground = folder.File("foreground.attr");
  auto run = RunEditor(
      {"Down",    "Enter",        "Enter", "Right",       "wait 50", "attr " + right,      "Left",
       "wait 50", "attr " + left, "Down",  "click 30 20", "wait 50", "attr " + clicked,    "Esc",
       "Enter",   "Down",         "Enter", "Right",       "wait 50", "attr " + foreground, "Esc",
       "Esc"});
  ASSERT_TRUE(run.returned);
  struct Case {
    std::string path;
    int blinkingColumn;  // the first screen column of the blinking swatch
    int blinkingRow;
  };
  const Case cases[] = {{right, 16, 14}, {left, 16, 14}, {clicked, 16, 15}, {foreground, 26, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string dump = testsupport::ReadText(c.path);
    ASSERT_FALSE(dump.empty());
    for (int r = 14; r <= 21; ++r) {
      for (int p = 1; p <= 2; ++p) {
        const int first = 10 * p + 6;
        const auto colour = static_cast<std::uint8_t>((p - 1) * 8 + r - 14);
        const bool blinking = first == c.blinkingColumn && r == c.blinkingRow;
        EXPECT_EQ(DumpAttr(dump, first, r), blinking ? colour + 128 : colour) << first << "," << r;
        EXPECT_EQ(DumpAttr(dump, first + 9, r), blinking ? colour + 128 : colour)
            << first << "," << r;
      }
    }
  }
  EXPECT_EQ(run.program().settings.Scheme.CharColours[97], 2) << "no colour was taken";
}

TEST(EditColoursScreen, RedrawsTheGridButNotTheLabelsAfterAChange) {
  auto run = RunEditor({"click 55 11", "click 55 7", "click 30 20", "Esc"});
  ASSERT_TRUE(run.returned);
  Program& p = run.program();
  EXPECT_EQ(screen::AttrAt(p, 15 + 97 % 32, 5 + 97 / 32), 14) << "'a' in the grid";
  EXPECT_EQ(screen::AttrAt(p, 15 + 65 % 32, 5 + 65 / 32), 10) << "'A' in the grid";
  EXPECT_EQ(screen::AttrAt(p, 15 + 150 % 32, 5 + 150 / 32), 14) << "'ű' in the grid";
  // The labels keep the colours they were drawn with: the 'r' of "Irásjelek" is still green.
  EXPECT_EQ(screen::CharAt(p, 54, 13), 'r');
  EXPECT_EQ(screen::AttrAt(p, 54, 13), 2);
  // The target bar is still on "Kisbetűk"; the component bar is gone.
  EXPECT_EQ(screen::AttrAt(p, 49, 11), 0x50);
  EXPECT_EQ(screen::AttrAt(p, 49, 7), 0x00);
}

TEST(EditColoursScreen, MenuTargetRedrawsItsBarInTheNewColour) {
  auto run = RunEditor({"End", "Up", "Up", "Enter", "Down", "Down", "Enter", "Esc"});
  ASSERT_TRUE(run.returned);
  Program& p = run.program();
  ASSERT_EQ(p.settings.HighlightColour, 2);
  const auto& colours = p.settings.Scheme.CharColours;
  for (int c = 49; c <= 66; ++c) {
    const std::uint8_t ch = screen::CharAt(p, c, 19);
    const std::uint8_t plain = ch == ' ' ? 0 : colours[ch];
    EXPECT_EQ(screen::AttrAt(p, c, 19), plain ^ 0x20) << "column " << c;
  }
  EXPECT_EQ(screen::CharAt(p, 56, 19), 'M');
  // No other row carries a bar.
  for (int r = 5; r <= 22; ++r) {
    if (r != 19) {
      EXPECT_EQ(screen::AttrAt(p, 49, r), 0) << "row " << r;
    }
  }
}

}  // namespace
}  // namespace settings
