// The character classes and the default colours of the colour scheme.
#pragma once

#include <cstdint>

struct Program;

namespace settings {

enum class CharacterClass : std::uint8_t {
  None,  // code 0 only
  SmallLetters,
  CapitalLetters,
  Punctuation,
  Digits,
  GreekLetters,
  FrameCharacters,
  OtherCharacters,
};

CharacterClass ClassOf(std::uint8_t code);

void DefaultSettings(Program& program);

}  // namespace settings
