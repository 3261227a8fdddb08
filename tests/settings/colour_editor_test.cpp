// Tests of the colour editor's changes to the scheme: targets, components, palette, wrapping, Esc.
#include "settings/colour_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings/class_table.h"
#include "settings/editor_support.h"

namespace settings {
namespace {

using settingstest::EditorOptions;
using settingstest::InClass;
using settingstest::RunEditor;

using SchemeChange = std::function<void(ColourScheme&)>;

// Gives access to one byte of the scheme by its offset, so a comparison can run over the whole
// record without naming its fields. There is no bounds check: the caller must keep the index
// inside the structure.
std::uint8_t& Entry(ColourScheme& scheme, int index) {
  return reinterpret_cast<std::uint8_t*>(&scheme)[index];
}

// The same rule for every code of one class.
SchemeChange ForClass(CharacterClass cls, const std::function<std::uint8_t(std::uint8_t)>& rule) {
  // The class and the rule are captured by value, because the returned function is stored in a
  // case and runs long after this call has ended.
  return [cls, rule](ColourScheme& s) {
    // Code 0 is left out on purpose: the editor must not change that entry, as the grid case for
    // code 0 checks.
    for (int code = 1; code <= 255; ++code) {
      // The rule receives each entry's own old value, so entries that differed before may still
      // differ afterwards.
      if (InClass(cls, code)) s.CharColours[code] = rule(s.CharColours[code]);
    }
  };
}

// Flips bit 7 and leaves both colours alone, so a second use restores the value: 0x02 becomes
// 0x82, then 0x02 again.
std::uint8_t Blink(std::uint8_t a) { return a ^ 0x80; }
// Builds a rule that replaces the low four bits and keeps background and blink. k must be 0 to 15,
// since a larger value would carry into the background bits. With k = 14, 0x8A becomes 0x80 + 14 =
// 0x8E.
std::function<std::uint8_t(std::uint8_t)> Foreground(int k) {
  return [k](std::uint8_t a) { return static_cast<std::uint8_t>((a & 0xF0) + k); };
}
// Builds a rule that replaces bits 4 to 6 and keeps blink and foreground. k must be 0 to 7,
// because 8 * 16 would already reach the blink bit.
std::function<std::uint8_t(std::uint8_t)> Background(int k) {
  // With k = 1, 0x8A gives 0x80 + 0x10 + 0x0A = 0x9A, the value that the one-character cases
  // expect.
  return
      [k](std::uint8_t a) { return static_cast<std::uint8_t>((a & 0x80) + k * 16 + (a & 0x0F)); };
}

// One scripted run of the editor and its expected result. The cases fill the members by position,
// so their order matters, and a case that leaves out the last one gets its default.
struct EditCase {
  const char* name;
  std::vector<std::string> input;
  SchemeChange setup;   // applied before the editor starts
  SchemeChange change;  // what the editor is to do to the scheme as it was
  // The HighlightColour expected after the run. The default is the value an untouched setting has,
  // so a case that omits it also checks that the editor left this setting alone.
  std::uint8_t highlight = 5;
};

// Stands in for an empty setup or change, since RunCases calls both without testing them. As a
// change it demands that the scheme come out exactly as it went in.
const SchemeChange kNothing = [](ColourScheme&) {};

// Runs each case on a fresh machine and compares the result with a model: the scheme as it was
// before the editor, with the case's change applied to it.
void RunCases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColourScheme before{};
    EditorOptions options;
    // RunEditor calls this after loading the defaults and just before the editor starts. The copy
    // must be taken after the case's own setup, or the preset values would be missing from the
    // expected scheme.
    options.setup = [&](Program& p) {
      c.setup(p.settings.Scheme);
      before = p.settings.Scheme;
    };
    auto run = RunEditor(c.input, options);
    // RunEditor reports false when the script ran out while the editor was still waiting. The
    // assertion then leaves RunCases, so the cases after the failing one are not run.
    ASSERT_TRUE(run.returned) << "the editor did not end where the input did";
    ColourScheme expected = before;
    c.change(expected);
    ColourScheme& got = run.program().settings.Scheme;
    // Comparing byte by byte shows both a missing change and a stray one, and a failure names the
    // offset of each wrong entry.
    for (int i = 0; i < 262; ++i) {
      EXPECT_EQ(Entry(got, i), Entry(expected, i)) << "scheme index " << i;
    }
    // The highlight colour lies outside the scheme, so the loop above does not cover it.
    EXPECT_EQ(run.program().settings.HighlightColour, c.highlight);
  }
}

// The keys walk the levels in turn: target, then component, then palette, with the character grid
// in between when a single character is the target. The targets fill screen rows 10 to 21, so
// seven times Down from the first reaches the title bar on row 17.
TEST(EditColours, ChangesExactlyTheEntriesOfTheTarget) {
  // The palette has colours 0 to 7 in its left column and 8 to 15 in its right one, and the cursor
  // starts at 0: Right and six times Down give 8 + 6 = 14. The grid has 32 codes to a row, so
  // Right and two times Down give 2 * 32 + 1 = 65.
  RunCases({
      {"small letters, foreground, colour 14 by keys",
       {"Down", "Enter", "Down", "Enter", "Right", "Down", "Down", "Down", "Down", "Down", "Down",
        "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Foreground(14))},
      {"small letters, foreground, colour 14 by mouse",
       {"click 55 11", "click 55 7", "click 30 20", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Foreground(14))},
      {"one character, background 1 on 8Ah, by keys",
       {"Enter", "Right", "Down", "Down", "Enter", "Enter", "Down", "Enter", "Esc"},
       [](ColourScheme& s) { s.CharColours[65] = 0x8A; },
       [](ColourScheme& s) { s.CharColours[65] = 0x9A; }},
      {"one character, background 1 on 8Ah, by mouse",
       {"click 55 10", "click 16 7", "click 55 6", "click 20 15", "Esc"},
       [](ColourScheme& s) { s.CharColours[65] = 0x8A; },
       [](ColourScheme& s) { s.CharColours[65] = 0x9A; }},
      {"digits blink, each entry on its own",
       {"Down", "Down", "Down", "Down", "Enter", "End", "Enter", "Esc"},
       [](ColourScheme& s) {
         // The two digits start with opposite blink bits and must swap them: 6 becomes 0x86 and
         // 0x86 becomes 6. An editor that worked out one value and wrote it to the whole class
         // would fail here.
         s.CharColours[48] = 6;
         s.CharColours[49] = 0x86;
       },
       ForClass(CharacterClass::Digits, Blink)},
      {"capital letters blink",
       {"Down", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::CapitalLetters, Blink)},
      {"punctuation blink",
       {"Down", "Down", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::Punctuation, Blink)},
      {"Greek letters foreground 1",
       {"Down", "Down", "Down", "Down", "Down", "Enter", "Down", "Enter", "Down", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::GreekLetters, Foreground(1))},
      {"frame characters background 7",
       {"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Enter", "Up", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::FrameCharacters, Background(7))},
      {"other characters foreground 1",
       {"Up", "Up", "Enter", "Down", "Enter", "Down", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::OtherCharacters, Foreground(1))},
      {"title bar foreground 4 changes BarColour only",
       {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Down", "Enter", "Down",
        "Down", "Down", "Down", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.BarColour = 4; }},
      {"pattern background 3 changes PatternColour only",
       {"End", "Up", "Up", "Up", "Enter", "Enter", "Down", "Down", "Down", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.PatternColour = 0x39; }},
      {"the grid's code 0 is never changed",
       {"Enter", "Enter", "Enter", "Down", "Enter", "Enter", "Enter", "End", "Enter", "Esc"},
       [](ColourScheme& s) { s.CharColours[0] = 0x07; },
       kNothing},
      {"two passes add up",
       {"Down", "Enter", "End", "Enter", "Down", "Enter", "Down", "Enter", "Down", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) {
         // After the first change the target bar still stands on the small letters, so a single
         // Down in the script reaches the capitals for the second pass.
         ForClass(CharacterClass::SmallLetters, Blink)(s);
         ForClass(CharacterClass::CapitalLetters, Foreground(1))(s);
       }},
  });
}

// This target opens the palette directly, with no component step, and the scheme itself must stay
// unchanged.
TEST(EditColours, MenuTargetSetsTheHighlightColour) {
  // Palette row n stands for colour n - 1. The cursor starts on the first row, not on the current
  // colour 5: two times Down gives 2.
  RunCases({
      {"palette row 3 by keys",
       {"End", "Up", "Up", "Enter", "Down", "Down", "Enter", "Esc"},
       kNothing,
       kNothing,
       2},
      {"palette row 8 by click", {"click 55 19", "click 20 21", "Esc"}, kNothing, kNothing, 7},
      {"the right column is not offered: Right stays left",
       {"click 55 19", "Right", "Down", "Enter", "Esc"},
       kNothing,
       kNothing,
       1},
      {"a click on the right column is not taken",
       {"click 55 19", "Down", "click 30 20", "Enter", "Esc"},
       kNothing,
       kNothing,
       1},
      {"Esc in the palette keeps the colour",
       {"click 55 19", "Down", "Esc", "Esc"},
       kNothing,
       kNothing,
       5},
  });
}

// A background has three bits, so only colours 0 to 7 fit, and those are the left column.
TEST(EditColours, BackgroundsComeFromTheLeftColumnOnly) {
  // In the click case the cursor is on the third row when the right column is clicked on the
  // seventh. Enter then takes colour 2, not 6, so the click did not move the cursor to the clicked
  // row.
  RunCases({
      {"Right and Left keep the cursor in the left column",
       {"Down", "Enter", "Enter", "Right", "Down", "Left", "Right", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Background(1))},
      {"a click on the right column moves the cursor left in its row, without taking it",
       {"Down", "Enter", "Enter", "Down", "Down", "click 30 20", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Background(2))},
      {"a click on the left column takes its colour",
       {"Down", "Enter", "Enter", "click 25 21", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Background(7))},
      {"a foreground may come from either column",
       {"Down", "Enter", "Down", "Enter", "click 26 14", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Foreground(8))},
      {"a click outside the palette is ignored",
       {"Down", "Enter", "Enter", "click 15 22", "click 36 14", "Down", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Background(1))},
  });
}

// The first two cases have no Esc at the end: Enter on the last target must end the editor by
// itself, or the run counts as not returned.
TEST(EditColours, ListsAndGridsWrap) {
  // Several scripts take one step more after the wrap, so that they end on an entry that can
  // change. In the grid, Left, Right, Right goes through columns 32, 1 and 2 to code 1, and Up,
  // Down, Down through rows 8, 1 and 2 to code 32. Up and Left alone give 7 * 32 + 31 = 255.
  RunCases({
      {"targets: Up from the first gives 'Vissza'", {"Up", "Enter"}, kNothing, kNothing},
      {"targets: End gives 'Vissza'", {"End", "Enter"}, kNothing, kNothing},
      {"targets: Down from 'Vissza' gives the first",
       {"End", "Down", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Blink)},
      {"targets: Home gives the first",
       {"Down", "Down", "Home", "Enter", "Right", "Enter", "End", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.CharColours[1] ^= 0x80; }},
      {"components: Up from 'Háttérszín' gives 'Villogás'",
       {"Down", "Enter", "Up", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Blink)},
      {"components: Home gives 'Háttérszín'",
       {"Down", "Enter", "End", "Home", "Enter", "Down", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Background(1))},
      {"components: Down from 'Villogás' gives 'Háttérszín'",
       {"Down", "Enter", "End", "Down", "Enter", "Down", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Background(1))},
      {"palette: Up from row 1 gives row 8, Left from column 1 gives column 2",
       {"Down", "Enter", "Down", "Enter", "Up", "Left", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Foreground(15))},
      {"palette: Down from row 8 gives row 1, Right from column 2 gives column 1",
       {"Down", "Enter", "Down", "Enter", "Up", "Down", "Down", "Right", "Right", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Foreground(1))},
      {"grid: Up and Left from the first cell give code 255",
       {"Enter", "Up", "Left", "Enter", "End", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.CharColours[255] ^= 0x80; }},
      {"grid: Right from column 32 gives column 1",
       {"Enter", "Left", "Right", "Right", "Enter", "End", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.CharColours[1] ^= 0x80; }},
      {"grid: Down from row 8 gives row 1",
       {"Enter", "Up", "Down", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.CharColours[32] ^= 0x80; }},
      {"grid: a click picks the cell",
       {"click 55 10", "click 46 12", "End", "Enter", "Esc"},
       kNothing,
       [](ColourScheme& s) { s.CharColours[255] ^= 0x80; }},
  });
}

// Esc, or the right button, at the targets or the grid leaves the editor; at the components or
// the palette it goes back to the targets, with the bar where it was.
TEST(EditColours, EscAtEachLevel) {
  // Shared by the cases that back out of the small letters and then press Down once. Had the bar
  // gone back to the first target, that Down would land on the small letters and the wrong class
  // would blink.
  const SchemeChange capitalsBlink = ForClass(CharacterClass::CapitalLetters, Blink);
  RunCases({
      {"Esc at the targets", {"Esc"}, kNothing, kNothing},
      {"right button at the targets", {"click 40 24 right"}, kNothing, kNothing},
      {"Esc in the grid", {"Enter", "Right", "Esc"}, kNothing, kNothing},
      {"right button in the grid", {"Enter", "click 20 5 right"}, kNothing, kNothing},
      {"Esc in the components",
       {"Down", "Enter", "Down", "Esc", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       capitalsBlink},
      {"right button in the components",
       {"Down", "Enter", "click 55 7 right", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       capitalsBlink},
      {"Esc in the palette",
       {"Down", "Enter", "Enter", "Down", "Esc", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       capitalsBlink},
      {"right button in the palette",
       {"Down", "Enter", "Enter", "click 30 20 right", "Down", "Enter", "End", "Enter", "Esc"},
       kNothing,
       capitalsBlink},
      {"'Vissza' by click", {"click 60 21"}, kNothing, kNothing},
      {"other keys are ignored",
       {"a", "Space", "F1", "Tab", "Down", "Enter", "x", "PgDn", "End", "Enter", "Esc"},
       kNothing,
       ForClass(CharacterClass::SmallLetters, Blink)},
  });
}

// On monochrome video memory the mouse is never asked and every key is waited for.
TEST(EditColours, MonochromeMemoryWorksByKeyboardAlone) {
  EditorOptions options;
  // Makes RunEditor configure the monochrome adapter and set VideoKind to 2 before the editor
  // starts.
  options.monoAdapter = true;
  // The left button held down on 'Vissza' would end the editor at once if the mouse were asked.
  auto run = RunEditor({"move 55 21", "press left", "Down", "Enter", "Down", "Enter", "Right",
                        "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Esc"},
                       options);
  // The script has no click that chooses anything, so returning here means that the keys alone led
  // through the levels to the final Esc.
  ASSERT_TRUE(run.returned);
  const auto& colours = run.program().settings.Scheme.CharColours;
  // Right and six times Down select 8 + 6 = 14, and the default background of 0 leaves the whole
  // attribute at 14.
  EXPECT_EQ(colours[97], 14);
  // Code 150 lies beyond ASCII, so this shows that the class takes in accented small letters as
  // well as a to z.
  EXPECT_EQ(colours[150], 14);
  // The capital A keeps its default, which shows that the change stopped at the class.
  EXPECT_EQ(colours[65], 10);
  // The window is on the monochrome page.
  EXPECT_EQ(run.machine->pc.Peek(platform::kMonoTextSegment, (4 - 1) * 160 + (13 - 1) * 2), 218);
}

// Three clicks make every small letter yellow: the small-letters target, the text component and
// yellow in the palette; the capitals keep their colour.
TEST(EditColours, ThreeClicksMakeTheSmallLettersYellow) {
  // Row 11 is the second target and row 7 the second component. Row 20 is the seventh palette row,
  // and column 30 lies in the right column, which gives 8 + 6 = 14.
  auto run = RunEditor({"click 55 11", "click 55 7", "click 30 20", "Esc"});
  ASSERT_TRUE(run.returned);
  // The reference points into the machine that run owns, so run must outlive the checks below.
  const auto& colours = run.program().settings.Scheme.CharColours;
  EXPECT_EQ(colours[97], 14);
  EXPECT_EQ(colours[150], 14);
  EXPECT_EQ(colours[65], 10);
}

}  // namespace
}  // namespace settings
