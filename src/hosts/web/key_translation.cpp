// Translating the browser's key events and typed text into PC keys.
#include "hosts/web/key_translation.h"

#include <array>
#include <utility>

#include "platform/pc_keys.h"
#include "text/code_page.h"

namespace web {

namespace {

using platform::NamedKey;

// KeyboardEvent.code names of the keys with a name; .key uses the same names for them, but
// for the space bar.
constexpr std::array<std::pair<std::string_view, NamedKey>, 28> kNamedKeys = {{
    {"Enter", NamedKey::Enter},
    {"NumpadEnter", NamedKey::Enter},
    {"Escape", NamedKey::Esc},
    {"Tab", NamedKey::Tab},
    {"Backspace", NamedKey::Backspace},
    {"Space", NamedKey::Space},
    {"ArrowUp", NamedKey::Up},
    {"ArrowDown", NamedKey::Down},
    {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"Home", NamedKey::Home},
    {"End", NamedKey::End},
    {"PageUp", NamedKey::PgUp},
    {"PageDown", NamedKey::PgDn},
    {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},
    {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},
    {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},
    {"F12", NamedKey::F12},
}};

std::optional<NamedKey> NamedKeyCalled(std::string_view name) {
  for (const auto& [known, key] : kNamedKeys) {
    if (known == name) return key;
  }
  return std::nullopt;
}

// The character a US keyboard types on the key at this place, unshifted (0 for none).
char UsCharacterAt(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  static constexpr std::array<std::pair<std::string_view, char>, 11> kPunctuation = {{
      {"Minus", '-'},
      {"Equal", '='},
      {"BracketLeft", '['},
      {"BracketRight", ']'},
      {"Semicolon", ';'},
      {"Quote", '\''},
      {"Backquote", '`'},
      {"Backslash", '\\'},
      {"Comma", ','},
      {"Period", '.'},
      {"Slash", '/'},
  }};
  for (const auto& [name, ch] : kPunctuation) {
    if (name == code) return ch;
  }
  return 0;
}

// The one character `key` holds, if it holds exactly one ("a", "ő"; not "Shift" or "Dead").
std::optional<char32_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t ch = text::DecodeUtf8(key, pos);
  if (pos != key.size() || ch == 0xFFFFFFFF || ch < 0x20 || ch == 0x7F) return std::nullopt;
  return ch;
}

// The browser keeps these when they come alone: reload, full screen, developer tools.
bool BrowsersKey(NamedKey key, int modifiers) {
  if (key == NamedKey::F12) return true;
  return modifiers == 0 && (key == NamedKey::F5 || key == NamedKey::F11);
}

}  // namespace

std::optional<platform::Key> TranslateKey(std::string_view code, std::string_view key,
                                          int modifiers) {
  const bool altGraph = (modifiers & kModAltGraph) != 0;
  const platform::Modifiers mods{.shift = (modifiers & kModShift) != 0,
                                 .ctrl = !altGraph && (modifiers & kModCtrl) != 0,
                                 .alt = !altGraph && (modifiers & kModAlt) != 0};
  // The place decides a named key; on the keypad (whose keys follow Num Lock) and for keys
  // without a known place (some on-screen keyboards) the name the layout gives does.
  std::optional<NamedKey> named = NamedKeyCalled(code);
  if (!named && (code.empty() || code.starts_with("Numpad") || code == "Unidentified")) {
    named = key == " " ? std::optional(NamedKey::Space) : NamedKeyCalled(key);
  }
  if (named) {
    if (BrowsersKey(*named, modifiers)) return std::nullopt;
    return platform::PcKey(*named, mods);
  }

  const std::optional<char32_t> ch = SingleCharacter(key);
  if (!ch) return std::nullopt;
  const char us = UsCharacterAt(code);
  if (mods.alt) {
    // Alt combinations are read by the key's place, as the PC's scan codes are.
    if (us == 0) return std::nullopt;
    return platform::CharacterKey(static_cast<std::uint8_t>(us), {.alt = true});
  }
  if (mods.ctrl) return std::nullopt;
  const std::optional<std::uint8_t> byte = text::FromUnicode(*ch);
  if (!byte) return std::nullopt;
  // The scan code is the key's own; a character from no known place gets the US key's.
  const std::uint8_t scan = us != 0 ? platform::CharacterKey(static_cast<std::uint8_t>(us)).scan
                                    : platform::CharacterKey(*byte).scan;
  return platform::Key{*byte, scan};
}

}  // namespace web
