// Translating SDL key presses and text into PC keys.
#include "hosts/sdl/key_translation.h"

#include <array>
#include <utility>

#include "platform/pc_keys.h"
#include "text/code_page.h"

namespace sdl {

namespace {

using platform::NamedKey;

constexpr std::array<std::pair<SDL_Keycode, NamedKey>, 27> kNamedKeys = {{
    {SDLK_RETURN, NamedKey::Enter},
    {SDLK_KP_ENTER, NamedKey::Enter},
    {SDLK_ESCAPE, NamedKey::Esc},
    {SDLK_TAB, NamedKey::Tab},
    {SDLK_BACKSPACE, NamedKey::Backspace},
    {SDLK_SPACE, NamedKey::Space},
    {SDLK_UP, NamedKey::Up},
    {SDLK_DOWN, NamedKey::Down},
    {SDLK_LEFT, NamedKey::Left},
    {SDLK_RIGHT, NamedKey::Right},
    {SDLK_HOME, NamedKey::Home},
    {SDLK_END, NamedKey::End},
    {SDLK_PAGEUP, NamedKey::PgUp},
    {SDLK_PAGEDOWN, NamedKey::PgDn},
    {SDLK_INSERT, NamedKey::Insert},
    {SDLK_DELETE, NamedKey::Delete},
    {SDLK_F1, NamedKey::F1},
    {SDLK_F2, NamedKey::F2},
    {SDLK_F3, NamedKey::F3},
    {SDLK_F4, NamedKey::F4},
    {SDLK_F5, NamedKey::F5},
    {SDLK_F6, NamedKey::F6},
    {SDLK_F7, NamedKey::F7},
    {SDLK_F8, NamedKey::F8},
    {SDLK_F9, NamedKey::F9},
    {SDLK_F10, NamedKey::F10},
    {SDLK_F11, NamedKey::F11},
}};

// The keypad's second meanings, used while Num Lock is off.
constexpr std::array<std::pair<SDL_Keycode, NamedKey>, 10> kKeypadKeys = {{
    {SDLK_KP_8, NamedKey::Up},
    {SDLK_KP_2, NamedKey::Down},
    {SDLK_KP_4, NamedKey::Left},
    {SDLK_KP_6, NamedKey::Right},
    {SDLK_KP_7, NamedKey::Home},
    {SDLK_KP_1, NamedKey::End},
    {SDLK_KP_9, NamedKey::PgUp},
    {SDLK_KP_3, NamedKey::PgDn},
    {SDLK_KP_0, NamedKey::Insert},
    {SDLK_KP_PERIOD, NamedKey::Delete},
}};

std::optional<NamedKey> NamedKeyFor(const SDL_Keysym& keysym) {
  if (keysym.sym == SDLK_F12) return NamedKey::F12;
  for (const auto& [code, key] : kNamedKeys) {
    if (code == keysym.sym) return key;
  }
  if ((keysym.mod & KMOD_NUM) == 0) {
    for (const auto& [code, key] : kKeypadKeys) {
      if (code == keysym.sym) return key;
    }
  }
  return std::nullopt;
}

// The character a US keyboard types on the key at this place, unshifted (0 for none): Alt
// combinations are read by the key's place, as the PC's scan codes are.
char UsCharacterAt(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_BACKSLASH:
      return '\\';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    default:
      return 0;
  }
}

// Whether the desktop may send text for the key: its key code is a printable character.
bool KeyTypes(SDL_Keycode sym) {
  return sym >= 0x20 && sym != 0x7F && (sym & SDLK_SCANCODE_MASK) == 0;
}

}  // namespace

WindowAction WindowActionFor(const SDL_Keysym& keysym) {
  if (keysym.sym == SDLK_F12) return WindowAction::Screenshot;
  if ((keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT)) {
    return WindowAction::ToggleFullscreen;
  }
  return WindowAction::None;
}

KeyDownResult TranslateKeyDown(const SDL_Keysym& keysym) {
  const platform::Modifiers mods{.shift = (keysym.mod & KMOD_SHIFT) != 0,
                                 .ctrl = (keysym.mod & KMOD_CTRL) != 0,
                                 .alt = (keysym.mod & KMOD_ALT) != 0};
  const bool types = KeyTypes(keysym.sym);
  if (const auto named = NamedKeyFor(keysym)) return {platform::PcKey(*named, mods), types};
  // The right Alt is AltGr on many layouts, where it types characters: only the left one
  // makes Alt combinations of character keys.
  if (keysym.mod & KMOD_LALT) {
    const char us = UsCharacterAt(keysym.scancode);
    if (us == 0) return {};
    return {platform::CharacterKey(static_cast<std::uint8_t>(us), {.alt = true}), types};
  }
  if (mods.ctrl) {
    // Ctrl with a letter gives its control code; with other keys a PC gives nothing the
    // reader reads, and the text the desktop may still send for them is not a key either.
    const SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
      return {platform::CharacterKey(static_cast<std::uint8_t>(sym), {.ctrl = true}), types};
    }
    return {std::nullopt, types};
  }
  return {};
}

}  // namespace sdl
