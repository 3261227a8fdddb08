// Which scheme entries a target of the colour editor covers, and the change made to each.
#include "settings/editor_change.h"

#include "program.h"
#include "settings/colour_scheme.h"

namespace settings::editor {

namespace {

// The character class a target recolours; None for the targets that are not a class.
CharacterClass ClassOfTarget(int targetIndex) {
  switch (targetIndex) {
    case 2:
      return CharacterClass::SmallLetters;
    case 3:
      return CharacterClass::CapitalLetters;
    case 4:
      return CharacterClass::Punctuation;
    case 5:
      return CharacterClass::Digits;
    case 6:
      return CharacterClass::GreekLetters;
    case 7:
      return CharacterClass::FrameCharacters;
    case 11:
      return CharacterClass::OtherCharacters;
    default:
      return CharacterClass::None;
  }
}

std::uint8_t Changed(std::uint8_t a, Component component, std::uint8_t colour) {
  switch (component) {
    case Component::Background:
      return static_cast<std::uint8_t>((a & 0x80) + (colour & 0x07) * 16 + (a & 0x0F));
    case Component::Foreground:
      return static_cast<std::uint8_t>((a & 0xF0) + (colour & 0x0F));
    case Component::Blink:
      return static_cast<std::uint8_t>(a ^ 0x80);
  }
  return a;
}

}  // namespace

void ApplyChange(Program& program, int targetIndex, std::uint8_t pickedCode, Component component,
                 std::uint8_t colour) {
  ColourScheme& scheme = program.settings.Scheme;
  if (targetIndex == 1) {
    // The grid's first cell is code 0, the window blank: picking it changes nothing.
    if (pickedCode != 0) {
      scheme.CharColours[pickedCode] = Changed(scheme.CharColours[pickedCode], component, colour);
    }
  } else if (targetIndex == 8) {
    scheme.BarColour = Changed(scheme.BarColour, component, colour);
  } else if (targetIndex == 9) {
    scheme.PatternColour = Changed(scheme.PatternColour, component, colour);
  } else if (const CharacterClass cls = ClassOfTarget(targetIndex); cls != CharacterClass::None) {
    for (int code = 1; code <= 255; ++code) {
      std::uint8_t& entry = scheme.CharColours[code];
      if (ClassOf(static_cast<std::uint8_t>(code)) == cls)
        entry = Changed(entry, component, colour);
    }
  }
}

}  // namespace settings::editor
