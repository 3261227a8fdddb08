// Scan codes of the PC keyboard, for named keys and for the characters of a US layout.
#include "platform/pc_keys.h"

#include <array>
#include <cctype>
#include <cstring>

namespace platform {

namespace {

// Turns a key press into a character and scan code pair by table lookup. A named key goes from
// text to enum value to a table row, where the modifiers choose the column. A character key
// instead gets its scan code from its position in a layout string, and its modifiers are worked
// out by rule. All tables are constant, so no state is kept and calls can come in any order.
struct NamedKeyCodes {
  std::string_view name;
  NamedKey key;
  // character and scan code: plain, Shift, Ctrl, Alt
  std::uint8_t ch, scan, shiftCh, shiftScan, ctrlCh, ctrlScan, altCh, altScan;
};

// Rows must stand in the order of the NamedKey enumerators, because PcKey indexes this table by
// enum value and never looks at the key field.
constexpr std::array<NamedKeyCodes, 27> kNamedKeys = {{
    {"Enter", NamedKey::Enter, 13, 28, 13, 28, 10, 28, 0, 28},
    {"Esc", NamedKey::Esc, 27, 1, 27, 1, 27, 1, 0, 1},
    {"Tab", NamedKey::Tab, 9, 15, 0, 15, 0, 148, 0, 165},
    {"Backspace", NamedKey::Backspace, 8, 14, 8, 14, 127, 14, 0, 14},
    {"Space", NamedKey::Space, 32, 57, 32, 57, 32, 57, 32, 57},
    {"Up", NamedKey::Up, 0, 72, 0, 72, 0, 141, 0, 152},
    {"Down", NamedKey::Down, 0, 80, 0, 80, 0, 145, 0, 160},
    {"Left", NamedKey::Left, 0, 75, 0, 75, 0, 115, 0, 155},
    {"Right", NamedKey::Right, 0, 77, 0, 77, 0, 116, 0, 157},
    {"Home", NamedKey::Home, 0, 71, 0, 71, 0, 119, 0, 151},
    {"End", NamedKey::End, 0, 79, 0, 79, 0, 117, 0, 159},
    {"PgUp", NamedKey::PgUp, 0, 73, 0, 73, 0, 132, 0, 153},
    {"PgDn", NamedKey::PgDn, 0, 81, 0, 81, 0, 118, 0, 161},
    {"Insert", NamedKey::Insert, 0, 82, 0, 82, 0, 146, 0, 162},
    {"Delete", NamedKey::Delete, 0, 83, 0, 83, 0, 147, 0, 163},
    {"F1", NamedKey::F1, 0, 59, 0, 84, 0, 94, 0, 104},
    {"F2", NamedKey::F2, 0, 60, 0, 85, 0, 95, 0, 105},
    {"F3", NamedKey::F3, 0, 61, 0, 86, 0, 96, 0, 106},
    {"F4", NamedKey::F4, 0, 62, 0, 87, 0, 97, 0, 107},
    {"F5", NamedKey::F5, 0, 63, 0, 88, 0, 98, 0, 108},
    {"F6", NamedKey::F6, 0, 64, 0, 89, 0, 99, 0, 109},
    {"F7", NamedKey::F7, 0, 65, 0, 90, 0, 100, 0, 110},
    {"F8", NamedKey::F8, 0, 66, 0, 91, 0, 101, 0, 111},
    {"F9", NamedKey::F9, 0, 67, 0, 92, 0, 102, 0, 112},
    {"F10", NamedKey::F10, 0, 68, 0, 93, 0, 103, 0, 113},
    {"F11", NamedKey::F11, 0, 133, 0, 135, 0, 137, 0, 139},
    {"F12", NamedKey::F12, 0, 134, 0, 136, 0, 138, 0, 140},
}};

// The other common spellings of the named keys.
struct KeyAlias {
  std::string_view name;
  NamedKey key;
};
constexpr std::array<KeyAlias, 15> kKeyAliases = {{
    {"Escape", NamedKey::Esc},
    {"Return", NamedKey::Enter},
    {"PageUp", NamedKey::PgUp},
    {"PageDown", NamedKey::PgDn},
    {"PgDown", NamedKey::PgDn},
    {"Prior", NamedKey::PgUp},
    {"Next", NamedKey::PgDn},
    {"Del", NamedKey::Delete},
    {"Ins", NamedKey::Insert},
    {"BS", NamedKey::Backspace},
    {"ArrowUp", NamedKey::Up},
    {"ArrowDown", NamedKey::Down},
    {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"Spacebar", NamedKey::Space},
}};

bool SameNoCase(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range below; a mere prefix is no match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The US layout: the scan code of the key for each ASCII character, and whether Shift types it.
std::uint8_t AsciiScan(char c) {
  // The position in a row, plus one, is the scan code, so each \0 holds the place of a key that
  // types no character here. The escape stands in a literal of its own because \x1b would
  // otherwise take the digits after it as hex.
  static constexpr const char* kRows[] = {
      "\x1b"
      "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./",
      "\x1b"
      "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?",
  };
  // Counted by hand, since the embedded \0 bytes would end a strlen early.
  constexpr std::size_t kLength = 53;
  for (const char* row : kRows) {
    for (std::size_t i = 0; i < kLength; ++i) {
      // Both '1' and '!' stand at index 1 and give 2. A zero byte must not match the placeholders.
      if (row[i] == c && c != '\0') return static_cast<std::uint8_t>(i + 1);
    }
  }
  if (c == ' ') return 57;
  return 0;
}

}  // namespace

std::optional<NamedKey> NamedKeyFromName(std::string_view name) {
  for (const auto& k : kNamedKeys) {
    if (SameNoCase(k.name, name)) return k.key;
  }
  for (const auto& alias : kKeyAliases) {
    if (SameNoCase(alias.name, name)) return alias.key;
  }
  return std::nullopt;
}

Key PcKey(NamedKey key, Modifiers mods) {
  const auto& k = kNamedKeys[static_cast<std::size_t>(key)];
  // One modifier decides, Alt before Ctrl before Shift: F1 with Ctrl and Shift gives 94.
  if (mods.alt) return {k.altCh, k.altScan};
  if (mods.ctrl) return {k.ctrlCh, k.ctrlScan};
  if (mods.shift) return {k.shiftCh, k.shiftScan};
  return {k.ch, k.scan};
}

Key CharacterKey(std::uint8_t byte, Modifiers mods) {
  if (byte >= 0x80) return {byte, 0};
  char c = static_cast<char>(byte);
  // Shift changes letters only; any other character keeps the byte it came with.
  if (mods.shift && std::islower(static_cast<unsigned char>(c))) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const std::uint8_t scan = AsciiScan(c);
  if (mods.alt) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // '1' to '9' give 120 to 128, and '0' follows them with 129.
      return {0, static_cast<std::uint8_t>(c == '0' ? 129 : 120 + (c - '1'))};
    }
    if (c == '-') return {0, 130};
    if (c == '=') return {0, 131};
    return {0, scan};
  }
  if (mods.ctrl && std::isalpha(static_cast<unsigned char>(c))) {
    // 'c' becomes 'C', 67 - 65 + 1 = 3, with scan code 46.
    return {static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 1), scan};
  }
  return {static_cast<std::uint8_t>(c), scan};
}

}  // namespace platform
