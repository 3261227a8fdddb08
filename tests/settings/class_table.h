// The seven character classes written out as the lists of codes they hold, for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "settings/colour_scheme.h"

namespace settingstest {

// A lone code is written as a range with equal ends, such as {145, 145}.
struct ClassCodes {
  settings::CharacterClass cls;
  std::vector<std::pair<int, int>> ranges;  // inclusive
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
inline const std::vector<ClassCodes>& ClassTable() {
  using settings::CharacterClass;
  static const std::vector<ClassCodes> table = {
      {CharacterClass::SmallLetters,
       {{97, 122}, {129, 140}, {145, 145}, {147, 148}, {150, 150}, {160, 164}}},
      {CharacterClass::CapitalLetters,
       {{65, 90},
        {128, 128},
        {141, 144},
        {146, 146},
        {149, 149},
        {151, 154},
        {165, 165},
        {167, 167}}},
      {CharacterClass::Punctuation,
       {{33, 47}, {58, 64}, {91, 96}, {123, 127}, {155, 159}, {166, 166}, {168, 175}}},
      {CharacterClass::Digits, {{48, 57}}},
      {CharacterClass::GreekLetters, {{224, 240}}},
      {CharacterClass::FrameCharacters, {{179, 218}}},
      {CharacterClass::OtherCharacters, {{1, 32}, {176, 178}, {219, 223}, {241, 255}}},
  };
  return table;
}

// Both ends of a range count as inside, so 97 and 122 are both small letters. The answer is false
// for code 0, which no list holds, and for CharacterClass::None, which has no entry in the table.
inline bool InClass(settings::CharacterClass cls, int code) {
  for (const ClassCodes& entry : ClassTable()) {
    if (entry.cls != cls) continue;
    for (const auto& [first, last] : entry.ranges) {
      if (code >= first && code <= last) return true;
    }
  }
  return false;
}

}  // namespace settingstest
