// The character classes, the default colours, and the settings file.
#pragma once

#include <cstddef>
#include <cstdint>

struct Program;

namespace settings {

inline constexpr const char* kSettingsFileName = "VX11.CFG";
inline constexpr std::size_t kSettingsFileSize = 268;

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
bool LoadSettings(Program& program);
bool SaveSettings(Program& program);

}  // namespace settings
