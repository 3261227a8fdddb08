// SDL key events to the (character, scan code) pairs of a PC keyboard.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace sdl {

// What a key press means to the window rather than to the reader.
enum class WindowAction { None, Screenshot, ToggleFullscreen };

WindowAction WindowActionFor(const SDL_Keysym& keysym);

// What a key press gives the reader by itself: the named keys (Enter, the arrows, F1..F11, ...,
// with Shift, Ctrl and Alt), and character keys held with Ctrl or (left) Alt, which a PC
// keyboard turns into control codes and Alt scan codes by the key's place. Plain characters
// are left to the text event, so the desktop's layout decides them. `swallowsText` says a
// text event right behind this press is the same key (Space, Alt+X) and must not be typed.
struct KeyDownResult {
  std::optional<platform::Key> key;
  bool swallowsText = false;
};
KeyDownResult TranslateKeyDown(const SDL_Keysym& keysym);

}  // namespace sdl
