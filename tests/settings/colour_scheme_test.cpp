// Tests of the character classes and of the default colour schemes for colour and monochrome.
#include "settings/colour_scheme.h"

#include <gtest/gtest.h>

#include "settings/class_table.h"
#include "support/test_machine.h"

namespace settings {
namespace {

using settingstest::ClassTable;
using settingstest::InClass;

// First shows that the lists split the codes without gap or overlap, then holds ClassOf against
// them. Since one list alone has the code, finding it in the list of the returned class proves
// that the class is right. A returned None fails, as it has no list.
TEST(CharacterClasses, EveryCodeFrom1To255IsInExactlyOneClass) {
  for (int code = 1; code <= 255; ++code) {
    int classes = 0;
    for (const auto& entry : ClassTable()) classes += InClass(entry.cls, code) ? 1 : 0;
    // Stops at the first bad code, because the check of ClassOf below means nothing when the lists
    // themselves are wrong.
    ASSERT_EQ(classes, 1) << "the lists of the classes overlap or miss code " << code;
    const CharacterClass cls = ClassOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(InClass(cls, code)) << "code " << code;
  }
}

TEST(CharacterClasses, CodeZeroIsInNone) { EXPECT_EQ(ClassOf(0), CharacterClass::None); }

// Besides the letters, the cases take codes at the edges of ranges, where a limit that is off by
// one would show: 0xB3 is the first frame character, 0xDB comes right after the last one, and 0xE0
// and 0xF0 are the two ends of the Greek letters with 0xF1 just beyond.
TEST(CharacterClasses, HungarianLettersFollowTheFonts) {
  struct Case {
    std::uint8_t code;
    CharacterClass cls;
  };
  const Case cases[] = {
      {0x93, CharacterClass::SmallLetters},    {0x96, CharacterClass::SmallLetters},
      {0x81, CharacterClass::SmallLetters},    {0xA0, CharacterClass::SmallLetters},
      {0x8D, CharacterClass::CapitalLetters},  {0x8F, CharacterClass::CapitalLetters},
      {0x95, CharacterClass::CapitalLetters},  {0x97, CharacterClass::CapitalLetters},
      {0x98, CharacterClass::CapitalLetters},  {0xA7, CharacterClass::CapitalLetters},
      {0x90, CharacterClass::CapitalLetters},  {0x9A, CharacterClass::CapitalLetters},
      {0xA6, CharacterClass::Punctuation},     {0xB0, CharacterClass::OtherCharacters},
      {0xDB, CharacterClass::OtherCharacters}, {0xB3, CharacterClass::FrameCharacters},
      {0xE0, CharacterClass::GreekLetters},    {0xF0, CharacterClass::GreekLetters},
      {0xF1, CharacterClass::OtherCharacters}, {' ', CharacterClass::OtherCharacters},
  };
  // The code is turned into an int for the message, since a std::uint8_t would be printed as a
  // character.
  for (const Case& c : cases) EXPECT_EQ(ClassOf(c.code), c.cls) << "code " << int(c.code);
}

// What DefaultSettings must give for one display mode. The character list is a sample, not the
// whole table.
struct DefaultsCase {
  const char* name;
  std::uint8_t displayMode;
  std::vector<std::pair<int, std::uint8_t>> charColours;  // code, attribute
  // The order must match the array that the test builds from the scheme, as the two are compared
  // by position.
  std::uint8_t named[6];  // caption capital, small, dot, space, bar, pattern
  std::uint8_t highlight;
};

// Each mode gets a new machine, so values from one case cannot hide an entry that the next one
// fails to set.
TEST(DefaultSettings, FillTheSchemeForTheDisplayMode) {
  const DefaultsCase cases[] = {
      {"colour",
       0,
       {{65, 10}, {97, 2},   {48, 6},   {176, 6},  {179, 14}, {224, 12}, {32, 13}, {255, 13},
        {166, 3}, {167, 10}, {0, 0},    {219, 6},  {223, 6},  {178, 6},  {1, 13},  {241, 13},
        {150, 2}, {147, 2},  {152, 10}, {218, 14}, {240, 12}, {33, 3},   {57, 6}},
       {3, 11, 10, 11, 11, 9},
       5},
      {"monochrome",
       1,
       {{65, 15},
        {179, 15},
        {97, 7},
        {48, 7},
        {32, 7},
        {0, 0},
        {167, 15},
        {218, 15},
        {224, 7},
        {176, 7},
        {255, 7},
        {166, 7}},
       {15, 7, 15, 7, 15, 7},
       7},
      // Any mode other than 0 takes the monochrome defaults.
      {"mode 2", 2, {{65, 15}, {97, 7}, {0, 0}}, {15, 7, 15, 7, 15, 7}, 7},
  };
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestMachine m;
    SettingsState& s = m.program->settings;
    // No case expects 0x77, so an entry that DefaultSettings does not write shows up in the
    // comparison. This matters for code 0, which must be set to 0 and not merely left as it was.
    s.Scheme.CharColours.fill(0x77);
    s.Scheme.CaptionCapitalColour = 0x77;
    // The mode has to be in place before the call, because DefaultSettings picks its colours by
    // it.
    s.DisplayMode = c.displayMode;
    // Both fields start at 2 so that the checks for 1 below prove that the call resets them.
    s.Alignment = 2;
    s.HeaderStyle = 2;
    DefaultSettings(*m.program);
    for (const auto& [code, attr] : c.charColours) {
      EXPECT_EQ(s.Scheme.CharColours[code], attr) << "code " << code;
    }
    const std::uint8_t named[6] = {
        s.Scheme.CaptionCapitalColour, s.Scheme.CaptionSmallColour, s.Scheme.CaptionDotColour,
        s.Scheme.CaptionSpaceColour,   s.Scheme.BarColour,          s.Scheme.PatternColour};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(named[i], c.named[i]) << "named attribute " << i;
    EXPECT_EQ(s.HighlightColour, c.highlight);
    EXPECT_EQ(s.Alignment, 1);
    EXPECT_EQ(s.HeaderStyle, 1);
  }
}

// Every code of a class takes the class's attribute, so the whole table is checked per class.
TEST(DefaultSettings, ColourAttributesFollowTheClasses) {
  // The display mode is not set here, so the test relies on a new machine starting in mode 0,
  // whose colours are the ones expected below.
  testsupport::TestMachine m;
  DefaultSettings(*m.program);
  const auto& colours = m.program->settings.Scheme.CharColours;
  for (int code = 1; code <= 255; ++code) {
    // These block characters belong to OtherCharacters but take 6, the attribute of the digits,
    // while the rest of that class keeps the 13 set below. Code 176 therefore expects 6 and code
    // 241 expects 13.
    const bool block = (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
    std::uint8_t expected = 13;
    if (InClass(CharacterClass::Punctuation, code))
      expected = 3;
    else if (InClass(CharacterClass::Digits, code) || block)
      expected = 6;
    else if (InClass(CharacterClass::CapitalLetters, code))
      expected = 10;
    else if (InClass(CharacterClass::SmallLetters, code))
      expected = 2;
    else if (InClass(CharacterClass::FrameCharacters, code))
      expected = 14;
    else if (InClass(CharacterClass::GreekLetters, code))
      expected = 12;
    EXPECT_EQ(colours[code], expected) << "code " << code;
  }
}

// The fields get values other than zero before the call, so clearing them would be noticed. Both
// modes are tried because the colours are chosen by DisplayMode, which must itself come through
// unchanged.
TEST(DefaultSettings, LeaveModeVgaAndFontAlone) {
  for (const std::uint8_t mode : {0, 1}) {
    testsupport::TestMachine m;
    SettingsState& s = m.program->settings;
    s.DisplayMode = mode;
    s.VgaFlag = 1;
    s.CharsetNo = 3;
    s.LoadFailed = 1;
    DefaultSettings(*m.program);
    EXPECT_EQ(s.DisplayMode, mode);
    EXPECT_EQ(s.VgaFlag, 1);
    EXPECT_EQ(s.CharsetNo, 3);
    EXPECT_EQ(s.LoadFailed, 1);
  }
}

}  // namespace
}  // namespace settings
