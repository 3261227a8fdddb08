// The seven character classes and the default colour scheme for a colour or monochrome display.
#include "settings/colour_scheme.h"

#include <algorithm>

#include "program.h"

namespace settings {

namespace {

// Splits the 255 non-zero character codes into classes and builds the default attributes from
// them. ClassOf looks a code up in the range table, and the two default functions turn the class
// into a colour for a colour or a monochrome display. DefaultSettings runs one of them over codes
// 1 to 255 and writes the results into the program's scheme. It reads DisplayMode first, so that
// setting must already be chosen when it is called.
struct CodeRange {
  std::uint8_t first;
  std::uint8_t last;
  CharacterClass cls;
};

// Together these ranges cover 1..255 once each; the letters above 127 follow the built-in fonts.
constexpr CodeRange kClassRanges[] = {
    {1, 32, CharacterClass::OtherCharacters},
    {33, 47, CharacterClass::Punctuation},
    {48, 57, CharacterClass::Digits},
    {58, 64, CharacterClass::Punctuation},
    {65, 90, CharacterClass::CapitalLetters},
    {91, 96, CharacterClass::Punctuation},
    {97, 122, CharacterClass::SmallLetters},
    {123, 127, CharacterClass::Punctuation},
    {128, 128, CharacterClass::CapitalLetters},
    {129, 140, CharacterClass::SmallLetters},
    {141, 144, CharacterClass::CapitalLetters},
    {145, 145, CharacterClass::SmallLetters},
    {146, 146, CharacterClass::CapitalLetters},
    {147, 148, CharacterClass::SmallLetters},
    {149, 149, CharacterClass::CapitalLetters},
    {150, 150, CharacterClass::SmallLetters},
    {151, 154, CharacterClass::CapitalLetters},
    {155, 159, CharacterClass::Punctuation},
    {160, 164, CharacterClass::SmallLetters},
    {165, 165, CharacterClass::CapitalLetters},
    {166, 166, CharacterClass::Punctuation},
    {167, 167, CharacterClass::CapitalLetters},
    {168, 175, CharacterClass::Punctuation},
    {176, 178, CharacterClass::OtherCharacters},
    {179, 218, CharacterClass::FrameCharacters},
    {219, 223, CharacterClass::OtherCharacters},
    {224, 240, CharacterClass::GreekLetters},
    {241, 255, CharacterClass::OtherCharacters},
};

// The block characters 176-178 and 219-223 are drawn like the digits in the colour scheme.
constexpr bool IsBlockCharacter(std::uint8_t code) {
  return (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
}

// The results are all below 16, so they set only the foreground: the background stays black and
// the blink bit clear.
std::uint8_t ColourDefault(std::uint8_t code) {
  // Tested before the class, because block characters belong to OtherCharacters and would
  // otherwise get 13: code 219 gives 6, code 241 gives 13.
  if (IsBlockCharacter(code)) return 6;
  switch (ClassOf(code)) {
    case CharacterClass::Punctuation:
      return 3;
    case CharacterClass::Digits:
      return 6;
    case CharacterClass::CapitalLetters:
      return 10;
    case CharacterClass::SmallLetters:
      return 2;
    case CharacterClass::FrameCharacters:
      return 14;
    case CharacterClass::GreekLetters:
      return 12;
    default:
      return 13;
  }
}

std::uint8_t MonochromeDefault(std::uint8_t code) {
  const CharacterClass cls = ClassOf(code);
  return cls == CharacterClass::CapitalLetters || cls == CharacterClass::FrameCharacters ? 15 : 7;
}

}  // namespace

// Both ends of a range count, so 32 is still OtherCharacters and 33 is already Punctuation. The
// ranges do not overlap, so their order does not affect the result.
CharacterClass ClassOf(std::uint8_t code) {
  for (const CodeRange& range : kClassRanges) {
    if (code >= range.first && code <= range.last) return range.cls;
  }
  // Reached for code 0 only, as the table covers every other byte.
  return CharacterClass::None;
}

void DefaultSettings(Program& program) {
  SettingsState& settings = program.settings;
  ColourScheme& scheme = settings.Scheme;
  // Any value other than kColourMode, kNotGiven included, takes the monochrome branch.
  const bool colour = settings.DisplayMode == kColourMode;
  scheme = ColourScheme{};
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
  for (int code = 1; code <= 255; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    scheme.CharColours[c] = colour ? ColourDefault(c) : MonochromeDefault(c);
  }
  scheme.CharColours[0] = 0;
  if (colour) {
    scheme.CaptionCapitalColour = 3;
    scheme.CaptionSmallColour = 11;
    scheme.CaptionDotColour = 10;
    scheme.CaptionSpaceColour = 11;
    scheme.BarColour = 11;
    scheme.PatternColour = 9;
    settings.HighlightColour = 5;
  } else {
    scheme.CaptionCapitalColour = 15;
    scheme.CaptionSmallColour = 7;
    scheme.CaptionDotColour = 15;
    scheme.CaptionSpaceColour = 7;
    scheme.BarColour = 15;
    scheme.PatternColour = 7;
    // 7 sets all three background bits, so a bar XORed with it turns a black background to light
    // grey.
    settings.HighlightColour = 7;
  }
  // These two are the same for both displays. DisplayMode, VgaFlag, CharsetNo and LoadFailed keep
  // their values.
  settings.Alignment = kAlignCentred;
  settings.HeaderStyle = kHeaderTiled;
}

}  // namespace settings
